#pragma once
#include "output/MessageMime.h"
#include "output/ModelesMail.h"
#include "output/UGenerateurEtat.h"

#include <QDialog>
#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QToolButton;
struct MailPret;

// What the preview window hands to the mail window: the document fields of the merge, the
// client's address, and the document as the PDF the preview shows.
struct DocumentMail
{
    ChampsDocument champs;
    QString mailClient;
    // For the trace line: the document kind and number, the client's title and name.
    QString type, numero, titreClient, nomClient;
    // Composes the PDF attachment; nothing, with the message, when it cannot be.
    std::function<std::optional<PieceJointe>(QString *erreur)> pdf;
};

// The mail window "Envoyer le document par mail": recipients, subject and message from one of
// five templates with merge fields, an extra attachment, the reduced-VAT certificate, a copy
// to the sender; "Voir" shows the merged text, "Envoyer" sends it, "Enregistrer en .eml"
// keeps it for the user's own mail program.
class TFormMail : public QDialog
{
    Q_OBJECT
public:
    TFormMail(DocumentMail document, QWidget *parent = nullptr);

    // The template in use (1 to 5) and whether the message was typed in since it was loaded.
    int modeleCourant() const { return m_modele; }
    bool modifie() const { return m_modifie; }

    // The file dialogs, replaced by the tests: the extra attachment, and where the .eml goes.
    std::function<QString()> choisitPieceJointe;
    std::function<QString(const QString &propose)> choisitFichierEml;
    // Asks the password when no keyring holds it; empty when the user cancels.
    std::function<QString(const QString &compte)> demandeMotDePasse;

signals:
    void aideDemandee(int sujet);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    QWidget *zoneSaisie();
    QWidget *zoneBoutons();
    void choisitModele(int numero);
    void chargeModele(int numero);
    void sauveModele();
    void insereChamp(const QString &balise);
    void voir();
    void envoie();
    void enregistreEml();
    // The mail ready to go, after the checks; nothing when the user must correct something.
    std::optional<MailPret> prepare();
    QString attestation() const;

    DocumentMail m_document;
    ModelesMail m_modeles;
    int m_modele = 1;
    bool m_modifie = false;

    QLineEdit *m_destinataires;
    QLineEdit *m_objet;
    QPlainTextEdit *m_message;
    QButtonGroup *m_boutonsModele;
    QLineEdit *m_pieceJointe;
    QGroupBox *m_tva;
    QRadioButton *m_tvaAucune;
    QRadioButton *m_tvaNormale;
    QRadioButton *m_tvaSimplifiee;
    QCheckBox *m_copie;
    QToolButton *m_champs;
    QWidget *m_dernierChampTexte = nullptr;
};

// "Corps du message Mail": the merged text, read only.
class TFormPrevMail : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPrevMail(const QString &texte, QWidget *parent = nullptr);
};
