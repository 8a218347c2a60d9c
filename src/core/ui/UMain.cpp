#include "UMain.h"

#include <QLabel>

TFormMainORV::TFormMainORV(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMainORV"));
    setWindowTitle(QStringLiteral("Ordival"));
    auto *vide = new QLabel(this);
    vide->setAlignment(Qt::AlignCenter);
    setCentralWidget(vide);
    resize(1100, 700);
}

void TFormMainORV::viensDevant()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}
