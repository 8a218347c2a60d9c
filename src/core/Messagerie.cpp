/*
 * Hands out the installed message helper, or a console one when none is installed. courante()
 * chooses at each call, so a helper must be replaced or removed through installe() before it is
 * destroyed.
 */
#include "Messagerie.h"

#include <cstdio>

namespace {
Messagerie *installee = nullptr;

void ecrit(const char *genre, const QString &texte)
{
    std::fprintf(stderr, "%s%s\n", genre, texte.toUtf8().constData());
}
} // namespace

Messagerie &Messagerie::courante()
{
    static MessagerieConsole console;
    return installee ? *installee : console;
}

void Messagerie::installe(Messagerie *m)
{
    installee = m;
}

void MessagerieConsole::erreur(const QString &texte) { ecrit("Erreur : ", texte); }
void MessagerieConsole::avertissement(const QString &texte) { ecrit("Attention : ", texte); }
// The question is printed and refused at once; no input is read.
bool MessagerieConsole::avertissementOuiNon(const QString &texte) { ecrit("Attention : ", texte); return false; }
void MessagerieConsole::information(const QString &texte) { ecrit("", texte); }
// The title is not printed.
bool MessagerieConsole::confirmationOuiNon(const QString &texte, const QString &) { ecrit("", texte); return false; }
bool MessagerieConsole::confirmationOkAnnuler(const QString &texte) { ecrit("", texte); return false; }
