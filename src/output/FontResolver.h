#pragma once
#include "PageSink.h"

#include <QFont>
#include <QString>
#include <QStringList>

// Maps the font names users choose (those of Windows documents: "Times New Roman", "Arial",
// "Courier New" ...) to fonts installed here, with the same metrics where one exists
// (Liberation Serif, Sans and Mono; DejaVu when Liberation is missing). A font that is
// installed under the name asked for is used as it is. Every sink resolves through here, so
// that the PDF, the printer, the screen and the tests measure the same fonts.
// Needs a QGuiApplication.
namespace FontResolver {

QString family(const QString &requested);
// The font to draw with: resolved family, point size, attributes, no hinting (print metrics).
QFont font(const FontSpec &demande);

} // namespace FontResolver

// Text measurement on a fixed 1200 dpi reference, independent of the device drawn on, so
// that line-wrapping decisions are the same on every sink.
namespace TextMeasure {

double width(const QFont &font, const QString &text);    // cm
double lineSpacing(const QFont &font);                   // cm
// Lines of the text wrapped at word boundaries (anywhere inside a word wider than the box)
// within widthCm; CR LF, CR and LF break lines; a final line break adds no line.
QStringList wrap(const QFont &font, double widthCm, const QString &text);

} // namespace TextMeasure
