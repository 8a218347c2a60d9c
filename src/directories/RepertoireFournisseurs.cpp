/*
 * Keeps the supplier cards in memory sorted by name, and in one comma-text file. The order is held
 * at each insertion: ajoute() and remplace() both ask place() for the row and return it, so there
 * is no separate sort. charge() passes the cards of the file through ajoute() too, which puts a
 * disordered file in order. m_enregistrees holds the cards as last read or written, and is brought
 * up to date only once a save has succeeded.
 */
#include "RepertoireFournisseurs.h"

#include "ChampsFiche.h"
#include "browse/ExportTableur.h"
#include "core/AtomicFile.h"
#include "core/FichierEnregistrements.h"
#include "core/TexteVirgules.h"
#include "core/Utilitaires.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

const QStringList &RepertoireFournisseurs::colonnes()
{
    static const QStringList c{
        QStringLiteral("Nom"), QStringLiteral("Tel"), QStringLiteral("Port"), QStringLiteral("Adress1"),
        QStringLiteral("Adress2"), QStringLiteral("CodeP"), QStringLiteral("Commune"), QStringLiteral("Champ libre"),
        QStringLiteral("Mail"), QStringLiteral("Adress3"), QStringLiteral("TVA"),
    };
    return c;
}

RepertoireFournisseurs::RepertoireFournisseurs(const QString &cheminDatas)
    : m_dossier(cheminDatas)
{
}

QStringList RepertoireFournisseurs::normalise(const QStringList &champs)
{
    return champsFiche(champs, NbChamps);
}

bool RepertoireFournisseurs::charge(QString *erreur)
{
    // Cleared before the reading, so that a missing or unreadable file leaves no card of an
    // earlier load.
    m_fiches.clear();
    m_enregistrees.clear();
    if (!QFileInfo::exists(chemin()))
        return true;
    QByteArray octets;
    if (!readWholeFile(chemin(), octets, erreur))
        return false;
    const QList<QStringList> lues = deserialise(octets);
    for (const QStringList &f : lues)
        ajoute(f);
    // A file out of order or holding blank lines counts as changed.
    m_enregistrees = lues;
    return true;
}

bool RepertoireFournisseurs::sauve(QString *erreur)
{
    // An empty directory is stored as no file at all, which charge() reads back as empty. A file
    // already absent is a success; one that cannot be removed is an error, and m_enregistrees then
    // stays as it was.
    if (m_fiches.isEmpty()) {
        QFile fichier(chemin());
        if (fichier.exists() && !fichier.remove()) {
            if (erreur)
                *erreur = QStringLiteral("Impossible de supprimer le fichier %1 : %2")
                              .arg(QDir::toNativeSeparators(chemin()), fichier.errorString());
            return false;
        }
    } else {
        QDir().mkpath(m_dossier);
        if (!writeFileAtomically(chemin(), serialise(m_fiches), erreur))
            return false;
    }
    m_enregistrees = m_fiches;
    return true;
}

bool RepertoireFournisseurs::sauveSiModifie(QString *erreur)
{
    return !modifie() || sauve(erreur);
}

int RepertoireFournisseurs::place(const QString &nom) const
{
    // Searches from the end and stops at the first card whose name is not greater, so a namesake
    // goes after those already there: "Denis" into "Albert", "Denis", "Zoé" gives 2. It relies on
    // m_fiches being sorted already. Cards that come in order need one comparison each.
    const QString cle = util::cleTri(nom);
    int i = nombre();
    while (i > 0 && cle < util::cleTri(m_fiches[i - 1].value(Nom)))
        --i;
    return i;
}

int RepertoireFournisseurs::ajoute(const QStringList &champs)
{
    const QStringList f = normalise(champs);
    // A blank card is refused with -1, which callers must not use as a row.
    if (ficheVide(f))
        return -1;
    const int i = place(f[Nom]);
    m_fiches.insert(i, f);
    return i;
}

int RepertoireFournisseurs::remplace(int i, const QStringList &champs)
{
    if (i < 0 || i >= nombre())
        return -1;
    // The old card leaves before the search, so that the row found fits the list without it.
    // Renaming "Albert" to "Denis" in "Albert", "Claude", "Zoé" leaves two cards, place() gives 1,
    // and "Denis" stands between them.
    m_fiches.removeAt(i);
    const QStringList f = normalise(champs);
    const int j = place(f[Nom]);
    m_fiches.insert(j, f);
    return j;
}

void RepertoireFournisseurs::supprime(int i)
{
    if (i >= 0 && i < nombre())
        m_fiches.removeAt(i);
}

TableTypee RepertoireFournisseurs::tableTypee() const
{
    TableSnapshot table;
    table.entetes = colonnes();
    table.lignes = m_fiches;
    TableTypee t = ExportTableur::depuisSnapshot(table);
    // The same titles serve as headings and as keys, the latter set after the conversion.
    t.cles = colonnes();
    return t;
}

QByteArray RepertoireFournisseurs::serialise(const QList<QStringList> &fiches)
{
    QString texte;
    // Each line ends with a comma and a lone double quote after the fields of the card.
    for (const QStringList &f : fiches)
        texte += virgules::texte(normalise(f)) + QStringLiteral(",\"\r\n");
    return cp1252::encode(texte);
}

QList<QStringList> RepertoireFournisseurs::deserialise(const QByteArray &octets)
{
    static const QRegularExpression finLigne(QStringLiteral("\r\n|\n|\r"));
    QList<QStringList> fiches;
    for (const QString &ligne : cp1252::decodeTexte(octets).split(finLigne)) {
        // normalise() keeps the first NbChamps fields, so whatever the end of the line adds beyond
        // them is dropped. The empty piece after the last line end gives a blank card, which is
        // left out.
        const QStringList f = normalise(virgules::liste(ligne));
        if (!ficheVide(f))
            fiches.append(f);
    }
    return fiches;
}
