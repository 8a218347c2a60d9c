#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QTableView;
class QToolButton;
class ListeDocuments;
class NoeudDossier;

// The band that lists the documents of the open dossier and holds the dossier's status.
class TFrameListeDocument : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameListeDocument(QWidget *parent = nullptr);

    // Fills the list from the dossier, enables the status box and the expander, selects nothing.
    void remplit(const NoeudDossier &dossier);
    // No dossier: collapsed, list empty, count "()".
    void vide();
    void setEtat(const QString &etat);
    QString etat() const;
    int nombreDocuments() const;
    void setDeplie(bool deplie);
    bool deplie() const { return m_deplie; }
    ListeDocuments &modele() { return *m_modele; }
    QTableView *liste() const { return m_liste; }
    // Selects the row of that document, without opening it.
    void selectionne(int id);

signals:
    // The user clicked a document: type code and ID.
    void documentChoisi(const QString &code, int id);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    ListeDocuments *m_modele;
    QTableView *m_liste;
    QLabel *m_nombre;
    QComboBox *m_etat;
    QLabel *m_lien;
    QToolButton *m_expander;
    bool m_deplie = false;
};
