/*
 * Keeps the font and pen in force for a page sink, and wraps and measures text with the resolved
 * form of that font. setFont refreshes both forms together, so measureTextBox counts the same
 * lines that textBox hands to the derived class's drawTextBox. The free functions convert stored
 * colours and load pictures.
 */
#include "PageSink.h"

#include "FontResolver.h"

#include <QImageReader>

QColor couleurDepuisBgr(int valeur)
{
    if (valeur < 0)
        return Qt::black;
    // Red is the low byte: 0x00FF8040 gives red 64, green 128, blue 255.
    return QColor(valeur & 0xFF, (valeur >> 8) & 0xFF, (valeur >> 16) & 0xFF);
}

int bgrDepuisCouleur(const QColor &couleur)
{
    // Alpha is dropped and black gives 0, so a stored -1 does not survive a round trip.
    return couleur.red() | (couleur.green() << 8) | (couleur.blue() << 16);
}

QImage chargeImage(const QString &chemin)
{
    // The name's extension is tried first (".jpg" as JPEG), then the content.
    QImageReader lecteur(chemin);
    lecteur.setAutoTransform(true);
    return lecteur.read();
}

// m_font is declared before m_resolved, so its defaults are already set when the resolver reads
// it.
PageSink::PageSink()
    : m_resolved(FontResolver::font(m_font))
{
}

void PageSink::setFont(const FontSpec &font)
{
    m_font = font;
    m_resolved = FontResolver::font(font);
}

void PageSink::setPen(const QColor &color, double width)
{
    m_penColor = color;
    m_penWidth = width;
}

void PageSink::line(double x1, double y1, double x2, double y2)
{
    moveTo(x1, y1);
    lineTo(x2, y2);
}

int PageSink::textBox(double x1, double y, double x2, const QString &text, double lineSpacing)
{
    const QStringList lignes = wrapText(x1, x2, text);
    // The spacing is settled here, so drawTextBox receives the font's own spacing rather than the
    // 0 that asks for it.
    if (!lignes.isEmpty())
        drawTextBox(x1, y, x2, text, lignes, lineSpacing > 0 ? lineSpacing : fontLineSpacing());
    return int(lignes.size());
}

int PageSink::measureTextBox(double x1, double x2, const QString &text) const
{
    return int(wrapText(x1, x2, text).size());
}

QStringList PageSink::wrapText(double x1, double x2, const QString &text) const
{
    return TextMeasure::wrap(m_resolved, x2 - x1, text);
}

double PageSink::textWidth(const QString &text) const
{
    return TextMeasure::width(m_resolved, text);
}

double PageSink::fontLineSpacing() const
{
    return TextMeasure::lineSpacing(m_resolved);
}
