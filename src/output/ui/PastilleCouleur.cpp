/*
 * Keeps a colour as a number, paints it inside a tool button and lets a click change it. choisit()
 * asks the shared chooser, stores the answer through setCouleur() and then signals it;
 * setCouleur() alone emits nothing, so filling a window with settings does not look like a user's
 * choice.
 */
#include "PastilleCouleur.h"

#include "output/PageSink.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

PastilleCouleur::PastilleCouleur(const QString &nomObjet, const QString &nomAccessible, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(nomObjet);
    setAccessibleName(nomAccessible);
    setToolTip(QStringLiteral("Cliquez pour choisir la couleur"));
    setFixedSize(44, 24);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::clicked, this, &PastilleCouleur::choisit);
}

PastilleCouleur::Choisisseur &PastilleCouleur::choisisseur()
{
    // One chooser for all the swatches, built on the first call and returned by reference:
    // assigning to the result replaces it everywhere.
    static Choisisseur c = [](const QColor &initiale, QWidget *parent) -> std::optional<QColor> {
        const QColor choisie = QColorDialog::getColor(initiale, parent, QStringLiteral("Choisir la couleur"));
        // QColorDialog reports a cancel as an invalid colour.
        if (!choisie.isValid())
            return std::nullopt;
        return choisie;
    };
    return c;
}

void PastilleCouleur::setCouleur(int bgr)
{
    m_bgr = bgr;
    // Gives the colour as text to screen readers: 0x000000FF is described as "#ff0000".
    setAccessibleDescription(couleurAffichee().name());
    update();
}

QColor PastilleCouleur::couleurAffichee() const
{
    return couleurDepuisBgr(m_bgr);
}

void PastilleCouleur::choisit()
{
    const std::optional<QColor> c = choisisseur()(couleurAffichee(), this);
    if (!c)
        return;
    setCouleur(bgrDepuisCouleur(*c));
    emit couleurChoisie(m_bgr);
}

void PastilleCouleur::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    p.drawComplexControl(QStyle::CC_ToolButton, option);
    // The 44 by 24 button leaves 34 by 14 for the colour, with its frame still visible around it.
    const QRect r = rect().adjusted(5, 5, -5, -5);
    p.fillRect(r, couleurAffichee());
    p.setPen(palette().color(QPalette::WindowText));
    // drawRect() draws one pixel further right and down than the rectangle, hence the -1.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
