#pragma once
#include <QDialog>

class QCommandLinkButton;
class QLineEdit;

// The document-type dialog ("Type de document"): the quote and invoice numbers proposed by
// the caller, which the user may change, and one button per type. A button closes the
// dialog with its tag as the result: 3 quote, 1 invoice, 2 progress invoice (0: cancelled).
class TFormChoixModele : public QDialog
{
    Q_OBJECT
public:
    enum Tag { Aucun = 0, Facture = 1, Situation = 2, Devis = 3 };

    explicit TFormChoixModele(QWidget *parent = nullptr);

    void proposeNumeros(const QString &devis, const QString &facture);

    int tag() const { return m_tag; }
    QString numeroDevis() const;
    QString numeroFacture() const;

    QLineEdit *champDevis() const { return m_devis; }
    QLineEdit *champFacture() const { return m_facture; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCommandLinkButton *bouton(const QString &legende, const QString &nomObjet, const QString &icone, int tag,
                               const QString &titreBulle, const QString &note);

    QLineEdit *m_devis;
    QLineEdit *m_facture;
    int m_tag = Aucun;
};
