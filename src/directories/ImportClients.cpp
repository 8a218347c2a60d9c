/*
 * Turns the text of a client file into cards of the directory, or into a message of refusal. lit()
 * reads the file, lets its first characters choose between CarteVisite::lis() and lisCsv(), and
 * accepts the resulting Lecture only when it has no fault and at least one card. lisCsv() first
 * works out which directory field each column feeds, then builds the cards line by line through
 * that mapping. It goes on after a faulty line, so that one pass gathers the faults of the whole
 * file.
 */
#include "ImportClients.h"

#include "CarteVisite.h"
#include "ChampsFiche.h"
#include "RepertoireClients.h"
#include "core/LectureCsv.h"
#include "core/Utilitaires.h"

#include <QDir>
#include <QHash>

namespace {

using C = RepertoireClients;
// The first name, which the name is followed by; not a column of the directory.
constexpr int Prenom = C::NbColonnes;

// A column title reduced to its letters and digits, case and accents aside: "N°TVA" is "ntva".
QString cleTitre(const QString &titre)
{
    // The titles in titresConnus() must be written in this reduced form, without blanks, accents
    // or capitals, or they would never match.
    QString cle;
    for (const QChar c : util::cleTri(titre))
        if (c.isLetterOrNumber())
            cle += c;
    return cle;
}

const QHash<QString, int> &titresConnus()
{
    // Built on the first call and kept. The lists are split at blanks, so a title is one word
    // here; a word put under two fields would go to the later one, since insert() replaces.
    static const QHash<QString, int> titres = [] {
        const QList<std::pair<int, const char *>> noms{
            {C::Titre, "titre civilite civ titredecivilite title"},
            {C::Nom, "nom name lastname nomdefamille raisonsociale client nomduclient nomcomplet fullname denomination"},
            {Prenom, "prenom firstname givenname"},
            {C::Telephone, "telephone tel telfixe telephonefixe fixe phone telephonebureau telephoneprofessionnel "
                           "telephonedomicile businessphone homephone"},
            {C::Portable, "port portable mobile telephoneportable telportable telephonemobile telmobile gsm mobilephone cellulaire"},
            {C::Adresse1, "adresse adresse1 adresseligne1 rue address street voie"},
            {C::Adresse2, "adrsuite adresse2 adresseligne2 complement complementdadresse complementadresse"},
            {C::Adresse3, "suiteadresse adresse3 adresseligne3"},
            {C::CodePostal, "cp codepostal postalcode zip zipcode codepost"},
            {C::Commune, "commune ville city localite"},
            {C::Libre, "champlibre libre notes note remarque remarques commentaire commentaires fax"},
            {C::Mail, "mail email courriel adressemail adresseemail emailaddress adressedemessagerie"},
            {C::TVA, "ntva tva numerotva ndetva numerodetva tvaintra ntvaintra tvaintracommunautaire "
                     "ntvaintracommunautaire vat vatnumber"},
        };
        QHash<QString, int> t;
        for (const auto &[champ, liste] : noms)
            for (const QString &n : QString::fromLatin1(liste).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                t.insert(n, champ);
        return t;
    }();
    return titres;
}

} // namespace

namespace ImportClients {

Lecture lisCsv(const QString &texte)
{
    Lecture lecture;
    int ligneFautive = 0;
    // Without a closing quote the ends of the following records are unknown, so this fault stops
    // the reading at once, unlike those found line by line below.
    std::optional<QList<csv::Enregistrement>> lues = csv::enregistrements(texte, csv::separateur(texte), &ligneFautive);
    if (!lues) {
        lecture.fautes << csv::faute(ligneFautive, QStringLiteral("un guillemet ouvert n'est jamais fermé"));
        return lecture;
    }
    QList<csv::Enregistrement> &lignes = *lues;
    // The first line that holds something decides the columns, so blank lines above it must go
    // first. A text of blank lines only gives neither card nor fault, which lit() reports as a
    // file without cards.
    while (!lignes.isEmpty() && ficheVide(lignes.first().champs))
        lignes.removeFirst();
    if (lignes.isEmpty())
        return lecture;

    // Where each column goes: the titles of the first line, or the directory's own order.
    QList<int> place;
    bool titres = false;
    // One known title is enough to make this a line of titles. An unknown one still takes its
    // place as -1, because place is indexed by the column's position in the file: "Nom;Ville;Age"
    // gives 1, 7, -1.
    for (const QString &t : std::as_const(lignes.first().champs)) {
        const int p = titresConnus().value(cleTitre(t), -1);
        titres = titres || p >= 0;
        place << p;
    }
    if (titres) {
        // A first name column alone is accepted, since the name of the card is joined from both.
        if (!place.contains(int(C::Nom)) && !place.contains(Prenom)) {
            lecture.fautes << csv::faute(lignes.first().ligne, QStringLiteral("aucune colonne ne donne le nom du client (« Nom »)"));
            return lecture;
        }
        lignes.removeFirst();
    } else {
        place.clear();
        for (int c = 0; c < C::NbColonnes; ++c)
            place << c;
    }

    for (const csv::Enregistrement &e : std::as_const(lignes)) {
        if (ficheVide(e.champs))
            continue;
        // Blank cells beyond the known columns are let through; the first filled one makes the
        // line faulty, and the break keeps it to one such message per line.
        for (qsizetype i = place.size(); i < e.champs.size(); ++i) {
            if (!e.champs[i].trimmed().isEmpty()) {
                lecture.fautes << csv::faute(e.ligne, QStringLiteral("%1 champs, quand la première ligne en annonce %2")
                                                     .arg(e.champs.size())
                                                     .arg(place.size()));
                break;
            }
        }
        QStringList fiche(C::NbColonnes);
        QString prenom;
        // Of two columns for one field, the first that is filled in.
        for (qsizetype i = 0; i < place.size() && i < e.champs.size(); ++i) {
            if (place[i] < 0)
                continue;
            // Prenom equals NbColonnes, one past the last cell of fiche, so it must be sent to its
            // own variable before fiche is indexed.
            QString &cible = place[i] == Prenom ? prenom : fiche[place[i]];
            if (cible.isEmpty())
                cible = e.champs[i].trimmed();
        }
        // The trim removes the blank that join() leaves when one part is empty: "Durand" and
        // "Paul" give "Durand Paul", "Durand" alone stays "Durand".
        fiche[C::Nom] = QStringList{fiche[C::Nom], prenom}.join(QLatin1Char(' ')).trimmed();
        if (fiche[C::Nom].isEmpty())
            lecture.fautes << csv::faute(e.ligne, QStringLiteral("le nom du client manque"));
        else
            lecture.fiches << champsFiche(fiche, C::NbColonnes);
    }
    return lecture;
}

std::optional<QList<QStringList>> lit(const QString &chemin, QString *erreur)
{
    const QString nom = QDir::toNativeSeparators(chemin);
    const auto echec = [&](const QString &message) -> std::optional<QList<QStringList>> {
        if (erreur)
            *erreur = message;
        return std::nullopt;
    };
    // The reader receives erreur itself, so a failure here returns without going through echec().
    const std::optional<QString> lu = csv::texteFichier(chemin, erreur);
    if (!lu)
        return std::nullopt;
    const QString &texte = *lu;
    // The trim serves this test only, letting blank lines precede the first card; the reader
    // chosen below gets the text whole.
    const bool vcard = texte.trimmed().startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive);
    const Lecture lecture = vcard ? CarteVisite::lis(texte) : lisCsv(texte);
    // Faults are looked at before cards, because a Lecture may hold both: the good lines of a
    // partly faulty file are in fiches and must not be returned.
    if (!lecture.fautes.isEmpty())
        return echec(csv::messageRefus(QStringLiteral("Le fichier %1 n'a pas été importé, aucune fiche n'a été reprise :").arg(nom),
                                       lecture.fautes));
    if (lecture.fiches.isEmpty())
        return echec(QStringLiteral("Le fichier %1 ne contient aucune fiche de client.").arg(nom));
    return lecture.fiches;
}

} // namespace ImportClients
