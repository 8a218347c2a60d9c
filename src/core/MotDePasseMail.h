#pragma once
#include <QString>

// The password of the mail account. It lives in the system keyring (Secret Service or
// KWallet, through QtKeychain), never in "Settings.ini". When no keyring answers, it is
// kept in memory for the session only and asked again at the next start.
class MotDePasseMail
{
public:
    enum class Etat { Trouve, Absent, CoffreIndisponible };
    struct Lecture
    {
        Etat etat = Etat::Absent;
        QString motDePasse;
        QString raison;   // why the keyring could not be read
    };

    // The keyring's password, else the one kept for the session.
    static Lecture lit();
    // Into the keyring; an empty password removes it. When no keyring answers, the password
    // is kept for the session and false comes back with the reason.
    static bool ecrit(const QString &motDePasse, QString *raison = nullptr);
    // Kept for this session only (a password typed when sending without a keyring).
    static void retiens(const QString &motDePasse);

    // A password an older version left in the file (section "Connect", key "Mdp") goes to the
    // keyring, or to the session when there is none, and the key is removed from the file.
    // True when there was one; false with a message when the file could not be rewritten.
    static bool migre(const QString &fichierSettings, QString *erreur = nullptr);

    static inline const QString CleAncienne = QStringLiteral("Mdp");
    // Where the program's secrets are kept in the keyring.
    static inline const QString Service = QStringLiteral("Ordival");
    static inline const QString Cle = QStringLiteral("smtp");
};
