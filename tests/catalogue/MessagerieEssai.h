/*
 * Stacks errors, warnings, notices and questions alike in one list, in call order, so a test tells
 * them apart by text alone. Construction registers the object through Messagerie::installe and
 * destruction passes nullptr, so it must stay alive while the code under test reports, and two
 * should not overlap.
 */
#pragma once
// A message helper for widget tests: records every message and beep, answers as told.
#include "core/Messagerie.h"

#include <QStringList>

class MessagerieEssai : public Messagerie
{
public:
    MessagerieEssai() { Messagerie::installe(this); }
    ~MessagerieEssai() override { Messagerie::installe(nullptr); }

    void erreur(const QString &texte) override { messages << texte; }
    void avertissement(const QString &texte) override { messages << texte; }
    bool avertissementOuiNon(const QString &texte) override { messages << texte; return reponse; }
    void information(const QString &texte) override { messages << texte; }
    bool confirmationOuiNon(const QString &texte, const QString & = {}) override { messages << texte; return reponse; }
    bool confirmationOkAnnuler(const QString &texte) override { messages << texte; return reponse; }
    void bip() override { ++bips; }

    QStringList messages;
    int bips = 0;
    bool reponse = true;
};
