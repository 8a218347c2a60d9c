/*
 * Holds the lines of a document as a table model and keeps the computed cells of each line in step
 * with the typed ones. A typed entry goes from setData to saisit, which reads it with
 * lectureSaisie, recomputes a copy of the line with recalculeLigne and stores it through
 * changeLigne. Whole blocks come in through remplace, insereLignes or remplaceTextes instead,
 * without that recomputation. The situation flag decides whether progress is computed and which
 * amount sommeHT adds up. The table keeps at least one line, and lignesModifiees tells the owner
 * when to compute its totals again.
 */
#include "GrilleDocument.h"

#include "core/Montants.h"
#include "core/Utilitaires.h"

#include <QRegularExpression>
#include <cmath>

// "12,5" gives 12.5, and ".5" or "1e3" are accepted, but "1 200" is refused because of the inner
// blank. Since a blank text gives 0, a caller that must tell blank from zero has to test the text
// itself.
std::optional<double> lectureSaisie(const QString &texte)
{
    QString t = texte.trimmed();
    if (t.isEmpty())
        return 0.0;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression nombre(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!nombre.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A text that fits the pattern can still fail here, for example "1e999", which is too large
    // for a double.
    return ok ? std::optional<double>(v) : std::nullopt;
}

namespace {
QString pourcent(std::optional<int> v)
{
    return v ? QString::number(*v) + QLatin1Char('%') : QString();
}

QString monnaie(std::optional<double> v)
{
    return v ? montants::texteMonnaie(*v) : QString();
}
} // namespace

GrilleDocument::GrilleDocument(QObject *parent)
    : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("GridDoc"));
    m_lignes.push_back(ligneVide());
}

void GrilleDocument::setSituation(bool situation)
{
    if (situation == m_situation)
        return;
    // A full reset makes the views ask again for flags as well as cells, since the progress column
    // is editable only in this mode. The lines themselves are neither converted nor recomputed.
    beginResetModel();
    m_situation = situation;
    endResetModel();
}

void GrilleDocument::setTitreLibelle(const QString &titre)
{
    m_titreLibelle = titre.trimmed().isEmpty() ? QStringLiteral("Libellé") : titre;
    emit headerDataChanged(Qt::Horizontal, ColLibelle, ColLibelle);
}

LigneDocument GrilleDocument::ligneVide() const
{
    LigneDocument l;
    // Setting barre is what makes the progress cells visible, so a new line of a progress invoice
    // shows 0% rather than blanks.
    if (m_situation) {
        l.avance = 0;
        l.avanceDebut = 0;
        l.barre = 0;
    }
    return l;
}

int GrilleDocument::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_lignes.size());
}

int GrilleDocument::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NbColonnes;
}

QStringList GrilleDocument::entetes() const
{
    // The order must follow the Colonne enum, because headerData picks a heading by column number
    // and ImportTableur takes the first five as its import targets.
    return {m_titreLibelle, QStringLiteral("Quantité"), QStringLiteral("Unité"), QStringLiteral("Prix"), QStringLiteral("Total"),
            QStringLiteral("%"), QStringLiteral("T.Situation"), QStringLiteral("Avancement"), QStringLiteral("%S<")};
}

QString GrilleDocument::texteCellule(const LigneDocument &l, int colonne) const
{
    switch (colonne) {
    case ColLibelle: return l.libelle;
    case ColQuantite: return l.quantite ? util::texteGeneral(*l.quantite) : QString();
    case ColUnite: return l.unite;
    case ColPrix: return monnaie(l.prix);
    case ColTotal: return monnaie(l.total);
    // The test is on barre and not on avance, because recalculeLigne keeps the progress of a line
    // worth nothing while hiding it.
    case ColAvance: return l.barre ? pourcent(l.avance) : QString();
    case ColSituation: return monnaie(l.montantSituation);
    case ColBarre: return l.barre ? QString::number(*l.barre) : QString();
    case ColAvanceDebut: return l.barre ? pourcent(l.avanceDebut) : QString();
    }
    return {};
}

QVariant GrilleDocument::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LigneDocument &l = m_lignes[size_t(index.row())];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (c == ColBarre)
            return l.barre ? QVariant(*l.barre) : QVariant();
        return texteCellule(l, c);
    case Qt::EditRole:
        // The editor starts from the bare number: "50%" as displayed would be refused by
        // lectureSaisie when the user leaves the cell unchanged.
        switch (c) {
        case ColPrix: return l.prix ? util::texteGeneral(*l.prix) : QString();
        case ColAvance: return l.avance ? QString::number(*l.avance) : QString();
        case ColBarre: return l.barre ? QVariant(*l.barre) : QVariant();
        default: return texteCellule(l, c);
        }
    case Qt::TextAlignmentRole:
        if (c == ColLibelle || c == ColUnite)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (c == ColBarre)
            return QVariant(Qt::AlignCenter);
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags GrilleDocument::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int c = index.column();
    // The total, the billed amount, the bar and the earlier progress are left out because they are
    // not typed; saisit refuses those columns as well.
    const bool saisissable = c == ColLibelle || c == ColQuantite || c == ColUnite || c == ColPrix || (m_situation && c == ColAvance);
    if (m_editable && saisissable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant GrilleDocument::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NbColonnes)
        return entetes().at(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool GrilleDocument::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return saisit(index.row(), index.column(), value.toString());
}

