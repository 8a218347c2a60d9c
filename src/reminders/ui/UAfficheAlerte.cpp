/*
 * Shows one due reminder as a modal note and turns the button pressed into the answer of the due
 * check. presente drives the whole sequence: it brings the main window up, fills the labels, sends
 * the desktop notification, starts the beeps, then blocks in exec. Each button ends exec through
 * done with its VerificationAlertes value, which presente returns after withdrawing the
 * notification. The same dialog can be shown again, since remplit replaces the labels and
 * showEvent centres it anew.
 */
#include "UAfficheAlerte.h"

#include "core/Formats.h"
#include "core/Messagerie.h"
#include "core/ui/Icones.h"
#include "reminders/ClassAlerte.h"
#include "reminders/NotificationsBureau.h"
#include "reminders/VerificationAlertes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The time between the three beeps of a reminder with sound.
constexpr int kIntervalleBips = 500;
} // namespace

TFormAfficheAlerte::TFormAfficheAlerte(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_texte(new QLabel(this))
    , m_dateHeure(new QLabel(this))
    , m_supprimer(new QPushButton(icones::icone(QStringLiteral("supprimer")), QStringLiteral("&Supprimer cette alerte"), this))
    , m_rappel(new QPushButton(icones::icone(QStringLiteral("postit")), QStringLiteral("Me le &rappeler plus tard"), this))
    , m_notifications(new NotificationsBureau(this))
{
    setObjectName(QStringLiteral("TheWinAfficheAlerte"));
    setWindowTitle(QStringLiteral("Post-It"));
    setModal(true);

    // A yellow note, whatever the theme: its own colours for the paper and the ink.
    auto *note = new QFrame(this);
    note->setObjectName(QStringLiteral("PanelNote"));
    note->setStyleSheet(QStringLiteral("#PanelNote { background: #FFF1A8; border: 1px solid #C9A227; border-radius: 4px; }"
                                       "#PanelNote QLabel { color: #222; background: transparent; }"));
    m_texte->setObjectName(QStringLiteral("lbTexteAlerte"));
    m_texte->setWordWrap(true);
    // Plain text, so that a motif containing markup characters is shown exactly as typed.
    m_texte->setTextFormat(Qt::PlainText);
    m_texte->setAlignment(Qt::AlignCenter);
    m_texte->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont grand = m_texte->font();
    // Scaled from the widget's own font, so the motif follows the user's text size: 10 points
    // become 13.5.
    grand.setPointSizeF(grand.pointSizeF() * 1.35);
    grand.setBold(true);
    m_texte->setFont(grand);
    m_texte->setMinimumHeight(70);
    m_dateHeure->setObjectName(QStringLiteral("lbDateHeure"));
    m_dateHeure->setAlignment(Qt::AlignCenter);
    auto *v = new QVBoxLayout(note);
    v->setContentsMargins(16, 14, 16, 12);
    v->addWidget(m_texte, 1);
    v->addWidget(m_dateHeure);

    m_supprimer->setObjectName(QStringLiteral("btnOk"));
    m_supprimer->setAccessibleName(QStringLiteral("Supprimer cette alerte"));
    m_rappel->setObjectName(QStringLiteral("btnRappel"));
    m_rappel->setAccessibleName(QStringLiteral("Me le rappeler plus tard"));
    m_rappel->setDefault(true);
    m_rappel->setAutoDefault(true);
    // Without this, the delete button would become the default as soon as it had the focus, and
    // Enter would delete the reminder.
    m_supprimer->setAutoDefault(false);
    // done closes the dialog and makes exec return this value. Escape gives 0 instead, which the
    // due check takes as no decision, so the reminder stays due.
    connect(m_supprimer, &QPushButton::clicked, this, [this] { done(VerificationAlertes::Supprimer); });
    connect(m_rappel, &QPushButton::clicked, this, [this] { done(VerificationAlertes::RappelerPlusTard); });

    auto *boutons = new QHBoxLayout;
    boutons->addWidget(m_supprimer);
    boutons->addStretch();
    boutons->addWidget(m_rappel);
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(12, 12, 12, 12);
    principal->setSpacing(12);
    principal->addWidget(note, 1);
    principal->addLayout(boutons);
    setTabOrder(m_rappel, m_supprimer);
    resize(460, 230);
}

void TFormAfficheAlerte::remplit(const T_TABLE_ALERTE &alerte)
{
    m_texte->setText(alerte.motif);
    m_texte->setAccessibleName(alerte.motif);
    m_dateHeure->setText(QStringLiteral("Le : ") + Formats::courant().texteDateHeure(alerte.dateHeure));
    m_dateHeure->setAccessibleName(m_dateHeure->text());
}

void TFormAfficheAlerte::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, for instance on restoring; the note then
    // keeps its place and focus.
    if (!event->spontaneous()) {
        const QScreen *ecran = screen() ? screen() : QGuiApplication::primaryScreen();
        if (ecran)
            move(ecran->availableGeometry().center() - rect().center());
        m_rappel->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

// The timers fire at 0, 500 and 1000 ms from the event loop, so presente can call this before exec
// without delaying the window.
void TFormAfficheAlerte::sonne()
{
    // Three beeps, half a second apart, while the reminder shows.
    for (int i = 0; i < 3; ++i)
        QTimer::singleShot(i * kIntervalleBips, this, [] { Messagerie::courante().bip(); });
}

int TFormAfficheAlerte::presente(const T_TABLE_ALERTE &alerte, QWidget *principale)
{
    // Read before activateWindow below, which would make the answer true in any case.
    const bool principaleActive = principale && principale->isActiveWindow();
    if (principale) {
        // Clears the minimised flag alone, so a window that was maximised comes back maximised.
        if (principale->isMinimized())
            principale->setWindowState(principale->windowState() & ~Qt::WindowMinimized);
        principale->raise();
        principale->activateWindow();
    }
    // Has to come before the notification, whose body reuses the text of m_dateHeure.
    remplit(alerte);
    m_notifications->montre(alerte.code, QStringLiteral("Post-It Ordival"),
                            alerte.motif + QLatin1Char('\n') + m_dateHeure->text());
    if (alerte.bip)
        sonne();
    const int reponse = exec();
    // The reminder has been answered here. If the server has not given its identifier yet, the
    // withdrawal waits for it.
    m_notifications->retire(alerte.code);
    // Back where it was, unless the user was working in it.
    if (principale && !principaleActive)
        principale->lower();
    return reponse;
}
