/*
 * Ties a search field and its buttons to a grid, and lends the grid a delegate that marks the
 * matches. The widgets themselves hold the search state: the delegate asks the bar for it at each
 * cell it paints, so a change needs only a repaint. A search reads the same text and case, passes
 * them with the row texts of m_ligne to RechercheCellules, and moves the grid's current cell to
 * the position it gets back.
 */
#include "BarreRecherche.h"

#include "core/Messagerie.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {
// Paints the cells holding the searched text on a light yellow while "Surbrillance" is on.
class DelegueSurbrillance : public QStyledItemDelegate
{
public:
    DelegueSurbrillance(const BarreRecherche *barre, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_barre(barre)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class must go first: it fills option->text from the model, which the test below
        // reads, and sets the background that a match then replaces.
        QStyledItemDelegate::initStyleOption(option, index);
        // An empty search text is ruled out because contains() is true for an empty string, which
        // would colour the whole grid.
        if (m_barre->surbrillance() && !m_barre->texte().isEmpty() && option->text.contains(m_barre->texte(), m_barre->casse()))
            option->backgroundBrush = QColor(255, 236, 130);
    }

private:
    const BarreRecherche *m_barre;
};
} // namespace

BarreRecherche::BarreRecherche(QTableView *grille, QWidget *parent)
    : QWidget(parent)
    , m_grille(grille)
    , m_texte(new QLineEdit(this))
    , m_suivant(new QPushButton(QStringLiteral("Suivant"), this))
    , m_precedent(new QPushButton(QStringLiteral("Précédent"), this))
    , m_surbrillance(new QCheckBox(QStringLiteral("Surbrillance"), this))
    , m_casse(new QCheckBox(QStringLiteral("Maj/Min"), this))
{
    setObjectName(QStringLiteral("BarreRecherche"));
    m_texte->setObjectName(QStringLiteral("EdRecherche"));
    m_texte->setPlaceholderText(QStringLiteral("Rechercher"));
    m_texte->setAccessibleName(QStringLiteral("Rechercher"));
    m_texte->setClearButtonEnabled(true);
    m_suivant->setObjectName(QStringLiteral("BtSuivant"));
    m_suivant->setToolTip(QStringLiteral("Occurence suivante"));
    m_suivant->setAccessibleName(m_suivant->text());
    m_suivant->setAutoDefault(false);
    m_precedent->setObjectName(QStringLiteral("BtPrecedent"));
    m_precedent->setToolTip(QStringLiteral("Occurence précédente"));
    m_precedent->setAccessibleName(m_precedent->text());
    m_precedent->setAutoDefault(false);
    m_surbrillance->setObjectName(QStringLiteral("CbSurbrillance"));
    m_surbrillance->setAccessibleName(m_surbrillance->text());
    m_casse->setObjectName(QStringLiteral("CbMajMin"));
    m_casse->setAccessibleName(m_casse->text());

    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(m_texte, 1);
    h->addWidget(m_suivant);
    h->addWidget(m_precedent);
    h->addWidget(m_surbrillance);
    h->addWidget(m_casse);

    // The view does not own its delegate, so the grid is given as parent to delete it.
    grille->setItemDelegate(new DelegueSurbrillance(this, grille));
    // Default source of row texts. The list keeps hidden columns too, so that a position in it
    // equals the logical column number.
    m_ligne = [grille](int ligne) {
        const QAbstractItemModel *m = grille->model();
        QStringList textes;
        for (int c = 0; c < m->columnCount(); ++c)
            textes << m->index(ligne, c).data().toString();
        return textes;
    };
    // The cells are drawn on the viewport; updating the grid widget itself would not redraw them.
    const auto repeint = [grille] { grille->viewport()->update(); };
    connect(m_suivant, &QPushButton::clicked, this, [this] { cherche(true); });
    connect(m_precedent, &QPushButton::clicked, this, [this] { cherche(false); });
    connect(m_texte, &QLineEdit::returnPressed, this, [this] { cherche(true); });
    connect(m_texte, &QLineEdit::textChanged, this, repeint);
    connect(m_surbrillance, &QCheckBox::toggled, this, repeint);
    connect(m_casse, &QCheckBox::toggled, this, repeint);
}

Qt::CaseSensitivity BarreRecherche::casse() const
{
    return m_casse->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool BarreRecherche::surbrillance() const
{
    return m_surbrillance->isChecked();
}

QString BarreRecherche::texte() const
{
    return m_texte->text();
}

bool BarreRecherche::cherche(bool enAvant)
{
    if (!m_grille->isEnabled() || !m_grille->model())
        return false;
    const QHeaderView *entete = m_grille->horizontalHeader();
    QList<int> colonnes;
    // Walks the columns in the order seen on screen, since they may have been moved: logical
    // columns shown as 2, 0, 1 with 0 hidden give the list 2, 1.
    for (int v = 0; v < entete->count(); ++v) {
        const int c = entete->logicalIndex(v);
        if (!m_grille->isColumnHidden(c))
            colonnes << c;
    }
    // With no current cell the index is invalid, and row and column are both passed on as -1.
    const QModelIndex courant = m_grille->currentIndex();
    const RechercheCellules recherche(m_grille->model()->rowCount(), colonnes, m_ligne);
    const std::optional<RechercheCellules::Position> p =
        recherche.suivante({courant.row(), courant.column()}, texte(), casse(), enAvant);
    if (!p) {
        Messagerie::courante().bip();
        return false;
    }
    const QModelIndex trouve = m_grille->model()->index(p->ligne, p->colonne);
    // The selection model does not apply the view's selection behaviour by itself; without the
    // Rows flag a row-selecting grid would end up with a single cell selected.
    const auto selection = m_grille->selectionBehavior() == QAbstractItemView::SelectRows
                               ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                               : QItemSelectionModel::ClearAndSelect;
    m_grille->selectionModel()->setCurrentIndex(trouve, selection);
    m_grille->scrollTo(trouve);
    return true;
}
