/*
 * Turns the typed text and the two check boxes into a search request, and shows the result through
 * the table's selection model. The buttons, Return and the highlight box all end in cherche, which
 * rebuilds the request from the widgets on every call, so no search state is kept in between. The
 * matching itself is left to the rechercheLignes functions. The table needs its model before a
 * search runs.
 */
#include "BarreRechercheLignes.h"

#include "core/Messagerie.h"
#include "editing/RechercheLignes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

BarreRechercheLignes::BarreRechercheLignes(QTableView *grille, QWidget *parent)
    : QWidget(parent)
    , m_grille(grille)
{
    setObjectName(QStringLiteral("BarreRecherche"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    m_recherche = new QLineEdit(this);
    m_recherche->setObjectName(QStringLiteral("EdRecherche"));
    m_recherche->setPlaceholderText(QStringLiteral("Rechercher dans les lignes"));
    m_recherche->setAccessibleName(QStringLiteral("Rechercher dans les lignes"));
    m_recherche->setClearButtonEnabled(true);
    auto *suivant = new QPushButton(QStringLiteral("Suivant"), this);
    suivant->setObjectName(QStringLiteral("BtSuivant"));
    suivant->setToolTip(QStringLiteral("Occurence suivante"));
    auto *precedent = new QPushButton(QStringLiteral("Précédent"), this);
    precedent->setObjectName(QStringLiteral("BtPrecedent"));
    precedent->setToolTip(QStringLiteral("Occurence précédente"));
    m_surbrillance = new QCheckBox(QStringLiteral("Surbrillance"), this);
    m_surbrillance->setObjectName(QStringLiteral("CbSurbrillance"));
    m_casse = new QCheckBox(QStringLiteral("Maj/Min"), this);
    m_casse->setObjectName(QStringLiteral("CbMajMin"));
    h->addWidget(m_recherche, 1);
    h->addWidget(suivant);
    h->addWidget(precedent);
    h->addWidget(m_surbrillance);
    h->addWidget(m_casse);
    connect(suivant, &QPushButton::clicked, this, [this] { cherche(true); });
    connect(precedent, &QPushButton::clicked, this, [this] { cherche(false); });
    connect(m_recherche, &QLineEdit::returnPressed, this, [this] { cherche(true); });
    // Runs on unticking too: the search then ends with ClearAndSelect, which reduces the
    // highlighted cells to the one found.
    connect(m_surbrillance, &QCheckBox::toggled, this, [this] { cherche(true); });
}

void BarreRechercheLignes::efface()
{
    m_recherche->clear();
    m_grille->viewport()->update();
}

void BarreRechercheLignes::cherche(bool suivant)
{
    rechercheLignes::Recherche r{m_recherche->text(), m_casse->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive, {}};
    // An empty field stops here without a beep, and leaves the selection and the current cell as
    // they are.
    if (r.texte.isEmpty())
        return;
    for (int c = 0; c < m_grille->model()->columnCount(); ++c)
        if (!m_grille->isColumnHidden(c))
            r.colonnes << c;
    // The whole set goes to the selection model in one call; with no match the set is empty and
    // ClearAndSelect removes the old highlight before the beep.
    if (m_surbrillance->isChecked()) {
        QItemSelection selection;
        for (const QModelIndex &c : rechercheLignes::toutes(*m_grille->model(), r))
            selection.select(c, c);
        m_grille->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    const std::optional<QModelIndex> c = rechercheLignes::cellule(*m_grille->model(), r, m_grille->currentIndex(), suivant);
    if (!c) {
        Messagerie::courante().bip();
        return;
    }
    // With highlighting on, NoUpdate moves the current cell without touching the selection just
    // made; ClearAndSelect would leave one cell highlighted.
    m_grille->selectionModel()->setCurrentIndex(*c, m_surbrillance->isChecked() ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    m_grille->scrollTo(*c);
}
