#include "BarreRechercheLignes.h"

#include "core/Messagerie.h"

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
    connect(m_surbrillance, &QCheckBox::toggled, this, [this] { cherche(true); });
}

void BarreRechercheLignes::efface()
{
    m_recherche->clear();
    m_grille->viewport()->update();
}

void BarreRechercheLignes::cherche(bool suivant)
{
    const QString texte = m_recherche->text();
    if (texte.isEmpty())
        return;
    const Qt::CaseSensitivity casse = m_casse->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QAbstractItemModel &g = *m_grille->model();
    const int colonnes = g.columnCount();
    const int nbCellules = g.rowCount() * colonnes;
    const auto cellule = [&](int i) { return g.index(i / colonnes, i % colonnes); };
    const auto trouvee = [&](const QModelIndex &c) {
        return !m_grille->isColumnHidden(c.column()) && c.data().toString().contains(texte, casse);
    };
    if (m_surbrillance->isChecked()) {
        QItemSelection selection;
        for (int i = 0; i < nbCellules; ++i)
            if (trouvee(cellule(i)))
                selection.select(cellule(i), cellule(i));
        m_grille->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    const QModelIndex courant = m_grille->currentIndex();
    const int depart = courant.isValid() ? courant.row() * colonnes + courant.column() : -1;
    for (int pas = 1; pas <= nbCellules; ++pas) {
        const QModelIndex c = cellule(((depart + (suivant ? pas : -pas)) % nbCellules + nbCellules) % nbCellules);
        if (trouvee(c)) {
            m_grille->selectionModel()->setCurrentIndex(c, m_surbrillance->isChecked() ? QItemSelectionModel::NoUpdate
                                                                                         : QItemSelectionModel::ClearAndSelect);
            m_grille->scrollTo(c);
            return;
        }
    }
    Messagerie::courante().bip();
}
