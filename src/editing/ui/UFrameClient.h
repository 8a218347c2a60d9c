#pragma once
#include "editing/FicheClient.h"

#include <QWidget>

class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QToolButton;
class QGroupBox;
struct Reglages;

// The band that shows and edits the client of the open dossier.
class TFrameclient : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameclient(Reglages &reglages, QWidget *parent = nullptr);

    FicheClient fiche() const;
    // Clears, then shows the client; enables the expander.
    void charge(const FicheClient &fiche);
    // Empties every field and the summary; the VAT label follows the "tvaIntra" setting.
    void efface();
    // The label of the VAT number field follows the "tvaIntra" setting.
    void majLibelleTva();
    void setActif(bool actif);
    void setDeplie(bool deplie);
    bool deplie() const { return m_deplie; }
    QString nom() const;
    void focusCivilite();
    // Proposes names as the user types one (the client directory's); the frame does not own it.
    void setCompleteurNom(QCompleter *completeur);

signals:
    void modifie();
    // "Synchroniser avec le fichier clients": the client directory is asked for.
    void repertoireDemande();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QLineEdit *champ(const QString &nom, const QString &libelle);
    void majResume();
    // Beeps and names the refused characters in a tooltip at the name field.
    void signaleRefus(const QString &retires);

    Reglages &m_reglages;
    QToolButton *m_expander;
    QLabel *m_resume;
    QWidget *m_details;
    QComboBox *m_civilite;
    QLineEdit *m_nom, *m_adr1, *m_adr2, *m_adr3, *m_cp, *m_commune;
    QLineEdit *m_tel, *m_portable, *m_mail, *m_libre, *m_tva;
    QLabel *m_labelTva;
    bool m_deplie = false;
};
