/*
 * Holds a table of texts for a view and sorts it by typed keys instead of by the texts shown. A
 * sort of the proxy hands pairs of source rows to the model, which builds the keys of that column
 * on the first request, caches them and compares them from then on. A new table empties the cache,
 * so keys and rows stay in step. The row bands are computed in the proxy from the row shown, and
 * the free functions at the end set up a grid and its column widths around the model it is given.
 */
#include "ModeleTableTexte.h"

#include "core/Utilitaires.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Lower than any number or date key, so cells without a key come first in ascending order.
constexpr double videEnTete = -std::numeric_limits<double>::infinity();

// ASCII digits only: QChar::isDigit also accepts digits of other scripts, for which subtracting
// '0' would give a wrong value.
bool chiffre(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Reads a run of digits at position i; the count of digits read.
int lisChiffres(const QString &t, qsizetype &i, qint64 &valeur)
{
    int n = 0;
    valeur = 0;
    // Leaves i on the first character that is not a digit, where the callers test for a separator.
    // On "07/03" from 0 the value is 7, i becomes 2 and the count is 2; the count is what tells
    // "07" from "7".
    while (i < t.size() && chiffre(t[i])) {
        valeur = valeur * 10 + (t[i].unicode() - '0');
        ++i;
        ++n;
    }
    return n;
}

} // namespace

ModeleTableTexte::ModeleTableTexte(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// The cache must be emptied before endResetModel: the reset can make an attached proxy sort again,
// and it would then compare new rows by old keys. References obtained from cles() are no longer
// valid after this call.
void ModeleTableTexte::setTable(const TableSnapshot &table)
{
    beginResetModel();
    m_table = table;
    m_cles.assign(size_t(m_table.entetes.size()), std::nullopt);
    endResetModel();
}

void ModeleTableTexte::setColonnesADroite(const QSet<int> &colonnes)
{
    m_aDroite = colonnes;
}

int ModeleTableTexte::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.lignes.size());
}

int ModeleTableTexte::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.entetes.size());
}

