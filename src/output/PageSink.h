#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

// A font as the page composition asks for it: the name a user chose (mapped to an installed
// font by FontResolver), size in points, attributes and colour.
struct FontSpec
{
    QString name = QStringLiteral("Times New Roman");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;

    bool operator==(const FontSpec &) const = default;
};

// Colours are stored as 0x00BBGGRR numbers (255 is red); a negative value (-1: none chosen)
// is drawn black.
QColor couleurDepuisBgr(int valeur);
int bgrDepuisCouleur(const QColor &couleur);

// Reads a picture file (".jpg" as JPEG, other kinds by name or content). Null when unreadable.
QImage chargeImage(const QString &chemin);

// Where the page composition draws: an A4 portrait page in centimetres from the top-left
// corner, x to the right, y downward; a text's y is its baseline. The sink starts on page 1.
// Implementations: PainterPageSink (PDF, printer, screen) and RecordingPageSink (the page
// description: kept, replayed, inspected by tests).
class PageSink
{
public:
    static constexpr double LargeurPageCm = 21.0;
    static constexpr double HauteurPageCm = 29.7;
    // One unit of pen width is 1/300 inch, so the frames' widths 4 and 8 give 0.34 and 0.68 mm.
    static constexpr double UnitePlumeCm = 2.54 / 300.0;
    // Rounded rectangles have corners drawn by an ellipse of 0.5 x 0.5 cm.
    static constexpr double CoinArrondiCm = 0.5;

    PageSink();
    virtual ~PageSink() = default;

    virtual void newPage() = 0;
    // Current page number, from 1.
    virtual int pageNumber() const = 0;

    virtual void setFont(const FontSpec &font);
    const FontSpec &font() const { return m_font; }
    // The installed font drawn for font() (FontResolver).
    const QFont &resolvedFont() const { return m_resolved; }
    // Solid pen; width in pen units (see UnitePlumeCm).
    virtual void setPen(const QColor &color, double width);
    const QColor &penColor() const { return m_penColor; }
    double penWidth() const { return m_penWidth; }

    // Outlines only: nothing is filled.
    virtual void rectangle(double x1, double y1, double x2, double y2) = 0;
    virtual void roundedRectangle(double x1, double y1, double x2, double y2) = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
    // Convenience: moveTo then lineTo.
    void line(double x1, double y1, double x2, double y2);

    // One line of text in the current font, baseline at y: starting at x, ending at x, or
    // centred on x.
    virtual void textLeft(double x, double y, const QString &text) = 0;
    virtual void textRight(double x, double y, const QString &text) = 0;
    virtual void textCentered(double x, double y, const QString &text) = 0;

    // Text wrapped at word boundaries between x1 and x2, first baseline at y, one line every
    // lineSpacing cm (0: the font's own line spacing); line breaks in the text are kept.
    // Returns the number of lines, 0 for an empty text. Every sink wraps the same way.
    int textBox(double x1, double y, double x2, const QString &text, double lineSpacing = 0);
    // The same count without drawing anything.
    int measureTextBox(double x1, double x2, const QString &text) const;
    QStringList wrapText(double x1, double x2, const QString &text) const;
    // Advance width of one line of text in the current font, cm.
    double textWidth(const QString &text) const;
    // The current font's natural line spacing, cm.
    double fontLineSpacing() const;

    // The picture stretched into the rectangle.
    virtual void picture(double x1, double y1, double x2, double y2, const QImage &image) = 0;

protected:
    // Draws lines already wrapped by textBox.
    virtual void drawTextBox(double x1, double y, double x2, const QString &text, const QStringList &lines,
                             double lineSpacing) = 0;

private:
    FontSpec m_font;
    QFont m_resolved;
    QColor m_penColor = Qt::black;
    double m_penWidth = 1;
};
