/*
 * Draws a fixed 600 x 400 start-up window by hand: gradient, mark and titles come from
 * paintEvent(), while the version and two link labels are real child widgets laid out at the
 * bottom. The link labels share one event filter, the splash itself, and carry their target in a
 * dynamic property. Closing the window also destroys it.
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
#include <QVBoxLayout>

TFormSplash::TFormSplash(const QString &version, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_version(version)
{
    setObjectName(QStringLiteral("FormSplash"));
    // The object deletes itself once closed, so it must be created with new, and a pointer kept
    // elsewhere should be a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(600, 400);
    setAccessibleName(QStringLiteral("Ordival"));
    // rect() still starts at 0,0 here, so its centre is half the fixed size; the size has to be
    // set before this.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(40, 0, 40, 28);
    // The stretch pushes the labels down and leaves the upper part to the painted title.
    v->addStretch();
    auto *versionLabel = new QLabel(QStringLiteral("Version %1").arg(version), this);
    versionLabel->setObjectName(QStringLiteral("LabelVersion"));
    versionLabel->setAccessibleName(versionLabel->text());
    versionLabel->setStyleSheet(QStringLiteral("color: rgba(255,255,255,210); font-size: 13px;"));
    v->addWidget(versionLabel);
    v->addSpacing(8);
    v->addWidget(lienLabel(siteweb::contact(), QStringLiteral("LabelMail"), QStringLiteral("mailto:") + siteweb::contact()));
    v->addWidget(lienLabel(siteweb::adresse(), QStringLiteral("LabelSite"), siteweb::adresse()));
}

// The label is owned by the splash, and its url property is what eventFilter() reads back; the
// visible text can thus differ from the target, as it does for the "mailto:" link.
QLabel *TFormSplash::lienLabel(const QString &texte, const QString &objet, const QString &url)
{
    auto *l = new QLabel(texte, this);
    l->setObjectName(objet);
    l->setAccessibleName(texte);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color: white; font-size: 13px;"));
    l->setProperty("url", url);
    l->installEventFilter(this);
    return l;
}

bool TFormSplash::eventFilter(QObject *watched, QEvent *event)
{
    auto *l = qobject_cast<QLabel *>(watched);
    if (!l)
        return QWidget::eventFilter(watched, event);
    // Enter and Leave share a branch: the underline is on for the first and off for the second,
    // with the rest of the label's font kept. They then go on to the default handling.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        QFont f = l->font();
        f.setUnderline(event->type() == QEvent::Enter);
        l->setFont(f);
        break;
    }
    case QEvent::MouseButtonRelease:
        QDesktopServices::openUrl(QUrl(l->property("url").toString()));
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from the top left corner to the bottom right one.
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0x12, 0x3b, 0x6e));
    g.setColorAt(1, QColor(0x1f, 0x7a, 0x8c));
    p.fillRect(rect(), g);

    // A roof over a sheet of paper: the product mark.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 36));
    // Centre and radii, not a box: the disc spans x 280 to 660 and y -70 to 310, so it is cut by
    // the top and right edges. It comes first so that the title is painted over it.
    p.drawEllipse(QPoint(470, 120), 190, 190);
    QPainterPath toit;
    toit.moveTo(40, 130);
    toit.lineTo(90, 80);
    toit.lineTo(140, 130);
    p.setPen(QPen(QColor(0xf2, 0xa9, 0x3b), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without a brush only the two slopes are stroked; a brush would fill the open path as a
    // triangle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(toit);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(58, 118, 64, 78), 6, 6);
    p.setPen(QPen(QColor(0x12, 0x3b, 0x6e), 3));
    // Gives three lines of writing, at y 138, 152 and 166; the next would be 180, past the limit.
    for (int y = 138; y <= 178; y += 14)
        p.drawLine(70, y, 110, y);

    QFont titre = font();
    titre.setPointSize(40);
    titre.setBold(true);
    p.setFont(titre);
    p.setPen(Qt::white);
    p.drawText(QRect(165, 88, 420, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ordival"));
    // Starts again from the widget's font, so the subtitle does not inherit the title's bold.
    QFont sous = font();
    sous.setPointSize(14);
    p.setFont(sous);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QRect(168, 152, 420, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Devis, factures et situations de travaux"));
}

void TFormSplash::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        close();
}
