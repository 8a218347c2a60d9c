#pragma once
#include <QString>
#include <QStringList>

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

    // A richer question (a task dialog): a title, a main instruction, a content, the captions
    // of its buttons, an optional footer and expandable details. Returns the index of the
    // button chosen, or `defaut` when the dialog is closed otherwise.
    struct Tache
    {
        QString titre;
        QString instruction;
        QString contenu;
        QStringList boutons;
        int defaut = 0;
        QString pied;
        QString details;
        // Captions of the button that shows and hides the details; empty: the toolkit's.
        QString libelleDetails;
        QString libelleMasquerDetails;
        bool avertissement = false;
    };
    virtual int tache(const Tache &t) { return t.defaut; }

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
