/*
 * Shows a fixed-size start-up window whose picture is drawn entirely by the painter, with no image
 * file. The constructor places the link and version labels over the bottom band that paintEvent
 * draws, and both rely on hautBandeau to agree on its height. Each link carries its address in a
 * "url" property, which eventFilter reads when the mouse is released on it. That filter also
 * consumes the clicks on links, so mousePressEvent receives those made elsewhere and closes the
 * window.
 */
#include "USplash.h"

#include "core/SiteWeb.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QUrl>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// The bottom band that holds the version and the links.
constexpr int hautBandeau = 84;

// The size is in pixels rather than points, so the text keeps its proportion to a picture drawn at
// fixed pixel positions.
QFont police(const QFont &base, int pixels, bool gras = false)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(gras);
    return f;
}

void colore(QLabel *l, const QColor &c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
} // namespace

TFormSplash::TFormSplash(const QString &version, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_version(version)
{
    setObjectName(QStringLiteral("FormSplash"));
    // Closing deletes the object, so it has to be created with new, and a plain pointer kept to it
    // is invalid after the closing click.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(600, 400);
    setAccessibleName(QStringLiteral("Ordival"));
    // On a 1920 by 1080 screen at the origin the centres are (959, 539) and (299, 199), which puts
    // the corner at (660, 340). The size must be fixed before this, because rect() depends on it.
    // Without a primary screen the position is left to the system.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    auto *liens = new QVBoxLayout;
    liens->setSpacing(4);
    liens->addWidget(lienLabel(siteweb::contact(), QStringLiteral("LabelMail"), siteweb::mailContact()));
    liens->addWidget(lienLabel(siteweb::adresse(), QStringLiteral("LabelSite"), siteweb::adresse()));

    auto *versionLabel = new QLabel(QStringLiteral("Version %1").arg(version), this);
    versionLabel->setObjectName(QStringLiteral("LabelVersion"));
    versionLabel->setAccessibleName(versionLabel->text());
    versionLabel->setFont(police(font(), 14, true));
    colore(versionLabel, QColor(0xf2, 0xa9, 0x3b));

    auto *bas = new QHBoxLayout;
    bas->addLayout(liens);
    bas->addStretch();
    bas->addWidget(versionLabel, 0, Qt::AlignRight | Qt::AlignVCenter);

    // The two links, about 40 pixels high together, sit in the middle of the band.
    auto *v = new QVBoxLayout(this);
    // The bottom margin is (84 - 40) / 2 = 22 pixels, and the stretch added next pushes the row
    // down against it.
    v->setContentsMargins(36, 0, 36, (hautBandeau - 40) / 2);
    v->addStretch();
    v->addLayout(bas);
}

// The label belongs to the window, which deletes it. Text and address are separate because the
// mail link displays one string and opens another.
QLabel *TFormSplash::lienLabel(const QString &texte, const QString &objet, const QString &url)
{
    auto *l = new QLabel(texte, this);
    l->setObjectName(objet);
    l->setAccessibleName(texte);
    l->setCursor(Qt::PointingHandCursor);
    l->setFont(police(font(), 13));
    colore(l, Qt::white);
    l->setProperty("url", url);
    l->installEventFilter(this);
    return l;
}

// Returning true stops an event here, while passing it to the base class lets the label handle it
// as usual. Objects that are not labels are not treated at all.
bool TFormSplash::eventFilter(QObject *watched, QEvent *event)
{
    auto *l = qobject_cast<QLabel *>(watched);
    if (!l)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // The underline appears while the pointer is over the link. The event then continues to the
    // label, since only its look has changed.
    case QEvent::Enter:
    case QEvent::Leave: {
        QFont f = l->font();
        f.setUnderline(event->type() == QEvent::Enter);
        l->setFont(f);
        break;
    }
    case QEvent::MouseButtonPress:
        // Kept from the window, whose click closes it: a link opens, it does not close.
        return true;
    case QEvent::MouseButtonRelease:
        // The label keeps receiving the mouse until the button is released, so the position is
        // checked: pressing on a link and dragging away before releasing opens nothing.
        if (l->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            QDesktopServices::openUrl(QUrl(l->property("url").toString()));
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Later shapes cover earlier ones, so the gradient comes first and the band and edge last. The
// child labels are painted afterwards, on top of it all.
void TFormSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fond(0, 0, width(), height());
    fond.setColorAt(0, QColor(0x10, 0x34, 0x63));
    fond.setColorAt(1, QColor(0x1b, 0x6e, 0x86));
    p.fillRect(rect(), fond);

    // Soft rings behind the title.
    p.setBrush(Qt::NoBrush);
    // The radii are 120, 180 and 240 pixels and the opacity falls from 22 to 16 and 10 out of 255,
    // so the rings fade outwards. Their centre is near the top right corner and the window cuts
    // off the rest.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 22 - 6 * i), 26));
        p.drawEllipse(QPoint(560, 40), 120 + 60 * i, 120 + 60 * i);
    }

    // The product mark: a roof over a sheet of paper.
    const QPointF o(52, 92);
    QPainterPath toit;
    toit.moveTo(o + QPointF(0, 52));
    toit.lineTo(o + QPointF(54, 0));
    toit.lineTo(o + QPointF(108, 52));
    p.setPen(QPen(QColor(0xf2, 0xa9, 0x3b), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(toit);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The parts of the mark are placed relative to o, so changing o moves it whole. Here the
    // sheet's corner falls at (52 + 20, 92 + 42) = (72, 134).
    p.drawRoundedRect(QRectF(o + QPointF(20, 42), QSizeF(68, 84)), 7, 7);
    p.setPen(QPen(QColor(0x10, 0x34, 0x63), 4, Qt::SolidLine, Qt::RoundCap));
    // The lines are 16 pixels apart, and the third stops at 60 instead of 74, like the last line
    // of a paragraph.
    for (int i = 0; i < 3; ++i)
        p.drawLine(o + QPointF(34, 64 + 16 * i), o + QPointF(i == 2 ? 60 : 74, 64 + 16 * i));

    p.setPen(Qt::white);
    p.setFont(police(font(), 58, true));
    p.drawText(QRect(188, 84, 400, 76), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ordival"));
    p.fillRect(QRect(192, 166, 56, 4), QColor(0xf2, 0xa9, 0x3b));
    p.setPen(QColor(255, 255, 255, 225));
    p.setFont(police(font(), 18));
    p.drawText(QRect(192, 180, 380, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Devis, factures et situations"));
    p.setPen(QColor(255, 255, 255, 170));
    p.setFont(police(font(), 15));
    p.drawText(QRect(192, 208, 380, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("pour les entreprises du bâtiment"));

    // The band of the version and the links, and a fine edge around the window.
    p.fillRect(QRect(0, height() - hautBandeau, width(), hautBandeau), QColor(0, 0, 0, 70));
    p.fillRect(QRect(0, height() - hautBandeau, width(), 1), QColor(255, 255, 255, 40));
    p.setPen(QColor(255, 255, 255, 50));
    p.setBrush(Qt::NoBrush);
    // An outline one pixel wide is drawn one pixel beyond the rectangle's size, so without the -1
    // the right and bottom edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TFormSplash::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        close();
}
