#pragma once
// Answers for the user in tests and keeps what the program showed, one line per message,
// prefixed by its kind.
#include "core/Messagerie.h"

#include <QStringList>

class MessagerieTest : public Messagerie
{
public:
    MessagerieTest() { Messagerie::installe(this); }
    ~MessagerieTest() override { Messagerie::installe(nullptr); }

    QStringList messages;
    int bips = 0;
    bool reponse = false;  // the answer to every question

    void erreur(const QString &t) override { messages << QStringLiteral("erreur: ") + t; }
    void avertissement(const QString &t) override { messages << QStringLiteral("avertissement: ") + t; }
    bool avertissementOuiNon(const QString &t) override { messages << QStringLiteral("avertissement: ") + t; return reponse; }
    void information(const QString &t) override { messages << QStringLiteral("information: ") + t; }
    bool confirmationOuiNon(const QString &t, const QString &) override { messages << QStringLiteral("confirmation: ") + t; return reponse; }
    bool confirmationOkAnnuler(const QString &t) override { messages << QStringLiteral("confirmation: ") + t; return reponse; }
    void bip() override { ++bips; }
    int choixTache = -1;   // the button chosen in task dialogs; -1: their default
    QString contenuTache;  // the content of the last task dialog
    int tache(const Tache &t) override
    {
        messages << QStringLiteral("tache: ") + t.instruction;
        contenuTache = t.contenu;
        return choixTache >= 0 ? choixTache : t.defaut;
    }
};
