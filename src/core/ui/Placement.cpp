#include "Placement.h"

#include "core/PlacementFenetre.h"
#include "core/UDmFonction.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {
// The position a window got when it was centred on its opener.
const char *const proprieteCentree = "placementCentre";

// The six border styles of the frame offsets: none, single, sizeable, dialog, tool window,
// sizeable tool window.
int styleBordure(const QWidget *w)
{
    const Qt::WindowFlags f = w->windowFlags();
    const bool fixe = w->minimumSize() == w->maximumSize();
    if (f & Qt::FramelessWindowHint)
        return 0;
    switch (f & Qt::WindowType_Mask) {
    case Qt::Tool:
        return fixe ? 4 : 5;
    case Qt::Dialog:
        return 3;
    default:
        return fixe ? 1 : 2;
    }
}

QPoint origineClient(const QWidget *w)
{
    return w->isWindow() ? w->geometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
}

void centre(QWidget *w)
{
    QRect principale;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t != w && qobject_cast<QMainWindow *>(t)) {
            principale = t->frameGeometry();
            break;
        }
    if (principale.isNull())
        if (const QScreen *s = w->screen())
            principale = s->availableGeometry();
    w->move(placement::centreSur(principale, w->frameGeometry().size()));
}
} // namespace

void restaurePlacement(QWidget *fenetre, bool avecTaille)
{
    const QScreen *ecran = fenetre->screen();
    if (!TDMFonction::existe() || fenetre->objectName().isEmpty() || !ecran) {
        centre(fenetre);
        return;
    }
    TDMFonction &f = TDMFonction::instance();
    const placement::Memorise m = f.litPlacement(fenetre->objectName());
    // A window that the user never placed opens centred on the window that opened it.
    const QWidget *ouvrante = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
    const bool jamaisPlacee = f.litReglage(placement::section, fenetre->objectName() + QStringLiteral("Left")).isEmpty();
    if (ouvrante && ouvrante->isVisible() && jamaisPlacee) {
        if (avecTaille)
            fenetre->resize(m.width, m.height);
        const QRect cadre = ouvrante->frameGeometry();
        fenetre->move(cadre.center() - QRect(QPoint(), fenetre->frameGeometry().size()).center());
        fenetre->setProperty(proprieteCentree, fenetre->pos());
        return;
    }
    fenetre->setProperty(proprieteCentree, QVariant());
    const QPoint voulue = placement::positionSurEcran(m, ecran->geometry().size());
    placement::place(voulue, f.DecalagesCadre[styleBordure(fenetre)], [fenetre](QPoint origine) {
        fenetre->move(origine);
        return origineClient(fenetre);
    });
    if (avecTaille) {
        fenetre->resize(m.width, m.height);
        if (m.maximisee)
            fenetre->setWindowState(fenetre->windowState() | Qt::WindowMaximized);
    }
}

void gardeDansLEcran(QWidget *fenetre)
{
    const QScreen *ecran = fenetre->screen();
    if (!ecran)
        return;
    const QRect libre = ecran->availableGeometry();
    const QRect g = fenetre->frameGeometry();
    const bool centree = fenetre->property(proprieteCentree) == QVariant(fenetre->pos());
    fenetre->move(std::clamp(g.x(), libre.left(), std::max(libre.left(), libre.right() + 1 - g.width())),
                  std::clamp(g.y(), libre.top(), std::max(libre.top(), libre.bottom() + 1 - g.height())));
    // Still where the program put it: the user has not placed it.
    if (centree)
        fenetre->setProperty(proprieteCentree, fenetre->pos());
}

void sauvePlacement(const QWidget *fenetre, bool avecTaille)
{
    if (!TDMFonction::existe() || fenetre->objectName().isEmpty())
        return;
    // Left where it was centred: it stays unplaced, and centres again on its opener next time.
    if (!avecTaille && fenetre->property(proprieteCentree) == QVariant(fenetre->pos()))
        return;
    // The client size is kept rather than the outer one: window managers give the frame late,
    // and an outer size restored as a client size would grow the window at every start.
    const placement::EtatFenetre etat{fenetre->isMaximized(), origineClient(fenetre), fenetre->size()};
    TDMFonction::instance().sauvePlacement(fenetre->objectName(), etat, avecTaille);
}

void restaurePlacementInitial(QWidget *fenetre, QSize taille)
{
    const bool connue = TDMFonction::existe()
        && !TDMFonction::instance().litReglage(placement::section, fenetre->objectName() + QStringLiteral("Width")).isEmpty();
    if (!connue)
        fenetre->resize(taille);
    restaurePlacement(fenetre, connue);
    // The first time, the whole window on the screen: a wide one at the default place would
    // hide its last buttons past the right edge of a small screen.
    if (!connue)
        gardeDansLEcran(fenetre);
}
