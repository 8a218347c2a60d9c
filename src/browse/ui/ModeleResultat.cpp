/*
 * Presents a search result to a Qt view without ever moving its rows: m_ordre maps each view row
 * to a row of m_resultat. setResultat starts with the identity, sort rewrites the mapping, and
 * lookups by view row pass through ligneSource. The two export methods follow the same mapping, so
 * they give the rows in the order displayed.
 */
#include "ModeleResultat.h"

#include "core/Formats.h"
#include "core/Montants.h"

#include <QCollator>
#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Entries of the result column definitions.
constexpr int montantHT = 6;
constexpr int tauxTVA = 7;
constexpr int montantTVA = 8;
constexpr int montantTTC = 9;

// Sort key of an empty cell: below any finite number, so empty cells come first in ascending order
// and last in descending order.
constexpr double vide = -std::numeric_limits<double>::infinity();

} // namespace

ModeleResultat::ModeleResultat(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ModeleResultat::setResultat(const ResultatRecherche &resultat)
{
    // rowCount reads m_ordre and columnCount reads m_resultat, so both must change within the same
    // reset or the view would see sizes that disagree.
    beginResetModel();
    m_resultat = resultat;
    m_ordre.resize(size_t(m_resultat.table.lignes.size()));
    std::iota(m_ordre.begin(), m_ordre.end(), 0);
    endResetModel();
}

void ModeleResultat::setBandes(const QColor &c1, const QColor &c2, int longueur)
{
    m_c1 = c1;
    m_c2 = c2;
    m_longueur = longueur;
    // With no rows, the bottom right index would be invalid, so nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

int ModeleResultat::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ordre.size());
}

int ModeleResultat::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_resultat.table.entetes.size());
}

bool ModeleResultat::estMonnaie(int colonne) const
{
    // The test is on the definition of the column, not its position, so the format follows a
    // column wherever it is placed. A column without definition gives -1, which matches no
    // constant.
    const int d = m_resultat.definitions.value(colonne, -1);
    return d == montantHT || d == montantTVA || d == montantTTC;
}

bool ModeleResultat::aDroite(int colonne) const
{
    return estMonnaie(colonne) || m_resultat.definitions.value(colonne, -1) == tauxTVA;
}

// Gives -1 for a row out of range; fichier then gets an empty text from value(), and texte returns
// early.
int ModeleResultat::ligneSource(int ligneVue) const
{
    return ligneVue >= 0 && ligneVue < int(m_ordre.size()) ? m_ordre[size_t(ligneVue)] : -1;
}

QString ModeleResultat::fichier(int ligneVue) const
{
    return m_resultat.fichiers.value(ligneSource(ligneVue));
}

QString ModeleResultat::texte(int ligneVue, int colonne) const
{
    const int ligne = ligneSource(ligneVue);
    if (ligne < 0)
        return {};
    // at() does not tolerate a bad index: colonne must exist in that row.
    const QVariant &v = m_resultat.table.lignes[ligne].at(colonne);
    // An empty cell in an amount column holds no Double and takes the general path instead of
    // being shown as an amount.
    if (estMonnaie(colonne) && v.typeId() == QMetaType::Double)
        return montants::texteMonnaie(v.toDouble());
    return TableTypee::texteCellule(v);
}

