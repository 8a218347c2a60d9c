/*
 * Runs a rebuild of the dossier index behind a modal progress window, on the interface thread.
 * BT_ValiderClick starts the run and stays inside execute until it ends, while the progression
 * callback leads to avance, which updates the bar and lets pending events through. Those events
 * could start a second run or close the window under the first one, so m_enCours guards the start,
 * reject and closeEvent. The outcome is kept in m_bilan: a success closes the window, a failure
 * leaves it open for another try.
 */
#include "UReindexer.h"

#include "browse/IndexDossiers.h"
#include "core/Messagerie.h"
#include "core/ui/Icones.h"
#include "core/ui/Placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// The index is held by reference, so it must outlive the window.
TFormReindexer::TFormReindexer(IndexDossiers &index, QWidget *parent)
    : QDialog(parent)
    , m_index(index)
    , m_etat(new QLabel(this))
    , m_barre(new QProgressBar(this))
    , m_valider(new QPushButton(icones::icone(QStringLiteral("mise-a-jour")), QStringLiteral("&Reindexer"), this))
    , m_sortir(new QPushButton(icones::icone(QStringLiteral("fermer")), QStringLiteral("&Sortir"), this))
{
    setObjectName(QStringLiteral("FormReindexer"));
    setWindowTitle(QStringLiteral("Réindexation"));
    setMinimumWidth(460);

    auto *texte = new QLabel(QStringLiteral(
        "Ordival n'est pas à l'abri d'un disfonctionnement de votre réseau (local ou distant) voir d'un plantage système.\n\n"
        "Si des devis ou des factures n'apparaissent plus dans la liste des dossiers, lancez une réindexation : "
        "la liste est reconstruite à partir des fichiers des dossiers. Le contenu des dossiers n'est pas modifié."), this);
    texte->setObjectName(QStringLiteral("LbExplication"));
    texte->setWordWrap(true);
    auto *attention = new QLabel(QStringLiteral("ATTENTION, TOUT LES AUTRES POSTES DE TRAVAIL DOIVENT QUITTER ORDIVAL PENDANT CETTE OPERATION."), this);
    attention->setObjectName(QStringLiteral("LbAttention"));
    attention->setWordWrap(true);
    attention->setStyleSheet(QStringLiteral("color: #C0392B; font-weight: bold;"));

    m_barre->setObjectName(QStringLiteral("PrgBar"));
    m_barre->setAccessibleName(QStringLiteral("Avancement de la réindexation"));
    m_barre->setValue(0);
    m_etat->setObjectName(QStringLiteral("LbEtat"));

    m_valider->setObjectName(QStringLiteral("BT_Valider"));
    m_valider->setAccessibleName(QStringLiteral("Reindexer"));
    m_valider->setDefault(true);
    m_sortir->setObjectName(QStringLiteral("BtAnnuler"));
    m_sortir->setAccessibleName(QStringLiteral("Sortir"));
    m_sortir->setAutoDefault(false);
    connect(m_valider, &QPushButton::clicked, this, &TFormReindexer::BT_ValiderClick);
    connect(m_sortir, &QPushButton::clicked, this, &TFormReindexer::reject);

    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(m_valider);
    bas->addWidget(m_sortir);
    auto *v = new QVBoxLayout(this);
    v->addWidget(texte);
    v->addSpacing(4);
    v->addWidget(attention);
    v->addSpacing(8);
    v->addWidget(m_barre);
    v->addWidget(m_etat);
    v->addStretch();
    v->addLayout(bas);
}

// The window lives on the stack and exec blocks until it is closed, which keeps the index
// reference valid. The dialog's result is dropped, so the caller is not told whether a run took
// place.
void TFormReindexer::lance(IndexDossiers &index, QWidget *parent)
{
    TFormReindexer fenetre(index, parent);
    fenetre.exec();
}

void TFormReindexer::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(500, 280));
    QDialog::showEvent(event);
}

void TFormReindexer::done(int resultat)
{
    // Saved before QDialog::done hides the window; accept and reject both pass through here.
    sauvePlacement(this, true);
    QDialog::done(resultat);
}

// Escape and the Sortir button arrive here. During a run the request is dropped, not remembered:
// the user has to ask again afterwards.
void TFormReindexer::reject()
{
    // The run ends before the window does: the index is written once, at its end.
    if (!m_enCours)
        QDialog::reject();
}

// The close button of the title bar comes in as an event, which has to be ignored explicitly for
// the window to stay open.
void TFormReindexer::closeEvent(QCloseEvent *event)
{
    if (m_enCours) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormReindexer::montreEtat(const QString &texte)
{
    // Text and accessible name are set together so that a screen reader gets the same progress as
    // the eye.
    m_etat->setText(texte);
    m_etat->setAccessibleName(texte);
}

void TFormReindexer::avance(int fait, int total)
{
    // With minimum and maximum both 0, a QProgressBar shows an endless busy animation; a maximum
    // of at least 1 avoids that for an empty folder.
    m_barre->setMaximum(std::max(total, 1));
    m_barre->setValue(fait);
    montreEtat(QStringLiteral("Dossier %1 sur %2").arg(fait).arg(total));
    // With the default settings, 10 files get 50 ms each, 100 files get 2000 / 100 = 20 ms, and
    // 3000 files get 0 by integer division, so no pause. Testing total first avoids dividing by
    // zero.
    const int pause = total > 0 ? std::min(pauseMs, pausesMaxMs / total) : 0;
    if (pause > 0) {
        // A local event loop, unlike a sleep, keeps the window painting and answering while it
        // waits.
        QEventLoop attente;
        QTimer::singleShot(pause, &attente, &QEventLoop::quit);
        attente.exec();
        return;
    }
    // Without pauses, the window is repainted and answers a few times a second.
    if (m_horloge.elapsed() - m_derniereMaj >= 40 || fait == total) {
        // Calls less than 40 ms after the last update skip this block: after one at 100 ms, a call
        // at 130 is skipped and one at 145 passes. The last file always gets through, so the full
        // bar is painted.
        m_derniereMaj = m_horloge.elapsed();
        QCoreApplication::processEvents();
    }
}

void TFormReindexer::BT_ValiderClick()
{
    if (m_enCours)
        return;
    // Must be set before execute, because events handled in avance can call back into this window.
    m_enCours = true;
    // Cleared first, so that bilan() does not show the figures of an earlier run while this one
    // works or after it fails.
    m_bilan.reset();
    m_valider->setEnabled(false);
    m_sortir->setEnabled(false);
    m_barre->setValue(0);
    m_horloge.start();
    // Reset along with the clock: a time left from an earlier run, say 5000, would make the
    // difference negative and hold back the repaints.
    m_derniereMaj = 0;
    ReindexationDossiers reindexation(m_index);
    reindexation.progression = [this](int fait, int total) { avance(fait, total); };
    reindexation.message = [](const QString &texte, bool erreur) {
        if (erreur)
            Messagerie::courante().erreur(texte);
        else
            Messagerie::courante().information(texte);
    };
    QString erreur;
    m_bilan = reindexation.execute(&erreur);
    // Released before the messages and accept below, so that the window can be used and closed
    // again after a failure.
    m_enCours = false;
    m_valider->setEnabled(true);
    m_sortir->setEnabled(true);
    if (!m_bilan) {
        Messagerie::courante().erreur(erreur);
        return;
    }
    montreEtat(m_bilan->dossiers == 1 ? QStringLiteral("1 dossier indexé") : QStringLiteral("%1 dossiers indexés").arg(m_bilan->dossiers));
    accept();
}
