#pragma once
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

struct Hunhandle;

// The spell checker of the labels: the French Hunspell dictionary of the system, and the
// user's own words kept in "SUGGESTION.adl" (data folder, one word a line, UTF-8). Every
// call may come from any thread.
class Orthographe
{
public:
    static inline const QString NomFichierPersonnel = QStringLiteral("SUGGESTION.adl");

    // Where the French dictionary is looked for, in order: the data folder, then the
    // system's dictionary folders.
    static QStringList dossiersDictionnaires(const QString &dossierDonnees);

    // Loads fr_FR (or fr) .aff/.dic from the first folder that has them, then the personal
    // words. Without a dictionary it is unavailable and finds nothing wrong.
    Orthographe(const QStringList &dossiers, const QString &fichierPersonnel);
    ~Orthographe();
    Orthographe(const Orthographe &) = delete;
    Orthographe &operator=(const Orthographe &) = delete;

    bool disponible() const { return m_hunspell != nullptr; }

    // A misspelt word of a text: where it starts and how long it is.
    struct Faute
    {
        int debut = 0;
        int longueur = 0;
        bool operator==(const Faute &) const = default;
    };
    // The misspelt words of a label. Left alone: a picture line, a style prefix ("[*]"),
    // words in capitals (abbreviations) or touching a digit ("M2", "BA13"), internet and
    // mail addresses, and a particle elided before an apostrophe ("l'", "qu'").
    QList<Faute> fautes(const QString &texte) const;
    bool correct(const QString &mot) const;
    QStringList suggestions(const QString &mot) const;
    // The word joins the personal list (its file rewritten) and is correct from now on.
    bool ajoute(const QString &mot, QString *erreur = nullptr);

private:
    QByteArray encode(const QString &mot) const;
    QString decode(const char *octets) const;

    mutable QMutex m_verrou;
    Hunhandle *m_hunspell = nullptr;
    bool m_utf8 = true;
    QString m_fichierPersonnel;
    QStringList m_personnels;
    mutable QHash<QString, bool> m_connus;
};
