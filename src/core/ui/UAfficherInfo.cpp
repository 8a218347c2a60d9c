/*
 * Puts a message on screen for a caller that is about to block the event loop. montre() places and
 * shows the window, then pumps events for a bounded time until it is exposed and painted;
 * cacheApres() sleeps in the calling thread and hides it; affiche() chains the two. Colours are
 * read from themeCourant() at each paint.
 */
#include "UAfficherInfo.h"

#include "Themes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

TFormAfficherInfo::TFormAfficherInfo(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FormAfficherInfo"));
    setWindowTitle(QStringLiteral("Information"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(254, 45);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("LabelInfo"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont grand = m_label->font();
    grand.setPointSizeF(grand.pointSizeF() * 1.3);
    grand.setBold(true);
    m_label->setFont(grand);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(8, 4, 8, 4);
    colonne->addWidget(m_label);
}

void TFormAfficherInfo::montre(const QString &texte)
{
    m_label->setText(texte);
    m_label->setAccessibleName(texte);
    // The parent's screen is preferred, so the message appears where the user is working. With no
    // screen at all, the window keeps its position.
    QScreen *ecran = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (ecran) {
        QRect r = rect();
        r.moveCenter(ecran->geometry().center());
        move(r.topLeft());
    }
    show();
    raise();
    // The caller goes on with blocking work at once: let the window reach the screen and
    // paint it before returning.
    const QDeadlineTimer limite(250);
    // User input is held back, not lost: a click or key handled here could re-enter the caller's
    // code. Each later pass waits at most 20 ms, and the loop gives up after 250 ms if the window
    // is still not exposed.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    while (windowHandle() && !windowHandle()->isExposed() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
}

void TFormAfficherInfo::cacheApres(int pauseMs)
{
    // Zero or a negative pause hides the window at once.
    if (pauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(pauseMs));
    hide();
}

void TFormAfficherInfo::affiche(const QString &texte, int pauseMs)
{
    montre(texte);
    cacheApres(pauseMs);
}

void TFormAfficherInfo::paintEvent(QPaintEvent *)
{
    const Theme &th = themeCourant();
    QPainter p(this);
    p.fillRect(rect(), th.panneauHaut);
    p.setPen(th.bordure);
    // A one-pixel outline extends one pixel past the rectangle's width and height, so 254 x 45 is
    // drawn as 253 x 44 to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // A thin band of the accent colour on the left says "the program is busy with this".
    p.fillRect(QRect(1, 1, 4, height() - 2), th.palette.color(QPalette::Highlight));
}
