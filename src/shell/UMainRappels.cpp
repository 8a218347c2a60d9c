// The post-it reminders and the trace of produced documents, as the main window holds them:
// both lists loaded at start-up, the post-it windows created once, the due check run by the
// 30-second timer, and the "Post-It" and "Traces" commands.
#include "UMain.h"

#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "reminders/ClassAlerte.h"
#include "reminders/ClassCourrier.h"
#include "reminders/VerificationAlertes.h"
#include "reminders/ui/UAfficheAlerte.h"
#include "reminders/ui/UAlerte.h"
#include "reminders/ui/UCourrier.h"

#include <QTimer>

void TFormMainORV::creeRappels()
{
    const QString datas = TDMFonction::instance().CheminDatas;
    m_alertes = std::make_unique<TALERTE>();
    m_alertes->setFichier(datas + TALERTE::nomFichier());
    QString erreur;
    // Told once the window runs; the reminders of a file that cannot be read stay in it.
    if (!m_alertes->charge(&erreur))
        QTimer::singleShot(0, this, [erreur] { Messagerie::courante().erreur(erreur); });
    m_traces = std::make_unique<TCourrier>();
    m_traces->setFichier(datas + TCourrier::nomFichier());
    m_traces->charge();

    m_winAlerte = new TFormAlerte(*m_alertes, this);
    m_winAfficheAlerte = new TFormAfficheAlerte(this);
    m_verification = std::make_unique<VerificationAlertes>(*m_alertes);
    m_verification->montre = [this](const T_TABLE_ALERTE &alerte) { return m_winAfficheAlerte->presente(alerte, this); };
    m_verification->signaleErreur = [](const QString &message) { Messagerie::courante().erreur(message); };
    verifiePostIt = [this] { m_verification->verifie(); };
}

void TFormMainORV::btnPostItClick()
{
    m_winAlerte->exec();
}

void TFormMainORV::Bt_tracesClick()
{
    m_traces->setFichier(TDMFonction::instance().CheminDatas + TCourrier::nomFichier());
    QString erreur;
    if (!m_traces->charge(&erreur))
        Messagerie::courante().erreur(erreur);
    TFormCourrier fenetre(*m_traces, this);
    fenetre.exec();
}
