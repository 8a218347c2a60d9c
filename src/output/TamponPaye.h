#pragma once
#include <QObject>
#include <QString>

class QNetworkAccessManager;

// The "PAYÉ" stamp picture, paye.bmp of the images folder. An install without it fetches it
// from the maker's web site in the background; a failure is silent: the option is then simply
// not offered.
class TamponPaye : public QObject
{
    Q_OBJECT
public:
    static QString nomFichier() { return QStringLiteral("paye.bmp"); }
    static QString adresse();

    explicit TamponPaye(QObject *parent = nullptr);

    // Starts the download into `cheminImages` when the picture is missing there; nothing
    // happens when it exists or a download is already running.
    void telechargeSiAbsent(const QString &cheminImages);

signals:
    // The picture was downloaded and written.
    void arrive();

private:
    QNetworkAccessManager *m_reseau = nullptr;
    bool m_enCours = false;
};
