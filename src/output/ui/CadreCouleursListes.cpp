/*
 * Lets the user pick two list colours and a band height, and previews them on an eight-row sample
 * table. The widgets themselves hold the values: montre fills them, the getters read them back,
 * and majExemple repaints the sample from them after a change.
 */
#include "CadreCouleursListes.h"

#include "ControlesReglages.h"
#include "PastilleCouleur.h"
#include "output/PageSink.h"
#include "output/ReglesConfiguration.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace {
constexpr int LignesExemple = 8;
}

CadreCouleursListes::CadreCouleursListes(QWidget *parent)
    : QGroupBox(QStringLiteral("Couleur des listes"), parent)
{
    setObjectName(QStringLiteral("GroupeCouleursListes"));
    setAccessibleName(title());
    m_exemple = new QTableWidget(LignesExemple, 1, this);
    m_exemple->setObjectName(QStringLiteral("GridConfig"));
    m_exemple->setAccessibleName(QStringLiteral("Exemple de liste"));
    m_exemple->horizontalHeader()->hide();
    m_exemple->verticalHeader()->hide();
    m_exemple->horizontalHeader()->setStretchLastSection(true);
    // The row height must be set before the table height below, which is computed from it: a
    // 16-pixel font gives rows of 20 and a table of 164.
    m_exemple->verticalHeader()->setDefaultSectionSize(m_exemple->fontMetrics().height() + 4);
    m_exemple->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_exemple->setSelectionMode(QAbstractItemView::NoSelection);
    m_exemple->setFocusPolicy(Qt::NoFocus);
    m_exemple->setShowGrid(false);
    m_exemple->setFixedHeight(LignesExemple * m_exemple->verticalHeader()->defaultSectionSize() + 4);
    // Each row needs its item, because majExemple uses them without a null check.
    for (int i = 0; i < LignesExemple; ++i)
        m_exemple->setItem(i, 0, new QTableWidgetItem(QStringLiteral("Ligne %1").arg(i + 1)));

    m_couleur1 = new PastilleCouleur(QStringLiteral("btn_Color1"), QString(), this);
    m_couleur2 = new PastilleCouleur(QStringLiteral("btn_Color2"), QString(), this);
    m_interligne = new QSpinBox(this);
    m_interligne->setObjectName(QStringLiteral("udInterligne"));
    m_interligne->setRange(0, 20);
    m_interligne->setToolTip(QStringLiteral("Nombre de lignes de chaque bande de couleur (0 : pas de bandes)"));

    auto *g = new QGridLayout(this);
    g->addWidget(m_exemple, 0, 0, 4, 1);
    g->addWidget(controles::etiquette(this, QStringLiteral("Couleur &primaire"), m_couleur1), 0, 1);
    g->addWidget(m_couleur1, 0, 2);
    g->addWidget(controles::etiquette(this, QStringLiteral("Couleur &secondaire"), m_couleur2), 1, 1);
    g->addWidget(m_couleur2, 1, 2);
    g->addWidget(controles::etiquette(this, QStringLiteral("&Interlignage"), m_interligne), 2, 1);
    g->addWidget(m_interligne, 2, 2);
    g->setRowStretch(3, 1);
    g->setColumnStretch(0, 1);

    // Connected last, once the sample rows exist, so no signal can reach majExemple too early. The
    // sample gets its first colours from montre.
    connect(m_couleur1, &PastilleCouleur::couleurChoisie, this, &CadreCouleursListes::couleurChoisie);
    connect(m_couleur2, &PastilleCouleur::couleurChoisie, this, &CadreCouleursListes::couleurChoisie);
    connect(m_interligne, &QSpinBox::valueChanged, this, &CadreCouleursListes::majExemple);
}

// A negative spacing becomes 0, and the spin box caps it at 20, so interligne() may differ from
// the value given here.
void CadreCouleursListes::montre(int couleur1, int couleur2, int interligne)
{
    m_couleur1->setCouleur(couleur1);
    m_couleur2->setCouleur(couleur2);
    m_interligne->setValue(std::max(0, interligne));
    // The spin box signals only a real change of value, so this call is needed when just the
    // colours differ.
    majExemple();
}

int CadreCouleursListes::couleur1() const
{
    return m_couleur1->couleur();
}

int CadreCouleursListes::couleur2() const
{
    return m_couleur2->couleur();
}

int CadreCouleursListes::interligne() const
{
    return m_interligne->value();
}

void CadreCouleursListes::couleurChoisie()
{
    // Choosing a colour may also adjust the spacing. If it does, the sample is repainted by the
    // signal as well; if not, the call below is the one that shows the new colour.
    m_interligne->setValue(configuration::interligneApresCouleur(m_interligne->value()));
    majExemple();
}

void CadreCouleursListes::majExemple()
{
    for (int i = 0; i < LignesExemple; ++i) {
        // No value means the row belongs to no band, and the empty brush gives it back the table's
        // default background, clearing a colour left by an earlier setting. Band 0 takes the
        // primary colour and any other the secondary.
        const std::optional<int> b = configuration::bande(i, m_interligne->value());
        QTableWidgetItem *item = m_exemple->item(i, 0);
        if (b)
            item->setBackground(couleurDepuisBgr(*b == 0 ? couleur1() : couleur2()));
        else
            item->setBackground(QBrush());
    }
}
