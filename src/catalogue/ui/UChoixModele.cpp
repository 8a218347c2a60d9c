/*
 * Asks for a document type and lets the user correct two proposed numbers. Each type button
 * carries a tag and closes the dialog through done(), which records the tag in m_tag and makes it
 * the result of exec(). Showing the dialog resets m_tag but not the number fields, so one dialog
 * can serve several times, with proposeNumeros called before each opening. Enter is handled by
 * hand, because none of the buttons reacts to it unless focused.
 */
#include "UChoixModele.h"
#include "core/ui/Placement.h"

#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"

#include <QCommandLinkButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormChoixModele::TFormChoixModele(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormChoixModele"));
    setWindowTitle(QStringLiteral("Type de document"));

    auto *numerotation = new QGroupBox(QStringLiteral("Numérotation"), this);
    numerotation->setObjectName(QStringLiteral("GroupeNumerotation"));
    numerotation->setAccessibleName(numerotation->title());
    auto *formulaire = new QFormLayout(numerotation);
    formulaire->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Adds one labelled row to the form. The label is the field's buddy, and its text also serves
    // as the accessible name.
    const auto champ = [&](const QString &etiquette, const QString &nomObjet) {
        auto *e = new QLineEdit(numerotation);
        e->setObjectName(nomObjet);
        e->setAccessibleName(etiquette);
        e->setMinimumWidth(150);
        auto *l = new QLabel(etiquette, numerotation);
        l->setBuddy(e);
        formulaire->addRow(l, e);
        return e;
    };
    m_devis = champ(QStringLiteral("N° de devis à  attribuer : "), QStringLiteral("Ed_NumDevis"));
    m_facture = champ(QStringLiteral("N° de Facture à  attribuer : "), QStringLiteral("Ed_NumFacture"));

    QCommandLinkButton *devis = bouton(QStringLiteral("&Devis"), QStringLiteral("BtnDevis"), QStringLiteral("devis"), Devis,
        QStringLiteral("Création de devis"), QStringLiteral("Permet de créer des devis, des factures pro-format, des propositions de prix."));
    QCommandLinkButton *facture = bouton(QStringLiteral("&Facture"), QStringLiteral("BtnFacture"), QStringLiteral("facture"), Facture,
        QStringLiteral("Factures"), QStringLiteral("Permet de creer des factures"));
    QCommandLinkButton *situation = bouton(QStringLiteral("&Situation"), QStringLiteral("BtnSituation"), QStringLiteral("situation"), Situation,
        QStringLiteral("Situations"), QStringLiteral("Permet de créer des factures basées sur un avancement en pourcentage"));

    auto *annuler = new QPushButton(QStringLiteral("Annuler"), this);
    annuler->setObjectName(QStringLiteral("BtnAnnuler"));
    annuler->setAccessibleName(annuler->text());
    // Without this, Enter in a number field could press this button and cancel the dialog.
    annuler->setAutoDefault(false);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(annuler);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(14, 12, 14, 12);
    colonne->setSpacing(6);
    colonne->addWidget(numerotation);
    colonne->addSpacing(6);
    for (QCommandLinkButton *b : {devis, facture, situation})
        colonne->addWidget(b);
    colonne->addSpacing(6);
    colonne->addLayout(bas);
    setFixedWidth(440);
}

// The tag is both stored as a property and captured by the click handler; it must not be 0, which
// done() takes for a cancellation.
QCommandLinkButton *TFormChoixModele::bouton(const QString &legende, const QString &nomObjet, const QString &icone, int tag,
                                             const QString &titreBulle, const QString &note)
{
    auto *b = new QCommandLinkButton(legende, note, this);
    b->setObjectName(nomObjet);
    b->setAccessibleName(sansMnemonique(legende));
    b->setAccessibleDescription(note);
    b->setIcon(icones::icone(icone));
    b->setIconSize(QSize(32, 32));
    // The tooltip is rich text, so both strings are escaped before they are put between the tags.
    b->setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(titreBulle.toHtmlEscaped(), note.toHtmlEscaped()));
    b->setProperty("tag", tag);
    // Enter in a number field must not pick a type: only a pressed button does.
    b->setAutoDefault(false);
    // The result is the tag itself, so only Facture (1) equals QDialog::Accepted. A caller has to
    // compare with 0 or with the tags: Devis gives 3, which a test for Accepted would miss.
    connect(b, &QCommandLinkButton::clicked, this, [this, tag] { done(tag); });
    return b;
}

// Replaces whatever the fields hold, including text typed during an earlier opening.
void TFormChoixModele::proposeNumeros(const QString &devis, const QString &facture)
{
    m_devis->setText(devis);
    m_facture->setText(facture);
}

QString TFormChoixModele::numeroDevis() const
{
    return m_devis->text();
}

QString TFormChoixModele::numeroFacture() const
{
    return m_facture->text();
}

void TFormChoixModele::showEvent(QShowEvent *event)
{
    restaurePlacement(this, false);
    // Clears the choice of the previous opening, so that tag() does not return it while the dialog
    // is open.
    m_tag = Aucun;
    QDialog::showEvent(event);
}

void TFormChoixModele::done(int resultat)
{
    // Rejected is 0, the value of Aucun, so cancelling by button, Escape or the window's close box
    // leaves no type chosen.
    m_tag = resultat == QDialog::Rejected ? int(Aucun) : resultat;
    sauvePlacement(this, false);
    QDialog::done(resultat);
}

void TFormChoixModele::keyPressEvent(QKeyEvent *event)
{
    // The type buttons are not default buttons (Enter in a number field picks nothing),
    // but Enter on a focused one presses it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        if (auto *b = qobject_cast<QCommandLinkButton *>(focusWidget())) {
            // The click ends in done() with the button's tag. The event stops here and does not
            // reach QDialog; with the focus elsewhere, or nowhere, the cast gives null and QDialog
            // handles the key.
            b->click();
            return;
        }
    QDialog::keyPressEvent(event);
}