// With quantity 10, unit price 100, progress 50 and 20 already billed, the total is 1000 and this
// invoice bills (50 - 20) * 1000 / 100 = 300.
void GrilleDocument::recalculeLigne(LigneDocument &l) const
{
    // A missing quantity or price counts as 0, so on an ordinary document the total becomes 0 and
    // not blank. The total is set from here on, which the dereferences below rely on.
    l.total = montants::arrondi(l.quantite.value_or(0) * l.prix.value_or(0));
    if (!m_situation)
        return;
    if (*l.total != 0) {
        const int avance = l.avance.value_or(0);
        const int debut = l.avanceDebut.value_or(0);
        // Missing progress is stored as an explicit 0, since the bar set below makes these cells
        // visible.
        l.avance = avance;
        l.avanceDebut = debut;
        l.barre = avance;
        // The share is taken from the rounded total, so it agrees with the total shown on the
        // line.
        l.montantSituation = montants::arrondi((avance - debut) * *l.total / 100.0);
    } else {
        // A line worth nothing shows no progress at all; the progress already billed is
        // kept behind the blank cells so that a price typed again finds it.
        l.total.reset();
        l.montantSituation.reset();
        l.barre.reset();
    }
}

bool GrilleDocument::saisit(int row, int colonne, const QString &texte)
{
    if (row < 0 || row >= rowCount())
        return false;
    // The work is done on a copy, so a refusal at any point leaves the stored line untouched.
    LigneDocument l = m_lignes[size_t(row)];
    switch (colonne) {
    case ColLibelle:
        l.libelle = texte;
        break;
    case ColUnite:
        l.unite = texte;
        break;
    case ColQuantite:
    case ColPrix: {
        const std::optional<double> v = lectureSaisie(texte);
        if (!v) {
            emit saisieRefusee({}, entetes().at(colonne) + QStringLiteral(" : saisissez un nombre, par exemple ")
                                       + util::texteGeneral(colonne == ColQuantite ? 12.5 : 18.5));
            return false;
        }
        (colonne == ColQuantite ? l.quantite : l.prix) = texte.trimmed().isEmpty() ? std::nullopt : v;
        recalculeLigne(l);
        break;
    }
    case ColAvance: {
        if (!m_situation)
            return false;
        const std::optional<double> v = lectureSaisie(texte);
        const int debut = l.avanceDebut.value_or(0);
        // "50" and "50,0" pass, "50,5" does not. A blank reads as 0 and so passes the bounds below
        // only when nothing has been billed yet.
        if (!v || *v != std::floor(*v)) {
            emit saisieRefusee({}, QStringLiteral("Avancement : saisissez un pourcentage entier, par exemple 50"));
            return false;
        }
        // Both bounds are included: with 30 already billed, 30 to 100 is accepted and 29 is
        // refused. Checking the range first also keeps the conversion to int below within its
        // limits.
        if (*v < debut || *v > 100) {
            emit saisieRefusee(QStringLiteral("impossible l'avancement doit être supérieur %1 % et inférieur ou égale à 100.").arg(debut), {});
            return false;
        }
        l.avance = int(*v);
        l.avanceDebut = debut;
        recalculeLigne(l);
        break;
    }
    default:
        return false;
    }
    changeLigne(row, l);
    // The label and the unit do not enter any sum, so changing them does not call for new totals.
    if (colonne != ColLibelle && colonne != ColUnite)
        emit lignesModifiees();
    return true;
}

// The row must exist. Nothing is recomputed and lignesModifiees is not emitted, so a caller that
// changes numbers calls recalculeLigne first and sees to the totals afterwards.
void GrilleDocument::changeLigne(int row, const LigneDocument &ligne)
{
    m_lignes[size_t(row)] = ligne;
    emit dataChanged(index(row, 0), index(row, NbColonnes - 1));
}

void GrilleDocument::remplace(std::vector<LigneDocument> lignes)
{
    beginResetModel();
    m_lignes = std::move(lignes);
    // The blank line is added inside the reset, so that views do not see an empty table.
    if (m_lignes.empty())
        m_lignes.push_back(ligneVide());
    endResetModel();
}

void GrilleDocument::vide()
{
    remplace({});
}

bool GrilleDocument::insertRows(int row, int count, const QModelIndex &parent)
{
    // A row equal to rowCount() appends. The new lines are worth nothing, so the totals need no
    // signal.
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    beginInsertRows({}, row, row + count - 1);
    m_lignes.insert(m_lignes.begin() + row, size_t(count), ligneVide());
    endInsertRows();
    return true;
}

