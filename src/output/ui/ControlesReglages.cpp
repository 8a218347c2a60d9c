/*
 * Creates the controls of the settings windows and lays out their dialogs. A field made by champ()
 * gets its final accessible name when etiquette() ties a label to it; metEnColonnes() comes last,
 * once the columns are filled, and adds the buttons of validerAnnuler().
 */
#include "ControlesReglages.h"

#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace controles {

QCheckBox *caseACocher(QWidget *parent, const QString &legende, const QString &nomObjet)
{
    auto *c = new QCheckBox(legende, parent);
    c->setObjectName(nomObjet);
    c->setAccessibleName(sansMnemonique(legende));
    return c;
}

QGroupBox *groupe(QWidget *parent, const QString &titre, const QString &nomObjet)
{
    auto *g = new QGroupBox(titre, parent);
    g->setObjectName(nomObjet);
    g->setAccessibleName(titre.trimmed());
    return g;
}

QLineEdit *champ(QWidget *parent, const QString &nomObjet, const QString &nomAccessible)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nomObjet);
    e->setAccessibleName(nomAccessible);
    return e;
}

QLabel *etiquette(QWidget *parent, const QString &texte, QWidget *champ)
{
    auto *l = new QLabel(texte, parent);
    l->setBuddy(champ);
    // Replaces the name champ() gave. The trim removes layout spaces: "N° de Port " is spoken as
    // "N° de Port".
    champ->setAccessibleName(sansMnemonique(texte).trimmed());
    return l;
}

QPushButton *bouton(QWidget *parent, const QString &legende, const QString &nomObjet, const QString &icone)
{
    auto *b = icone.isEmpty() ? new QPushButton(legende, parent) : new QPushButton(icones::icone(icone), legende, parent);
    b->setObjectName(nomObjet);
    b->setAccessibleName(sansMnemonique(legende).trimmed());
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter would press
    // it when it has the focus.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *validerAnnuler(QDialog *dialogue)
{
    QPushButton *valider = bouton(dialogue, QStringLiteral("&Valider"), QStringLiteral("BtnValider"), QStringLiteral("valider"));
    QPushButton *annuler = bouton(dialogue, QStringLiteral("&Annuler"), QStringLiteral("BtnAnnuler"), QStringLiteral("annuler"));
    // The explicit default is needed since bouton() has just switched auto-default off.
    valider->setDefault(true);
    valider->setMinimumWidth(110);
    annuler->setMinimumWidth(110);
    QObject::connect(valider, &QPushButton::clicked, dialogue, &QDialog::accept);
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(valider);
    bas->addWidget(annuler);
    return bas;
}

void metEnColonnes(QDialog *dialogue, const QList<QPair<QBoxLayout *, int>> &colonnes)
{
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(12);
    for (const auto &[colonne, etirement] : colonnes) {
        // The stretch at the foot of a column takes the spare height, which keeps its groups at
        // the top.
        colonne->addStretch();
        rangee->addLayout(colonne, etirement);
    }
    // The dialog must not have a layout yet: Qt refuses a second one. The columns become part of
    // this one, which takes ownership of them.
    auto *tout = new QVBoxLayout(dialogue);
    tout->setContentsMargins(14, 12, 14, 12);
    tout->addLayout(rangee, 1);
    // Created after the controls of the columns, the two buttons come last in the tabbing order.
    tout->addLayout(validerAnnuler(dialogue));
}

} // namespace controles
