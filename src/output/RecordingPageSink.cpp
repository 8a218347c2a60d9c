/*
 * Records drawing calls as a list of operations per page, which replay later issues again on
 * another sink. Every recording method ends in add, which appends to the last page and stamps the
 * operation with the font and pen in force. The constructor opens page 1, so there is a page to
 * append to from the start.
 */
#include "RecordingPageSink.h"

RecordingPageSink::RecordingPageSink()
{
    // The base part is already built, so page 1 opens with the default font and pen.
    newPage();
}

// The returned reference lets callers fill in text, lines or image; it must be used before the
// next add, which may move the stored operations.
RecordedOp &RecordingPageSink::add(RecordedOp::Kind kind, double x1, double y1, double x2, double y2)
{
    RecordedOp op;
    op.kind = kind;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.font = font();
    op.penColor = penColor();
    op.penWidth = penWidth();
    m_pages.last().append(op);
    return m_pages.last().last();
}

void RecordingPageSink::newPage()
{
    // Each page starts with the font and pen in force, so that it can be replayed alone.
    m_pages.append(QList<RecordedOp>());
    add(RecordedOp::Kind::Font);
    add(RecordedOp::Kind::Pen);
}

void RecordingPageSink::setFont(const FontSpec &font)
{
    // The base class must be updated first, since add copies the font from it; the other order
    // would record the previous font.
    PageSink::setFont(font);
    add(RecordedOp::Kind::Font);
}

void RecordingPageSink::setPen(const QColor &color, double width)
{
    // As in setFont, the base comes first so that add records the new pen.
    PageSink::setPen(color, width);
    add(RecordedOp::Kind::Pen);
}

void RecordingPageSink::rectangle(double x1, double y1, double x2, double y2)
{
    add(RecordedOp::Kind::Rectangle, x1, y1, x2, y2);
}

void RecordingPageSink::roundedRectangle(double x1, double y1, double x2, double y2)
{
    add(RecordedOp::Kind::RoundedRectangle, x1, y1, x2, y2);
}

void RecordingPageSink::moveTo(double x, double y)
{
    add(RecordedOp::Kind::MoveTo, x, y);
}

void RecordingPageSink::lineTo(double x, double y)
{
    add(RecordedOp::Kind::LineTo, x, y);
}

void RecordingPageSink::addText(RecordedOp::Kind kind, double x, double y, const QString &text)
{
    add(kind, x, y).text = text;
}

void RecordingPageSink::textLeft(double x, double y, const QString &text)
{
    addText(RecordedOp::Kind::TextLeft, x, y, text);
}

void RecordingPageSink::textRight(double x, double y, const QString &text)
{
    addText(RecordedOp::Kind::TextRight, x, y, text);
}

void RecordingPageSink::textCentered(double x, double y, const QString &text)
{
    addText(RecordedOp::Kind::TextCentered, x, y, text);
}

void RecordingPageSink::drawTextBox(double x1, double y, double x2, const QString &text, const QStringList &lines,
                                    double lineSpacing)
{
    // textBox has already replaced a zero spacing by the font's own, so the value stored is the
    // one actually used. The unwrapped text is kept for replay, the wrapped lines for texts and
    // findText.
    RecordedOp &op = add(RecordedOp::Kind::TextBox, x1, y, x2);
    op.text = text;
    op.lines = lines;
    op.lineSpacing = lineSpacing;
}

void RecordingPageSink::picture(double x1, double y1, double x2, double y2, const QImage &image)
{
    add(RecordedOp::Kind::Picture, x1, y1, x2, y2).image = image;
}

QStringList RecordingPageSink::texts(int n) const
{
    QStringList r;
    for (const RecordedOp &op : page(n)) {
        // A box also satisfies isText, so it is tested first; otherwise its whole text would be
        // listed in place of its lines.
        if (op.kind == RecordedOp::Kind::TextBox)
            r += op.lines;
        else if (op.isText())
            r += op.text;
    }
    return r;
}

const RecordedOp *RecordingPageSink::findText(int n, const QString &text) const
{
    for (const RecordedOp &op : page(n))
        if (op.isText() && (op.text == text || op.lines.contains(text)))
            return &op;
    return nullptr;
}

void RecordingPageSink::replay(PageSink &target, int first, int last) const
{
    // A last page beyond the end is brought back to the final page, while 0 draws nothing.
    if (last < 0 || last > pageCount())
        last = pageCount();
    for (int n = std::max(first, 1); n <= last; ++n) {
        // The target already stands on the page for the first one, so replaying pages 2 to 3 calls
        // newPage once, before page 3.
        if (n > std::max(first, 1))
            target.newPage();
        for (const RecordedOp &op : page(n)) {
            switch (op.kind) {
            case RecordedOp::Kind::Font: target.setFont(op.font); break;
            case RecordedOp::Kind::Pen: target.setPen(op.penColor, op.penWidth); break;
            case RecordedOp::Kind::Rectangle: target.rectangle(op.x1, op.y1, op.x2, op.y2); break;
            case RecordedOp::Kind::RoundedRectangle: target.roundedRectangle(op.x1, op.y1, op.x2, op.y2); break;
            case RecordedOp::Kind::MoveTo: target.moveTo(op.x1, op.y1); break;
            case RecordedOp::Kind::LineTo: target.lineTo(op.x1, op.y1); break;
            case RecordedOp::Kind::TextLeft: target.textLeft(op.x1, op.y1, op.text); break;
            case RecordedOp::Kind::TextRight: target.textRight(op.x1, op.y1, op.text); break;
            case RecordedOp::Kind::TextCentered: target.textCentered(op.x1, op.y1, op.text); break;
            // The target wraps the original text again instead of taking op.lines; the font
            // operation replayed earlier makes it measure with the same requested font.
            case RecordedOp::Kind::TextBox: target.textBox(op.x1, op.y1, op.x2, op.text, op.lineSpacing); break;
            case RecordedOp::Kind::Picture: target.picture(op.x1, op.y1, op.x2, op.y2, op.image); break;
            }
        }
    }
}
