#pragma once
#include "core/FichierEnregistrements.h"

#include <QString>
#include <QStringList>

// A named print format for document lines; a line refers to it by the code at the start of
// its designation. Designations are always printed at 10 points: the size is not part of it.
struct StyleLigne
{
    static constexpr int TailleEnregistrement = 72;

    qint32 identifiant = 0;
    QString code;            // at most 5 characters, upper case
    qint32 couleur = 0;      // 0x00BBGGRR
    double retrait = 0;      // cm, added to the left edge of the designation column
    bool gras = false;
    bool italique = false;
    bool souligne = false;
    bool sautLigne = false;  // an empty line is left above
    QString police;          // at most 40 characters
    bool majuscule = false;

    // A colour beyond 24 bits or an indent beyond the page gives the default, and a warning.
    static StyleLigne lit(const EnregistrementBinaire &e, QStringList *avertissements = nullptr);
    void ecrit(EnregistrementBinaire &e) const;

    // The two styles that always exist: "*" (titles) and "STOT" (sub-total lines).
    static StyleLigne titre();
    static StyleLigne sousTotal();

    bool operator==(const StyleLigne &) const = default;
};

// The style list, kept in "StyleORV.dtx" of the data folder. Single-style operations go
// through the current-style buffer `courant`, as the style window fills it.
class TStyle
{
public:
    static QString nomFichier() { return QStringLiteral("StyleORV.dtx"); }
    static const QString CodeTitre;     // "*"
    static const QString CodeSousTotal; // "STOT"

    TStyle() = default;
    explicit TStyle(const QString &chemin) { setFichier(chemin); }

    // Loads the file, making sure the built-in styles exist: a missing file is created with
    // "*" and "STOT"; a file without "STOT" gains it at the end. An unreadable file is left
    // as it is (false, with the message).
    bool cree(QString *erreur = nullptr);

    void setFichier(const QString &chemin) { m_liste.setFichier(chemin); }
    const QString &fichier() const { return m_liste.fichier(); }
    bool charge(QString *erreur = nullptr) { return m_liste.charge(erreur); }
    bool sauve(QString *erreur = nullptr) const { return m_liste.sauve(erreur); }
    const QStringList &avertissements() const { return m_liste.avertissements(); }

    const QList<StyleLigne> &styles() const { return m_liste.enregistrements(); }

    StyleLigne courant;

    // Copies the first style whose code equals the code exactly into the buffer.
    bool trouve(const QString &code);
    // The first style with the code, without touching the buffer (for the page composition).
    const StyleLigne *cherche(const QString &code) const;
    bool existe(const QString &code) const { return cherche(code) != nullptr; }

    // Appends the buffer as a new style with a new identifier (also set in the buffer).
    bool ajoute();
    // Writes the buffer into every style with the buffer's identifier.
    bool metAJour() { return m_liste.metAJour(courant); }
    // Removes the style with the buffer's identifier.
    bool supprime() { return m_liste.supprime(courant.identifiant); }

    // The texts of one row of the style window's list: "Code", "Fonts", "Retrait", "Couleur",
    // "Gras", "Ital.", "Soul.", "Saut l.", "Maj", then the hidden "ID".
    static QStringList ligneListe(const StyleLigne &s);

private:
    ListeEnregistrements<StyleLigne, &StyleLigne::identifiant> m_liste;
};
