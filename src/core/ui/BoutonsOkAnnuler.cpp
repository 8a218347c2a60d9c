/*
 * Builds the OK and Cancel pair of a dialog from a standard QDialogButtonBox, which keeps the
 * button order of the platform, and labels it in French.
 */
#include "BoutonsOkAnnuler.h"

#include "Icones.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox *boutonsOkAnnuler(QDialog *dialogue)
{
    // The dialog is the parent of the box and deletes it; the caller still has to put the returned
    // box in a layout.
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogue);
    QPushButton *ok = boutons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setAccessibleName(QStringLiteral("OK"));
    ok->setIcon(icones::icone(QStringLiteral("valider")));
    ok->setDefault(true);
    QPushButton *annuler = boutons->button(QDialogButtonBox::Cancel);
    annuler->setText(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("BtnAnnuler"));
    annuler->setAccessibleName(QStringLiteral("Annuler"));
    annuler->setIcon(icones::icone(QStringLiteral("annuler")));
    QObject::connect(boutons, &QDialogButtonBox::accepted, dialogue, &QDialog::accept);
    QObject::connect(boutons, &QDialogButtonBox::rejected, dialogue, &QDialog::reject);
    return boutons;
}