void GrilleDocument::insereLignes(int row, std::vector<LigneDocument> lignes)
{
    // An empty list has to stop here, because beginInsertRows needs a last row that is not before
    // the first. The lines may carry amounts, yet lignesModifiees is left to the caller.
    if (lignes.empty() || row < 0 || row > rowCount())
        return;
    beginInsertRows({}, row, row + int(lignes.size()) - 1);
    m_lignes.insert(m_lignes.begin() + row, std::make_move_iterator(lignes.begin()), std::make_move_iterator(lignes.end()));
    endInsertRows();
}

void GrilleDocument::recalculeApresImport()
{
    for (LigneDocument &l : m_lignes) {
        if (l.quantite.value_or(0) != 0) {
            recalculeLigne(l);
        } else {
            l.quantite.reset();
            l.prix.reset();
            l.total.reset();
            // On a progress invoice the total of 0 makes recalculeLigne clear the bar and the
            // billed amount. On other documents the call is skipped, as it would put 0 in the
            // total just blanked.
            if (m_situation)
                recalculeLigne(l);
        }
    }
    emit dataChanged(index(0, 0), index(rowCount() - 1, NbColonnes - 1));
    emit lignesModifiees();
}

bool GrilleDocument::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    // This removal must be closed before insertRows opens its own change below, since the begin
    // and end calls of two changes may not overlap.
    beginRemoveRows({}, row, row + count - 1);
    m_lignes.erase(m_lignes.begin() + row, m_lignes.begin() + row + count);
    endRemoveRows();
    // There is always at least one line.
    if (m_lignes.empty())
        insertRows(0, 1);
    emit lignesModifiees();
    return true;
}

bool GrilleDocument::moveRows(const QModelIndex &sourceParent, int sourceRow, int count, const QModelIndex &destinationParent, int destinationChild)
{
    // destinationChild is the row to insert before, counted while the block is still in place. A
    // destination inside the block or just after it would move nothing and is refused, as
    // beginMoveRows requires.
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 || sourceRow + count > rowCount()
        || destinationChild < 0 || destinationChild > rowCount()
        || (destinationChild >= sourceRow && destinationChild <= sourceRow + count))
        return false;
    if (!beginMoveRows({}, sourceRow, sourceRow + count - 1, {}, destinationChild))
        return false;
    std::vector<LigneDocument> bloc(m_lignes.begin() + sourceRow, m_lignes.begin() + sourceRow + count);
    m_lignes.erase(m_lignes.begin() + sourceRow, m_lignes.begin() + sourceRow + count);
    // Erasing the block shifts the later rows up: moving rows 1 and 2 before row 5 inserts them at
    // 5 - 2 = 3. A move upwards needs no correction.
    const int cible = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    m_lignes.insert(m_lignes.begin() + cible, bloc.begin(), bloc.end());
    endMoveRows();
    return true;
}

double GrilleDocument::sommeHT() const
{
    double somme = 0;
    for (const LigneDocument &l : m_lignes)
        somme += (m_situation ? l.montantSituation : l.total).value_or(0);
    // The last rounding removes the small binary errors that adding amounts in cents leaves
    // behind.
    return montants::arrondi(somme);
}

void GrilleDocument::remplaceTextes(const QList<QStringList> &lignes)
{
    std::vector<LigneDocument> v;
    v.reserve(size_t(lignes.size()));
    for (const QStringList &cellules : lignes) {
        const auto nombre = [&](int c) -> std::optional<double> {
            // value(c) gives an empty text for a column the row does not have, so short rows read
            // as blank cells.
            const QString t = cellules.value(c).trimmed();
            return t.isEmpty() ? std::nullopt : std::optional<double>(util::lectureSouple(t));
        };
        const auto entier = [&](int c) -> std::optional<int> {
            const auto n = nombre(c);
            return n ? std::optional<int>(int(std::lround(*n))) : std::nullopt;
        };
        LigneDocument l;
        l.libelle = cellules.value(ColLibelle);
        l.quantite = nombre(ColQuantite);
        l.unite = cellules.value(ColUnite);
        l.prix = nombre(ColPrix);
        l.total = nombre(ColTotal);
        if (m_situation) {
            l.montantSituation = nombre(ColSituation);
            l.barre = entier(ColBarre);
            // Progress is read back only with a bar, just as texteCellule writes it only with one.
            // Amounts are taken from the texts and not recomputed.
            if (l.barre) {
                l.avance = entier(ColAvance).value_or(0);
                l.avanceDebut = entier(ColAvanceDebut).value_or(0);
            }
        }
        v.push_back(l);
    }
    remplace(std::move(v));
    emit lignesModifiees();
}

// Cells follow the Colonne order that remplaceTextes reads by, but the heading row must be dropped
// before the rows are given back to it.
QList<QStringList> GrilleDocument::textes() const
{
    QList<QStringList> t;
    t << entetes();
    for (const LigneDocument &l : m_lignes) {
        QStringList r;
        for (int c = 0; c < NbColonnes; ++c)
            r << texteCellule(l, c);
        t << r;
    }
    return t;
}
