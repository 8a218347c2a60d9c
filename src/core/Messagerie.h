#pragma once
#include <QString>

// The one way the program asks and tells the user something modally: error (OK),
// warning (OK or Yes/No), information (OK), confirmation (Yes/No or OK/Cancel).
// The desktop program installs message boxes; the command line writes to stderr and
// answers "no"; tests install their own answers.
class Messagerie
{
public:
    virtual ~Messagerie() = default;

    virtual void erreur(const QString &texte) = 0;
    virtual void avertissement(const QString &texte) = 0;
    virtual bool avertissementOuiNon(const QString &texte) = 0;
    virtual void information(const QString &texte) = 0;
    virtual bool confirmationOuiNon(const QString &texte, const QString &titre = {}) = 0;
    virtual bool confirmationOkAnnuler(const QString &texte) = 0;
    // The system beep that refuses a key or a cell entry.
    virtual void bip() {}

    static Messagerie &courante();
    // Installs m as the current one (not owned); nullptr restores the default.
    static void installe(Messagerie *m);
};

// Writes every message on stderr and answers "no" to every question.
class MessagerieConsole : public Messagerie
{
public:
    void erreur(const QString &texte) override;
    void avertissement(const QString &texte) override;
    bool avertissementOuiNon(const QString &texte) override;
    void information(const QString &texte) override;
    bool confirmationOuiNon(const QString &texte, const QString &titre = {}) override;
    bool confirmationOkAnnuler(const QString &texte) override;
};
