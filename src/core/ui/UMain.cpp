#include "UMain.h"

#include "Placement.h"
#include "core/UDmFonction.h"

#include <QCloseEvent>
#include <QLabel>

TFormMainORV::TFormMainORV(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMainORV"));
    setWindowTitle(QStringLiteral("Ordival"));
    auto *vide = new QLabel(this);
    vide->setAlignment(Qt::AlignCenter);
    setCentralWidget(vide);
    // Never saved, the placement restores at 140 x 140: the minimum keeps the window usable.
    setMinimumSize(900, 560);
}

TFormMainORV::~TFormMainORV()
{
    sauvePlacement(this, true);
}

void TFormMainORV::showEvent(QShowEvent *event)
{
    // The show event comes before the window reaches the screen: placing it here does not flicker.
    if (!m_placementRestaure) {
        m_placementRestaure = true;
        restaurePlacement(this, true);
    }
    QMainWindow::showEvent(event);
}

void TFormMainORV::closeEvent(QCloseEvent *event)
{
    // The settings go back to the file at every quit request.
    if (TDMFonction::existe())
        TDMFonction::instance().sauveReglages();
    QMainWindow::closeEvent(event);
}

void TFormMainORV::viensDevant()
{
    // Back to the state it had before it was minimised, maximised or not.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}
