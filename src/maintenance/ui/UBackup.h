#pragma once
#include "maintenance/SauvegardeDonnees.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

// "Assistant de sauvegarde": where, under which name, the run with its progress, and what was
// saved. Created for one backup and destroyed afterwards.
class TFormBackup : public QDialog
{
    Q_OBJECT
public:
    enum Etape { Place, Nom, Execution, Final };

    TFormBackup(SauvegardeDonnees::Source source, QWidget *parent = nullptr);

    // The main window's "Sauver": the client directory's copy, the refusals (network mode, an
    // open dossier), the wizard, then the purge of old safety copies.
    static void lance(QWidget *parent, bool dossierOuvert);

    // Asks for the target folder; replaced by the tests.
    static std::function<QString(QWidget *parent, const QString &depart)> choisisDossier;

    Etape etape() const;
    const std::optional<BilanSauvegarde> &bilan() const { return m_bilan; }
    bool enCours() const { return m_enCours; }

    void BtnLocaliserClick();
    void BtnContinuerClick();
    void BtnRetourClick();
    void BtnExecuterClick();
    void BtnAnnulerClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *pagePlace();
    QWidget *pageNom();
    QWidget *pageExecution();
    QWidget *pageFinal();
    void montreDossier(const QString &dossier);
    void avance(qint64 fait, qint64 total);
    void montreFinal(const BilanSauvegarde &bilan);
    static void nomme(QWidget *w, const QString &nom, const QString &accessible);

    SauvegardeDonnees::Source m_source;
    QString m_dossier;
    std::optional<BilanSauvegarde> m_bilan;
    bool m_enCours = false;
    bool m_annule = false;
    QElapsedTimer m_horloge;
    qint64 m_derniereMaj = 0;

    QStackedWidget *m_etapes;
    QLabel *m_emplacement = nullptr;
    QToolButton *m_localiser = nullptr;
    QPushButton *m_continuer = nullptr;
    QLineEdit *m_nom = nullptr;
    QPushButton *m_retour = nullptr;
    QPushButton *m_executer = nullptr;
    QProgressBar *m_barre = nullptr;
    QLabel *m_etat = nullptr;
    QPushButton *m_annuler = nullptr;
    QLabel *m_resume = nullptr;
    QProgressBar *m_compression = nullptr;
    QLabel *m_taux = nullptr;
    QPushButton *m_quitter = nullptr;
};
