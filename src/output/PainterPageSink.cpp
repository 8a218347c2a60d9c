/*
 * Turns centimetre-based drawing calls into QPainter calls at the resolution of the painter's
 * device. Shapes go through prepareTrait and texts through prepareTexte, because the painter has a
 * single pen that both uses share. The current position is kept here in device units and links
 * moveTo to the lineTo calls that follow.
 */
#include "PainterPageSink.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>

// The painter must already be active, since its device is read here. At 1200 dpi one centimetre is
// about 472.4 device units.
PainterPageSink::PainterPageSink(QPainter &painter)
    : m_painter(painter)
    , m_pointsParCmX(painter.device()->logicalDpiX() / 2.54)
    , m_pointsParCmY(painter.device()->logicalDpiY() / 2.54)
{
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterPageSink::newPage()
{
    // The painter only knows a generic paint device, so the cast finds out whether it has sheets
    // to advance.
    if (auto *pages = dynamic_cast<QPagedPaintDevice *>(m_painter.device()))
        pages->newPage();
    ++m_page;
}

void PainterPageSink::prepareTrait()
{
    // Pen width is a physical size: the same on paper at any resolution.
    const double largeurPoints = penWidth() * UnitePlumeCm * m_pointsParCmX;
    // At 1200 dpi a pen unit is 4 device units, so a frame of width 4 is drawn 16 units thick.
    m_painter.setPen(QPen(penColor(), largeurPoints, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    m_painter.setBrush(Qt::NoBrush);
}

void PainterPageSink::prepareTexte()
{
    m_painter.setFont(resolvedFont());
    m_painter.setPen(font().color);
}

void PainterPageSink::rectangle(double x1, double y1, double x2, double y2)
{
    prepareTrait();
    // Normalizing lets the caller give the two corners in any order.
    m_painter.drawRect(QRectF(point(x1, y1), point(x2, y2)).normalized());
}

void PainterPageSink::roundedRectangle(double x1, double y1, double x2, double y2)
{
    prepareTrait();
    // The corner size is the ellipse's diameter, so the radius is half of it.
    const double rx = CoinArrondiCm / 2 * m_pointsParCmX;
    const double ry = CoinArrondiCm / 2 * m_pointsParCmY;
    // AbsoluteSize makes the radii device units; otherwise they would be read as percentages of
    // the rectangle's sides.
    m_painter.drawRoundedRect(QRectF(point(x1, y1), point(x2, y2)).normalized(), rx, ry, Qt::AbsoluteSize);
}

void PainterPageSink::moveTo(double x, double y)
{
    m_position = point(x, y);
}

void PainterPageSink::lineTo(double x, double y)
{
    prepareTrait();
    const QPointF fin = point(x, y);
    m_painter.drawLine(m_position, fin);
    // The end becomes the next start, so successive lineTo calls draw a connected path.
    m_position = fin;
}

double PainterPageSink::largeur(const QString &text) const
{
    // Measured for the device drawn on, so that right edges and centres fall where asked.
    return QFontMetricsF(resolvedFont(), m_painter.device()).horizontalAdvance(text);
}

void PainterPageSink::texte(double x, double y, const QString &text, double decalage)
{
    if (text.isEmpty())
        return;
    prepareTexte();
    // The offset is subtracted after the conversion because largeur already measures in device
    // units.
    m_painter.drawText(point(x, y) - QPointF(decalage, 0), text);
}

void PainterPageSink::textLeft(double x, double y, const QString &text)
{
    texte(x, y, text, 0);
}

void PainterPageSink::textRight(double x, double y, const QString &text)
{
    texte(x, y, text, largeur(text));
}

void PainterPageSink::textCentered(double x, double y, const QString &text)
{
    texte(x, y, text, largeur(text) / 2);
}

void PainterPageSink::drawTextBox(double x1, double y, double, const QString &, const QStringList &lines,
                                  double lineSpacing)
{
    // Blank lines draw nothing but still take their place: from y = 5 with a spacing of 0.5, the
    // third line stands at 6.
    for (int i = 0; i < lines.size(); ++i)
        texte(x1, y + i * lineSpacing, lines.at(i), 0);
}

void PainterPageSink::picture(double x1, double y1, double x2, double y2, const QImage &image)
{
    if (image.isNull())
        return;
    m_painter.drawImage(QRectF(point(x1, y1), point(x2, y2)).normalized(), image);
}
