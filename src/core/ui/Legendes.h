#pragma once
#include <QString>

// A caption as spoken and shown without its mnemonic: "&Valider" gives "Valider",
// "Prix && remises" gives "Prix & remises".
inline QString sansMnemonique(const QString &legende)
{
    QString texte;
    texte.reserve(legende.size());
    for (qsizetype i = 0; i < legende.size(); ++i) {
        if (legende.at(i) == QLatin1Char('&') && i + 1 < legende.size())
            ++i;
        texte += legende.at(i);
    }
    return texte;
}
