/*
 * Keeps a log of documents printed, turned into PDF or mailed, one fixed-size binary record per
 * operation. The motif functions build the line's text, and ajouteLigne adds it to the file in one
 * locked load, append and save. For display, table turns records into rows.
 */
#include "ClassCourrier.h"

#include "core/Formats.h"
#include "core/VerrouFichier.h"

namespace {
// Offsets of a 176-byte trace record; bytes 165 to 167 are reserved and stay zero.
enum : int { PosCode = 0, PosMotif = 4, PosDateHeure = 168 };

// Builds the ending shared by the three motifs: "Facture", "12 ", "Mme" and "Nom" give "Facture
// N°: 12 - Mme  Nom", with two spaces before the name. The separators stay when a part is empty.
QString finDeMotif(const QString &type, const QString &numero, const QString &titre, const QString &nom)
{
    return type.trimmed() + QStringLiteral(" N°: ") + numero.trimmed() + QStringLiteral(" - ") + titre.trimmed()
           + QStringLiteral("  ") + nom.trimmed();
}
} // namespace

T_TABLE_COURRIER T_TABLE_COURRIER::lit(const EnregistrementBinaire &e)
{
    T_TABLE_COURRIER t;
    t.code = e.entier32(PosCode);
    t.motif = e.texte(PosMotif, LongueurMotif);
    t.dateHeure = e.dateHeure(PosDateHeure);
    return t;
}

// Mirrors lit: both must use the same offsets and text length.
void T_TABLE_COURRIER::ecrit(EnregistrementBinaire &e) const
{
    e.setEntier32(PosCode, code);
    e.setTexte(PosMotif, LongueurMotif, motif);
    e.setDateHeure(PosDateHeure, dateHeure);
}

bool TCourrier::ajoute()
{
    // The list chooses the code, whatever courant held before.
    courant.code = m_liste.ajoute(courant);
    return true;
}

bool TCourrier::ajouteLigne(const QString &fichier, const QString &motif, const QDateTime &quand, QString *erreur)
{
    // Several workstations print at once: the file is read, extended and written under its lock.
    VerrouFichier verrou(fichier);
    // Without the lock nothing is read or written. verrou is a local object, so it lives until the
    // function returns, past the save.
    if (!verrou.prend(erreur))
        return false;
    TCourrier traces;
    traces.setFichier(fichier);
    // Leaving here matters: saving after a failed read would replace the existing log with the new
    // line alone.
    if (!traces.charge(erreur))
        return false;
    traces.courant.dateHeure = quand;
    traces.courant.motif = motif;
    traces.ajoute();
    // A failed save is the caller's to handle: the line exists only in this local list.
    return traces.sauve(erreur);
}

QString TCourrier::motifImpression(int exemplaires, const QString &type, const QString &numero,
                                   const QString &titreClient, const QString &nomClient)
{
    // arg() is applied before the document's texts are joined, so a "%1" in a client's name is
    // left alone. Two copies give "Impression en 2 exemplaire(s) - " and then the common ending.
    return QStringLiteral("Impression en %1 exemplaire(s) - ").arg(exemplaires)
           + finDeMotif(type, numero, titreClient, nomClient);
}

QString TCourrier::motifPdf(const QString &type, const QString &numero, const QString &titreClient,
                            const QString &nomClient)
{
    return QStringLiteral("Génération d'un PDF - ") + finDeMotif(type, numero, titreClient, nomClient);
}

QString TCourrier::motifMail(const QString &type, const QString &numero, const QString &titreClient,
                             const QString &nomClient)
{
    return QStringLiteral("Envoi par mail - ") + finDeMotif(type, numero, titreClient, nomClient);
}

QString TCourrier::texteDateHeure(const QDateTime &quand)
{
    return Formats::courant().texteDateHeure(quand);
}

TableTypee TCourrier::table(const QList<T_TABLE_COURRIER> &lignes)
{
    TableTypee t;
    t.entetes = {QStringLiteral("Code"), QStringLiteral("Date/Heure"), QStringLiteral("Motif/Opération")};
    t.cles = {QStringLiteral("code"), QStringLiteral("date"), QStringLiteral("motif")};
    // One width per column, in the order of entetes, cles and the cells below. The date comes
    // before the motif here, unlike in the record.
    t.largeurs = {50, 129, 542};
    t.lignes.reserve(lignes.size());
    for (const T_TABLE_COURRIER &l : lignes)
        t.lignes.append({l.code, texteDateHeure(l.dateHeure), l.motif});
    return t;
}
