#pragma once
// What the directory tests share: a client card of a few cells, the bytes of a file.
#include "directories/RepertoireClients.h"

#include <QFile>
#include <QStringList>

inline QStringList carte(const QString &titre, const QString &nom, const QString &commune = {})
{
    QStringList c(RepertoireClients::NbColonnes);
    c[RepertoireClients::Titre] = titre;
    c[RepertoireClients::Nom] = nom;
    c[RepertoireClients::Commune] = commune;
    return c;
}

inline QByteArray octets(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
