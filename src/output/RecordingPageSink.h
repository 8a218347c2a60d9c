#pragma once
#include "PageSink.h"

#include <QList>

// One call made on a page sink, with what was in force for it.
struct RecordedOp
{
    enum class Kind { Font, Pen, Rectangle, RoundedRectangle, MoveTo, LineTo, TextLeft, TextRight, TextCentered, TextBox, Picture };

    Kind kind = Kind::MoveTo;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // MoveTo and LineTo: x1, y1; texts: x1, y1 (and x2 for a box)
    QString text;
    QStringList lines;                     // TextBox: the wrapped lines
    double lineSpacing = 0;                // TextBox: the spacing used, cm
    FontSpec font;                         // Font, and the font of every text
    QColor penColor;                       // Pen, and the pen of every shape
    double penWidth = 0;
    QImage image;                          // Picture

    bool isText() const { return kind >= Kind::TextLeft && kind <= Kind::TextBox; }
};

// The page description: every call kept in order, page by page, each page opening with the
// font and pen in force. It can be replayed into
// another sink (the screen, a printer, a PDF) and inspected by tests. Its text measurement
// is the same as PainterPageSink's, so a composition makes the same decisions on both.
class RecordingPageSink : public PageSink
{
public:
    RecordingPageSink();

    void newPage() override;
    int pageNumber() const override { return int(m_pages.size()); }
    void setFont(const FontSpec &font) override;
    void setPen(const QColor &color, double width) override;

    void rectangle(double x1, double y1, double x2, double y2) override;
    void roundedRectangle(double x1, double y1, double x2, double y2) override;
    void moveTo(double x, double y) override;
    void lineTo(double x, double y) override;
    void textLeft(double x, double y, const QString &text) override;
    void textRight(double x, double y, const QString &text) override;
    void textCentered(double x, double y, const QString &text) override;
    void picture(double x1, double y1, double x2, double y2, const QImage &image) override;

    int pageCount() const { return int(m_pages.size()); }
    // The calls of page n, from 1.
    const QList<RecordedOp> &page(int n) const { return m_pages.at(n - 1); }
    // Texts drawn on page n in order (a text box counts as its lines).
    QStringList texts(int n) const;
    // The first text operation of page n whose text (or one of whose box lines) equals text.
    const RecordedOp *findText(int n, const QString &text) const;

    // Draws pages first to last (1-based, inclusive; -1: the last page) into target, which
    // stands on the page that receives the first of them.
    void replay(PageSink &target, int first = 1, int last = -1) const;

protected:
    void drawTextBox(double x1, double y, double x2, const QString &text, const QStringList &lines,
                     double lineSpacing) override;

private:
    RecordedOp &add(RecordedOp::Kind kind, double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0);
    void addText(RecordedOp::Kind kind, double x, double y, const QString &text);

    QList<QList<RecordedOp>> m_pages;
};