QVariant ModeleTableTexte::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // value() and not []: a row shorter than the header gives an empty text instead of an
        // index out of range.
        return m_table.lignes.value(index.row()).value(index.column());
    case Qt::TextAlignmentRole:
        return int((m_aDroite.contains(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeleTableTexte::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_table.entetes.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The whole trimmed text must be used up. "-12,5" reads 12, adds 5 * 0.1 and gives -12.5. One
// digit on either side of the separator is enough, so ",5" and "5," pass, while "-" and "1 234"
// give nullopt.
std::optional<double> ModeleTableTexte::cleNombre(const QString &texte)
{
    const QString t = texte.trimmed();
    qsizetype i = 0;
    const bool negatif = i < t.size() && t[i] == QLatin1Char('-');
    if (negatif)
        ++i;
    qint64 entier = 0;
    const int avant = lisChiffres(t, i, entier);
    double valeur = double(entier);
    int apres = 0;
    if (i < t.size() && (t[i] == QLatin1Char(',') || t[i] == QLatin1Char('.'))) {
        ++i;
        double echelle = 0.1;
        while (i < t.size() && chiffre(t[i])) {
            valeur += echelle * (t[i].unicode() - '0');
            echelle /= 10;
            ++i;
            ++apres;
        }
    }
    if (i != t.size() || avant + apres == 0)
        return std::nullopt;
    return negatif ? -valeur : valeur;
}

// The fields are packed as decimal digits, largest unit first, so comparing two keys compares the
// moments: "07/03/24 9:05" gives 20240307090500. A date without time counts as midnight. Fourteen
// digits stay below 2^53, so a double holds them exactly.
std::optional<double> ModeleTableTexte::cleDate(const QString &texte)
{
    // dd/mm/yy[yy] then, after one blank, hh:mm[:ss]; "-" or "." may stand for "/" and "-"
    // for ":", as in the names of dossier files.
    const QString t = texte.trimmed();
    qsizetype i = 0;
    qint64 jour = 0, mois = 0, an = 0, heure = 0, minute = 0, seconde = 0;
    const auto separateurDate = [&] {
        if (i < t.size() && (t[i] == QLatin1Char('/') || t[i] == QLatin1Char('-') || t[i] == QLatin1Char('.'))) {
            ++i;
            return true;
        }
        return false;
    };
    // Each call moves i, and || runs from left to right, so these tests must stay in the order of
    // the fields in the text.
    if (lisChiffres(t, i, jour) != 2 || !separateurDate() || lisChiffres(t, i, mois) != 2 || !separateurDate())
        return std::nullopt;
    const int chiffresAn = lisChiffres(t, i, an);
    if (chiffresAn != 2 && chiffresAn != 4)
        return std::nullopt;
    // The century turns at 80: 79 becomes 2079, 80 becomes 1980.
    if (chiffresAn == 2)
        an += an < 80 ? 2000 : 1900;
    if (i < t.size()) {
        if (t[i] != QLatin1Char(' '))
            return std::nullopt;
        ++i;
        const auto separateurHeure = [&] {
            if (i < t.size() && (t[i] == QLatin1Char(':') || t[i] == QLatin1Char('-'))) {
                ++i;
                return true;
            }
            return false;
        };
        if (lisChiffres(t, i, heure) < 1 || !separateurHeure() || lisChiffres(t, i, minute) != 2)
            return std::nullopt;
        if (i < t.size() && (!separateurHeure() || lisChiffres(t, i, seconde) != 2))
            return std::nullopt;
        if (i != t.size())
            return std::nullopt;
    }
    if (jour < 1 || jour > 31 || mois < 1 || mois > 12 || heure > 23 || minute > 59 || seconde > 59)
        return std::nullopt;
    return double(((((an * 100 + mois) * 100 + jour) * 100 + heure) * 100 + minute) * 100 + seconde);
}

QString ModeleTableTexte::cleTexte(const QString &texte)
{
    // "Éric" sorts with "eric": accents and case only decide between otherwise equal texts,
    // which the stable sort leaves in their order.
    return util::cleTri(texte);
}

// The column indexes the cache directly, so it must be one of the current header's columns.
const ModeleTableTexte::Cles &ModeleTableTexte::cles(int colonne) const
{
    std::optional<Cles> &cache = m_cles[size_t(colonne)];
    if (cache)
        return *cache;
    Cles c;
    const qsizetype n = m_table.lignes.size();
    // The kind of the column: the first that every non-empty cell has.
    bool nombres = true, dates = true, plein = false;
    // Both kinds stay possible until a filled cell refuses them, and blank cells are skipped:
    // "12", "", "3,5" make a number column, and one "n/a" among them turns the whole column into
    // text.
    for (qsizetype i = 0; i < n && (nombres || dates); ++i) {
        const QString &v = m_table.lignes[i].value(colonne);
        if (v.trimmed().isEmpty())
            continue;
        plein = true;
        nombres = nombres && cleNombre(v).has_value();
        dates = dates && cleDate(v).has_value();
    }
    // A column of blanks leaves both flags true; plein keeps it from passing for numbers.
    c.genre = !plein ? Genre::Texte : nombres ? Genre::Nombre : dates ? Genre::Date : Genre::Texte;
    if (c.genre == Genre::Texte) {
        c.textes.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            c.textes.append(cleTexte(m_table.lignes[i].value(colonne)));
    } else {
        c.nombres.reserve(size_t(n));
        for (qsizetype i = 0; i < n; ++i) {
            const QString &v = m_table.lignes[i].value(colonne);
            const std::optional<double> k = c.genre == Genre::Nombre ? cleNombre(v) : cleDate(v);
            c.nombres.push_back(k.value_or(videEnTete));
        }
    }
    cache = std::move(c);
    return *cache;
}

ModeleTableTexte::Genre ModeleTableTexte::genre(int colonne) const
{
    return cles(colonne).genre;
}

// Here a and b are rows of the table, not rows shown. Equal keys answer false both ways, as a
// strict ordering requires.
bool ModeleTableTexte::avant(int colonne, int a, int b) const
{
    const Cles &c = cles(colonne);
    if (c.genre == Genre::Texte)
        return c.textes[a] < c.textes[b];
    return c.nombres[size_t(a)] < c.nombres[size_t(b)];
}

ProxyTriTexte::ProxyTriTexte(ModeleTableTexte *source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    setSourceModel(source);
    setDynamicSortFilter(true);
}

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ProxyTriTexte::couleurReglage(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void ProxyTriTexte::setBandes(const QColor &c1, const QColor &c2, int longueur)
{
    m_c1 = c1;
    m_c2 = c2;
    m_longueur = longueur;
    // An empty view has no valid corner indexes to announce.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void ProxyTriTexte::setBandesReglages(int color1, int color2, int interligne)
{
    setBandes(couleurReglage(color1), couleurReglage(color2), interligne);
}

QVariant ProxyTriTexte::data(const QModelIndex &index, int role) const
{
    // The row is the one shown, so the bands stay in place when the sort changes. With a length of
    // 3, rows 0 to 2 take m_c1 and rows 3 to 5 m_c2; the test on the length also prevents a
    // division by zero.
    if (role == Qt::BackgroundRole && m_longueur > 0 && index.isValid())
        return (index.row() / m_longueur) % 2 == 0 ? m_c1 : m_c2;
    return QSortFilterProxyModel::data(index, role);
}

// The proxy passes indexes of the source model here, so their rows go to avant() unmapped.
bool ProxyTriTexte::lessThan(const QModelIndex &gauche, const QModelIndex &droite) const
{
    return m_source->avant(gauche.column(), gauche.row(), droite.row());
}

int ProxyTriTexte::ligneSource(int ligneVue) const
{
    const QModelIndex i = mapToSource(index(ligneVue, 0));
    return i.isValid() ? i.row() : -1;
}

int ProxyTriTexte::ligneVue(int ligneSource) const
{
    const QModelIndex i = mapFromSource(m_source->index(ligneSource, 0));
    return i.isValid() ? i.row() : -1;
}

// Rows are copied whole from the source, including columns the grid hides.
QList<QStringList> ProxyTriTexte::lignesDansLOrdre() const
{
    QList<QStringList> lignes;
    const int n = rowCount();
    lignes.reserve(n);
    for (int r = 0; r < n; ++r)
        lignes.append(m_source->table().lignes[ligneSource(r)]);
    return lignes;
}

// The grid must already have its model: the widths apply to existing columns, and ajusteLargeurs
// reads the headers and cells.
void prepareGrille(QTableView *grille, const QList<int> &largeurs, bool triable)
{
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setWordWrap(false);
    // Switching sorting on sorts at once by the header's current indicator, so a caller that wants
    // another start must set the indicator before.
    grille->setSortingEnabled(triable);
    grille->verticalHeader()->hide();
    // A fixed row height: ten thousand rows lay out at once.
    grille->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grille->verticalHeader()->setDefaultSectionSize(grille->fontMetrics().height() + 6);
    grille->horizontalHeader()->setFixedHeight(25);
    grille->horizontalHeader()->setHighlightSections(false);
    grille->horizontalHeader()->setStretchLastSection(true);
    grille->horizontalHeader()->setSortIndicatorShown(triable);
    for (int c = 0; c < largeurs.size(); ++c) {
        grille->setColumnHidden(c, largeurs[c] <= 0);
        if (largeurs[c] > 0)
            grille->setColumnWidth(c, largeurs[c]);
    }
    ajusteLargeurs(grille, largeurs);
}

void ajusteLargeurs(QTableView *grille, const QList<int> &largeurs)
{
    // A sample of rows is enough: the cells of a column share one form (dates, counts).
    constexpr int echantillon = 200;
    constexpr int marge = 14;
    const QAbstractItemModel *modele = grille->model();
    const int lignes = std::min(echantillon, modele->rowCount());
    const QFontMetrics cellules = grille->fontMetrics();
    const QFontMetrics entetes = grille->horizontalHeader()->fontMetrics();
    for (int c = 0; c < largeurs.size() && c < modele->columnCount(); ++c) {
        const int prevue = largeurs[c];
        if (prevue <= 0)
            continue;
        // With a planned width of 80, a header text of 50 and a widest cell of 100, the column
        // asks for max(50 + 28, 100 + 14) = 114 and gets it; a widest cell of 300 would be cut to
        // 160.
        int voulue = entetes.horizontalAdvance(modele->headerData(c, Qt::Horizontal).toString()) + 2 * marge;
        for (int l = 0; l < lignes; ++l)
            voulue = std::max(voulue, cellules.horizontalAdvance(modele->index(l, c).data().toString()) + marge);
        // Long titles and names stay within reach of the other columns.
        voulue = std::min(voulue, prevue * 2);
        if (voulue > grille->columnWidth(c))
            grille->setColumnWidth(c, voulue);
    }
}

QTableView *creeGrille(QWidget *parent, const QString &nom, const QString &nomAccessible, QAbstractItemModel *modele,
                       const QList<int> &largeurs, bool triable, QObject *filtre)
{
    auto *grille = new QTableView(parent);
    grille->setObjectName(nom);
    grille->setAccessibleName(nomAccessible);
    grille->setModel(modele);
    // Section -1 stands for no column, which leaves the rows unsorted until a header is clicked.
    if (triable)
        grille->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    prepareGrille(grille, largeurs, triable);
    // In a scroll area the mouse events go to the viewport, so a filter on the grid itself would
    // miss them.
    grille->viewport()->installEventFilter(filtre);
    return grille;
}
