#pragma once
#include "core/Messagerie.h"

class QWidget;

// Message boxes with the fixed button sets and French button texts.
class MessagerieDialogues : public Messagerie
{
public:
    void erreur(const QString &texte) override;
    void avertissement(const QString &texte) override;
    bool avertissementOuiNon(const QString &texte) override;
    void information(const QString &texte) override;
    bool confirmationOuiNon(const QString &texte, const QString &titre = {}) override;
    bool confirmationOkAnnuler(const QString &texte) override;
    void bip() override;
    int tache(const Tache &t) override;
};
