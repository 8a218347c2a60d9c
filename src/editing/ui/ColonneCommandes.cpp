/*
 * Lays out equal-sized buttons by hand, without a Qt layout, from the height the column is given.
 * Each resize recomputes how many rows fit and how many columns follow from that; a changed column
 * count alters the fixed width, which the parent layout then takes into account. The first
 * button's size stands for all of them.
 */
#include "ColonneCommandes.h"

#include <QResizeEvent>

ColonneCommandes::ColonneCommandes(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void ColonneCommandes::ajoute(QWidget *bouton)
{
    bouton->setParent(this);
    m_boutons.append(bouton);
    setFixedWidth(minimumSizeHint().width());
}

void ColonneCommandes::ajouteEnBas(QWidget *bouton)
{
    bouton->setParent(this);
    m_bas = bouton;
    updateGeometry();
}

QSize ColonneCommandes::case_() const
{
    const QWidget *b = m_boutons.isEmpty() ? m_bas : m_boutons.first();
    return b ? b->size() : QSize();
}

QSize ColonneCommandes::sizeHint() const
{
    const int n = int(m_boutons.size()) + (m_bas ? 1 : 0);
    return {m_colonnes * (case_().width() + espace) - espace, n * (case_().height() + espace) - espace};
}

// The height is that of one button, so a parent layout may squeeze the column; the width follows
// the current column count.
QSize ColonneCommandes::minimumSizeHint() const
{
    return {m_colonnes * (case_().width() + espace) - espace, case_().height()};
}

void ColonneCommandes::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ColonneCommandes::place()
{
    const QSize c = case_();
    if (c.isEmpty())
        return;
    QList<QWidget *> tous = m_boutons;
    if (m_bas)
        tous.append(m_bas);
    // The added gap makes up for the last button having none below it: with 30-pixel buttons, a
    // height of 94 gives 96 / 32 = 3 rows. Seven buttons then need (7 + 3 - 1) / 3 = 3 columns.
    const int lignes = std::max(1, (height() + espace) / (c.height() + espace));
    const int colonnes = int((tous.size() + lignes - 1) / lignes);
    for (qsizetype i = 0; i < tous.size(); ++i)
        tous[i]->move(int(i / lignes) * (c.width() + espace), int(i % lignes) * (c.height() + espace));
    // Everything in one column: the last button goes to the foot, below a gap.
    if (m_bas && colonnes == 1)
        m_bas->move(0, height() - c.height());
    if (colonnes != m_colonnes) {
        // Stored before the width changes: minimumSizeHint reads it, and the resize that follows
        // calls place again, which must find the count unchanged to stop.
        m_colonnes = colonnes;
        // Wider now (or narrower again): the editor gives the table the rest.
        setFixedWidth(minimumSizeHint().width());
        updateGeometry();
    }
}