QVariant ModeleResultat::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return texte(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int((aDroite(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Bands follow the view row, so they stay regular after a sort. With a length of 3, rows 0
        // to 2 take m_c1, 3 to 5 m_c2, 6 to 8 m_c1 again. A length of 0 means no bands, and also
        // avoids the division by zero.
        if (m_longueur > 0)
            return (index.row() / m_longueur) % 2 == 0 ? m_c1 : m_c2;
        return {};
    default:
        return {};
    }
}

QVariant ModeleResultat::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return m_resultat.table.entetes.value(section);
        if (role == Qt::TextAlignmentRole)
            return int((aDroite(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Each sort starts again from the source order, so equal rows do not depend on earlier sorts, and
// a column out of range, such as -1, simply restores that order.
void ModeleResultat::sort(int colonne, Qt::SortOrder ordre)
{
    const QList<QList<QVariant>> &lignes = m_resultat.table.lignes;
    const int n = int(lignes.size());
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The old mapping is needed below to find which source row each persistent index pointed to.
    const std::vector<int> avant = m_ordre;
    std::iota(m_ordre.begin(), m_ordre.end(), 0);
    if (colonne >= 0 && colonne < columnCount()) {
        // Amounts and dates as numbers; texts by their collation keys, worked out once.
        std::vector<double> nombres;
        std::vector<QCollatorSortKey> textes;
        // A single text cell makes the whole column compare as text, since one column needs one
        // kind of key.
        const bool texte = std::any_of(lignes.begin(), lignes.end(),
                                       [colonne](const QList<QVariant> &l) { return l.at(colonne).typeId() == QMetaType::QString; });
        if (texte) {
            QCollator collateur(Formats::courant().locale());
            // Digits compare by value: "F2" comes before "F10".
            collateur.setNumericMode(true);
            collateur.setCaseSensitivity(Qt::CaseInsensitive);
            textes.reserve(size_t(n));
            for (const QList<QVariant> &l : lignes)
                textes.push_back(collateur.sortKey(l.at(colonne).toString()));
        } else {
            nombres.reserve(size_t(n));
            for (const QList<QVariant> &l : lignes) {
                const QVariant &v = l.at(colonne);
                nombres.push_back(v.typeId() == QMetaType::QDate ? double(v.toDate().toJulianDay())
                                  : v.isValid()                  ? v.toDouble()
                                                                 : vide);
            }
        }
        // a and b are source rows, and the keys were filled in source order, so they index them
        // directly.
        const auto inferieur = [&](int a, int b) {
            return texte ? textes[size_t(a)].compare(textes[size_t(b)]) < 0 : nombres[size_t(a)] < nombres[size_t(b)];
        };
        // Descending order swaps the arguments rather than negating the result: a negated "less"
        // would be true for equal rows, which stable_sort does not allow. Equal rows thus keep
        // their source order in both directions.
        if (ordre == Qt::AscendingOrder)
            std::stable_sort(m_ordre.begin(), m_ordre.end(), inferieur);
        else
            std::stable_sort(m_ordre.begin(), m_ordre.end(), [&](int a, int b) { return inferieur(b, a); });
    }
    // The selection and the current cell follow their rows.
    std::vector<int> place(static_cast<size_t>(n));
    // Inverse of m_ordre, from source row to view row: an order of {2, 0, 1} gives places {1, 2,
    // 0}.
    for (int vue = 0; vue < n; ++vue)
        place[size_t(m_ordre[size_t(vue)])] = vue;
    const QModelIndexList anciens = persistentIndexList();
    QModelIndexList nouveaux;
    nouveaux.reserve(anciens.size());
    // Old view row to source row through avant, then to the new view row through place.
    for (const QModelIndex &i : anciens)
        nouveaux << index(place[size_t(avant[size_t(i.row())])], i.column());
    changePersistentIndexList(anciens, nouveaux);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The cells keep their types, so the copy can still be written as numbers and dates. Columns come
// out in the order of colonnes, and each must exist in the rows.
TableTypee ModeleResultat::tableAffichee(const QList<int> &colonnes) const
{
    TableTypee t;
    for (int c : colonnes) {
        t.entetes << m_resultat.table.entetes.value(c);
        t.largeurs << m_resultat.table.largeurs.value(c);
    }
    t.lignes.reserve(rowCount());
    for (int ligne : m_ordre) {
        QList<QVariant> cellules;
        cellules.reserve(colonnes.size());
        for (int c : colonnes)
            cellules << m_resultat.table.lignes[ligne].at(c);
        t.lignes << cellules;
    }
    return t;
}

// Unlike tableAffichee, this gives the texts as data() shows them, amounts in their money format
// included.
TableSnapshot ModeleResultat::textesAffiches(const QList<int> &colonnes) const
{
    TableSnapshot t;
    for (int c : colonnes)
        t.entetes << m_resultat.table.entetes.value(c);
    t.lignes.reserve(rowCount());
    for (int vue = 0; vue < rowCount(); ++vue) {
        QStringList cellules;
        cellules.reserve(colonnes.size());
        for (int c : colonnes)
            cellules << texte(vue, c);
        t.lignes << cellules;
    }
    return t;
}
