#include "ImportClients.h"

#include "CarteVisite.h"
#include "ChampsFiche.h"
#include "RepertoireClients.h"
#include "core/AtomicFile.h"
#include "core/FichierEnregistrements.h"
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
    QString cle;
    for (const QChar c : util::cleTri(titre))
        if (c.isLetterOrNumber())
            cle += c;
    return cle;
}

const QHash<QString, int> &titresConnus()
{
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

struct Enregistrement
{
    int ligne = 0;  // where it begins in the file
    QStringList champs;
};

// The separator the first line uses most, outside quotes: semicolon, comma or tab.
QChar separateur(const QString &texte)
{
    int pointsVirgules = 0, virgules = 0, tabulations = 0;
    bool guillemets = false;
    for (const QChar c : texte) {
        if (c == QLatin1Char('"'))
            guillemets = !guillemets;
        else if (!guillemets && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!guillemets && c == QLatin1Char(';'))
            ++pointsVirgules;
        else if (!guillemets && c == QLatin1Char(','))
            ++virgules;
        else if (!guillemets && c == QLatin1Char('\t'))
            ++tabulations;
    }
    if (tabulations > pointsVirgules && tabulations > virgules)
        return QLatin1Char('\t');
    return virgules > pointsVirgules ? QLatin1Char(',') : QLatin1Char(';');
}

// The records of the file, quoted fields holding separators, quotes (doubled) or line breaks.
// False, with the faulty line, when a quote is never closed.
bool enregistrements(const QString &texte, QChar sep, QList<Enregistrement> &sortie, int &ligneFautive)
{
    int ligne = 1;
    Enregistrement courant{1, {}};
    QString champ;
    bool guillemets = false, debutChamp = true;
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        if (guillemets) {
            if (c == QLatin1Char('"') && i + 1 < n && texte[i + 1] == QLatin1Char('"')) {
                champ += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                guillemets = false;
            } else {
                if (c == QLatin1Char('\n'))
                    ++ligne;
                champ += c;
            }
        } else if (c == QLatin1Char('"') && debutChamp) {
            guillemets = true;
            debutChamp = false;
        } else if (c == sep) {
            courant.champs << champ;
            champ.clear();
            debutChamp = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < n && texte[i + 1] == QLatin1Char('\n'))
                ++i;
            courant.champs << champ;
            sortie << courant;
            champ.clear();
            debutChamp = true;
            courant = Enregistrement{++ligne, {}};
        } else {
            champ += c;
            debutChamp = false;
        }
    }
    if (guillemets) {
        ligneFautive = courant.ligne;
        return false;
    }
    if (!debutChamp || !champ.isEmpty() || !courant.champs.isEmpty()) {
        courant.champs << champ;
        sortie << courant;
    }
    return true;
}

QString faute(int ligne, const QString &texte)
{
    return QStringLiteral("ligne %1 : %2").arg(ligne).arg(texte);
}

} // namespace

namespace ImportClients {

Lecture lisCsv(const QString &texte)
{
    Lecture lecture;
    QList<Enregistrement> lignes;
    int ligneFautive = 0;
    if (!enregistrements(texte, separateur(texte), lignes, ligneFautive)) {
        lecture.fautes << faute(ligneFautive, QStringLiteral("un guillemet ouvert n'est jamais fermé"));
        return lecture;
    }
    while (!lignes.isEmpty() && ficheVide(lignes.first().champs))
        lignes.removeFirst();
    if (lignes.isEmpty())
        return lecture;

    // Where each column goes: the titles of the first line, or the directory's own order.
    QList<int> place;
    bool titres = false;
    for (const QString &t : std::as_const(lignes.first().champs)) {
        const int p = titresConnus().value(cleTitre(t), -1);
        titres = titres || p >= 0;
        place << p;
    }
    if (titres) {
        if (!place.contains(int(C::Nom)) && !place.contains(Prenom)) {
            lecture.fautes << faute(lignes.first().ligne, QStringLiteral("aucune colonne ne donne le nom du client (« Nom »)"));
            return lecture;
        }
        lignes.removeFirst();
    } else {
        place.clear();
        for (int c = 0; c < C::NbColonnes; ++c)
            place << c;
    }

    for (const Enregistrement &e : std::as_const(lignes)) {
        if (ficheVide(e.champs))
            continue;
        for (qsizetype i = place.size(); i < e.champs.size(); ++i) {
            if (!e.champs[i].trimmed().isEmpty()) {
                lecture.fautes << faute(e.ligne, QStringLiteral("%1 champs, quand la première ligne en annonce %2")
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
            QString &cible = place[i] == Prenom ? prenom : fiche[place[i]];
            if (cible.isEmpty())
                cible = e.champs[i].trimmed();
        }
        fiche[C::Nom] = QStringList{fiche[C::Nom], prenom}.join(QLatin1Char(' ')).trimmed();
        if (fiche[C::Nom].isEmpty())
            lecture.fautes << faute(e.ligne, QStringLiteral("le nom du client manque"));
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
    QByteArray octets;
    if (!readWholeFile(chemin, octets, erreur))
        return std::nullopt;
    const QString texte = cp1252::decodeTexte(octets);
    const bool vcard = texte.trimmed().startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive);
    const Lecture lecture = vcard ? CarteVisite::lis(texte) : lisCsv(texte);
    if (!lecture.fautes.isEmpty()) {
        QStringList premieres = lecture.fautes.mid(0, 5);
        if (lecture.fautes.size() > 5)
            premieres << QStringLiteral("et %1 autres lignes").arg(lecture.fautes.size() - 5);
        return echec(QStringLiteral("Le fichier %1 n'a pas été importé, aucune fiche n'a été reprise :\n%2")
                         .arg(nom, premieres.join(QLatin1Char('\n'))));
    }
    if (lecture.fiches.isEmpty())
        return echec(QStringLiteral("Le fichier %1 ne contient aucune fiche de client.").arg(nom));
    return lecture.fiches;
}

} // namespace ImportClients
