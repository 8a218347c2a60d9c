/*
 * Builds the parts the client and supplier card forms have in common: a named input, and the
 * address group with its lines above the postcode and town.
 */
#include "ChampsRepertoire.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

QLineEdit *champRepertoire(QWidget *parent, const QString &nom, const QString &libelle)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nom);
    e->setAccessibleName(libelle);
    return e;
}

QGroupBox *groupeAdresse(QWidget *parent, const QList<QLineEdit *> &lignes, QLineEdit *codePostal, QLineEdit *commune)
{
    auto *groupe = new QGroupBox(QStringLiteral("Adresse"), parent);
    auto *v = new QVBoxLayout(groupe);
    v->setContentsMargins(6, 4, 6, 4);
    for (QLineEdit *l : lignes)
        v->addWidget(l);
    codePostal->setPlaceholderText(QStringLiteral("Code postal"));
    codePostal->setMaximumWidth(90);
    commune->setPlaceholderText(QStringLiteral("Commune"));
    auto *ville = new QHBoxLayout;
    ville->addWidget(codePostal);
    // The stretch factor 1 gives the town the spare width, while the postcode stops growing at 90
    // pixels.
    ville->addWidget(commune, 1);
    v->addLayout(ville);
    // Takes up spare height, so the lines stay packed at the top.
    v->addStretch();
    return groupe;
}
