#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class IniFile;

// Window placement kept in section "WindowPositions" of Settings.ini: for each window, the
// keys are its component name followed by State, Left, Top, Width and Height. The arithmetic
// lives here, apart from any window, so that it can be checked without a screen;
// core/ui/Placement applies it to a widget.
namespace placement {

inline const QString section = QStringLiteral("WindowPositions");

// What a window tells about itself when its placement is saved.
struct EtatFenetre
{
    bool maximisee = false;
    QPoint origineClient;  // screen position of the client-area origin
    QSize taille;
};

// What is stored for a window, with the defaults of one never saved.
struct Memorise
{
    bool maximisee = false;
    int left = 80;
    int top = 140;
    int width = 140;
    int height = 140;
};

// A maximised window writes State = 1 alone, so its last normal placement stays stored.
// Otherwise State = 0, Left and Top (15 when below 1: a window pushed off the edge comes
// back where it can be grabbed) and, with the size, Width and Height.
void ecrit(IniFile &ini, const QString &prefixe, const EtatFenetre &etat, bool avecTaille);
Memorise lit(const IniFile &ini, const QString &prefixe);

// Left and Top brought back onto a screen of that size: beyond it, 50 pixels short of its edge.
QPoint positionSurEcran(const Memorise &m, QSize ecran);

// Places a window so that its client origin lands on `voulue`. `deplace` moves the window's
// outer origin and answers where its client origin then is. The frame offset of the window's
// border style is learned the first time it differs; a window never starts above the screen.
// Returns the outer origin finally given.
QPoint place(QPoint voulue, QPoint &decalageCadre, const std::function<QPoint(QPoint origine)> &deplace);

// The fallback when no placement can be computed: on the main window, 40 pixels left of centre.
QPoint centreSur(const QRect &principale, QSize taille);

} // namespace placement
