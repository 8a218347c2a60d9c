/*
 * Keeps the saved searches in memory as rows of text cells and turns each row into search criteria
 * and back. Loading replaces the whole table, while adding, replacing and deleting change only the
 * copy in memory until sauve writes it out. versLigne and depuisLigne mirror each other, so a new
 * criterion needs its cell in both.
 */
#include "RecherchesSauvees.h"

#include "core/TexteVirgules.h"

#include <QFile>
#include <QLocale>
#include <algorithm>

namespace {

constexpr int anciennesColonnes = 17;

QString texteDate(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Only the first ten characters are parsed, so text after the day is ignored. Empty text or an
// impossible day such as 31/02/2024 gives an invalid date, which texteDate writes back as an empty
// cell.
QDate lisDate(const QString &t)
{
    return QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
}

QString booleen(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Text that is not a number, or a number outside 0 to nombre - 1, falls back to the first choice:
// with nombre 8, "7" is kept and "8" gives 0.
template <class E>
E choix(const QString &t, int nombre)
{
    const int i = t.toInt();
    return E(i >= 0 && i < nombre ? i : 0);
}

QString messageSansNom()
{
    return QStringLiteral("Donnez un nom à votre recherche");
}

} // namespace

RecherchesSauvees::RecherchesSauvees()
    : m_table(tableVide())
{
}

TableSnapshot RecherchesSauvees::tableVide()
{
    TableSnapshot t;
    t.entetes = QStringList(NombreColonnes);
    t.entetes[Nom] = titreListe();
    t.largeurs = QList<int>(NombreColonnes, 0);
    t.largeurs[Nom] = 430;
    return t;
}

bool RecherchesSauvees::charge(const QString &chemin, QString *erreur)
{
    if (!QFile::exists(chemin)) {
        m_table = tableVide();
        return true;
    }
    auto lue = TableSnapshot::lire(chemin, erreur);
    if (!lue)
        return false;
    // Rows go into a fresh table, so the headers and widths of the file are dropped. m_table is
    // replaced only at the end: a failed read leaves the current list as it was.
    TableSnapshot t = tableVide();
    // The age is judged on the whole file, because a single row may be short for other reasons. An
    // old row of 17 cells gets "0" at index 17, BaseHT.
    const bool ancien = std::max(lue->entetes.size(), lue->largeurs.size()) == anciennesColonnes;
    for (QStringList ligne : std::as_const(lue->lignes)) {
        if (ancien && ligne.size() == anciennesColonnes)
            ligne.append(booleen(false));
        while (ligne.size() < NombreColonnes)
            ligne.append(QString());
        t.lignes.append(ligne);
    }
    m_table = std::move(t);
    return true;
}

bool RecherchesSauvees::sauve(const QString &chemin, QString *erreur) const
{
    return m_table.ecrire(chemin, erreur);
}

CriteresRecherche RecherchesSauvees::item(int index) const
{
    return depuisLigne(m_table.lignes.at(index));
}

// The comparison is exact, case included. Names may repeat, since ajoute does not look for
// duplicates; the first match wins.
int RecherchesSauvees::trouve(const QString &nom) const
{
    for (int i = 0; i < count(); ++i)
        if (m_table.lignes[i].value(Nom) == nom)
            return i;
    return -1;
}

std::optional<QString> RecherchesSauvees::ajoute(const CriteresRecherche &criteres)
{
    if (criteres.nom.trimmed().isEmpty())
        return messageSansNom();
    m_table.lignes.append(versLigne(criteres));
    return std::nullopt;
}

std::optional<QString> RecherchesSauvees::remplace(int index, const CriteresRecherche &criteres)
{
    if (criteres.nom.trimmed().isEmpty())
        return messageSansNom();
    // The row is rebuilt whole, so whatever its Libre7 and Libre8 cells held is emptied.
    m_table.lignes[index] = versLigne(criteres);
    return std::nullopt;
}

void RecherchesSauvees::supprime(int index)
{
    m_table.lignes.removeAt(index);
}

QStringList RecherchesSauvees::versLigne(const CriteresRecherche &c)
{
    QStringList l(NombreColonnes);
    l[Nom] = c.nom;
    l[Client] = c.client;
    l[Titre] = c.titre;
    l[Position] = c.position;
    l[Devis] = booleen(c.devis);
    l[Factures] = booleen(c.factures);
    l[Situations] = booleen(c.situations);
    // The position in the enum is what gets stored: reordering the choices would change the
    // meaning of searches already saved.
    l[ChoixDate] = QString::number(int(c.dates));
    l[Date1] = texteDate(c.date1);
    l[Date2] = texteDate(c.date2);
    l[ChoixMontant] = QString::number(int(c.montants));
    // The shortest digits that read back as the same double, with a point in every locale.
    l[Montant1] = QString::number(c.montant1, 'g', QLocale::FloatingPointShortest);
    l[Montant2] = QString::number(c.montant2, 'g', QLocale::FloatingPointShortest);
    l[Colonnes] = texteVirgules(c.colonnes);
    l[ColonnesMasquees] = texteVirgules(c.colonnesMasquees);
    l[BaseHT] = booleen(c.baseHT);
    return l;
}

CriteresRecherche RecherchesSauvees::depuisLigne(const QStringList &l)
{
    // value() gives an empty text for a missing cell, so a short row is accepted; its flags then
    // read as false, even factures, whose default is true.
    CriteresRecherche c;
    c.nom = l.value(Nom);
    c.client = l.value(Client);
    c.titre = l.value(Titre);
    c.position = l.value(Position);
    c.devis = l.value(Devis) == QLatin1String("1");
    c.factures = l.value(Factures) == QLatin1String("1");
    c.situations = l.value(Situations) == QLatin1String("1");
    // The 8 here and the 5 below must follow the sizes of the two enums, or valid choices would
    // fall back to the first.
    c.dates = choix<ChoixDates>(l.value(ChoixDate), 8);
    c.date1 = lisDate(l.value(Date1));
    c.date2 = lisDate(l.value(Date2));
    c.montants = choix<ChoixMontants>(l.value(ChoixMontant), 5);
    // Amounts were written by older releases in the program's number form (1234,5).
    c.montant1 = QString(l.value(Montant1)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    c.montant2 = QString(l.value(Montant2)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    c.colonnes = listeVirgules(l.value(Colonnes));
    c.colonnesMasquees = listeVirgules(l.value(ColonnesMasquees));
    c.baseHT = l.value(BaseHT) == QLatin1String("1");
    return c;
}

QString RecherchesSauvees::texteVirgules(const QStringList &items)
{
    return virgules::texte(items);
}

QStringList RecherchesSauvees::listeVirgules(const QString &texte)
{
    return virgules::liste(texte);
}
