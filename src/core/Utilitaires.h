#pragma once
#include <QChar>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>

// Shared number and text utilities. Every formatting reads the program's formats (Formats.h).
namespace util {

// Lenient number reading: a text holding an ASCII letter reads 0; otherwise only
// "-0123456789.," are kept, either separator being the decimal one; anything that then
// does not convert (empty, two separators, a misplaced "-") reads 0.
double lectureSouple(const QString &texte);
// The same without the letter rule: letters are dropped like any other character.
double lectureSoupleSansLettres(const QString &texte);

// Shortest general decimal text of a value, with the current decimal separator (1,5; 7).
QString texteGeneral(double valeur);
// Number text: the lenient reading written back in the shortest general form.
QString texteNombre(const QString &texte);

// Rounds to 10^chiffre (chiffre = -2 for cents) with ties to even, on the value as written
// in its shortest decimal form (so 2.135 is a tie and gives 2.14, like 0.015 gives 0.02).
double arrondiPair(double valeur, int chiffre = -2);
// Rounds to `decimales` places on the value's shortest decimal text; a true half goes to the
// even neighbour with `demiPair`, away from zero otherwise.
double arrondiDecimal(double valeur, int decimales, bool demiPair);

// Amount text: the value rounded to 10^chiffre (ties to even) in the pattern
// "### ### ##0.00" (one fraction digit per rounding digit), followed by the suffix.
QString texteMontant(double valeur, int chiffre = -2, const QString &suffixe = {});

// The three unit lists of the quantity text, each "|m2|ml|" style (unit names between "|").
struct ListesUnites
{
    QString deuxDecimales;
    QString troisDecimales;
    QString entieres;        // whole numbers, rounded up
};
// Quantity text of a line: by the unit's list, or the shortest general form.
QString texteQuantite(const QString &unite, double quantite, const ListesUnites &listes = {});

// The whole amount in French words ("Deux cent mille", "Trois cents millions de"),
// at most 255 characters. Empty for a negative amount or one of 10^12 and more.
QString montantEnLettres(std::int64_t montant);

// Letter label of the print numbering: A/ ... Z/, AA/, AB/ ... ; advances the counter.
QString libelleLettre(int &compteur);

// The decimal digits of the text, in their order.
QString chiffresSeuls(const QString &texte);

// Plain e-mail address check of the company header page.
bool adresseMailValide(const QString &adresse);

int nombreCaracteres(const QString &texte, QChar caractere);

// The key by which lists of names sort and match: accents dropped, case folded ("Éric" and
// "eric" give the same key).
QString cleTri(const QString &texte);

// Key filters of the numeric fields: the key to let through (the decimal one becomes the
// current decimal separator), or nothing when the key is refused with a beep.
std::optional<QChar> filtreToucheDecimale(QChar touche);
std::optional<QChar> filtreToucheChiffre(QChar touche);

// Systems that could not store the euro sign in labels; never the case here.
inline bool systemeAncien() { return false; }

// --- The outside world: browser, documents, calculator. ---

// Opens a file with its associated program.
bool ouvreDocument(const QString &chemin);
// Opens an address in the default browser (or the mail program for "mailto:").
bool ouvreAdresseWeb(const QString &adresse);
// Whether the system has a network interface up, running, not loopback, with an address.
bool connecte();
// Opens the address when connected; otherwise beeps and says why.
void pageWebSiConnecte(const QString &adresse);

// The map search page for an address, the typed texts encoded.
QUrl adresseCarte(const QString &adresse, const QString &codePostal, const QString &ville);
void rechercheCarte(const QString &adresse, const QString &codePostal, const QString &ville);

// The first system calculator found on PATH, or empty.
QString programmeCalculatrice();
// Starts it; on failure beeps and shows the error. Returns whether it started.
bool lanceCalculatrice();

} // namespace util
