#include "Demarrage.h"

#include "UMain.h"
#include "USplash.h"
#include "core/UDmFonction.h"

#include <QCoreApplication>
#include <QTimer>

Demarrage::Demarrage(const TDMFonction &fonction, int pauseMs, QObject *parent)
    : QObject(parent)
{
    m_splash = new TFormSplash(fonction.VersionProgramme);
    m_splash->show();
    m_splash->repaint();
    QCoreApplication::processEvents();

    m_principale = std::make_unique<TFormMainORV>();
    QTimer::singleShot(pauseMs, this, &Demarrage::termine);
}

Demarrage::~Demarrage() = default;

void Demarrage::termine()
{
    // A click may already have closed the splash window and asked for its deletion: asking
    // again is harmless, it is deleted once.
    if (m_splash) {
        m_splash->hide();
        m_splash->deleteLater();
    }
    m_principale->show();
    emit pret();
}
