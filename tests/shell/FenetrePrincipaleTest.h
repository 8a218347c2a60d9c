#pragma once
// What the main-window tests stand on: a private home whose data folder was installed as on a
// first start, the functions module, recorded messages, and the main window on the screen.
#include "core/MessagerieTest.h"
#include "TestEnv.h"

#include "core/UDmFonction.h"
#include "core/ui/Ruban.h"
#include "shell/UMain.h"

#include <QTest>
#include <memory>

class BaseFenetrePrincipale
{
protected:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;
    std::unique_ptr<MessagerieTest> m_messages;
    std::unique_ptr<TFormMainORV> m_fenetre;

    // The installed program in a fresh home, a VAT rate of 20 (no welcome), the window shown.
    void ouvreFenetre()
    {
        m_home = std::make_unique<TestHome>();
        TDMFonction::Options o;
        o.installation = true;
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        m_fonction = std::make_unique<TDMFonction>(o);
        m_fonction->reglages.Tva = 20;
        m_messages = std::make_unique<MessagerieTest>();
        m_fenetre = std::make_unique<TFormMainORV>();
        m_fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
    }
    void fermeFenetre()
    {
        m_fenetre.reset();
        m_messages.reset();
        m_fonction.reset();
        m_home.reset();
    }
    // Presses a command of the ribbon, which must be enabled.
    void clic(const char *commande)
    {
        BoutonRuban *b = m_fenetre->ruban()->bouton(QLatin1String(commande));
        QVERIFY2(b, commande);
        QVERIFY2(b->isEnabled(), commande);
        QTest::mouseClick(b, Qt::LeftButton);
    }
};
