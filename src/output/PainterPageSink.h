#pragma once
#include "PageSink.h"

#include <QPointF>

class QPainter;

// Draws the pages with an active QPainter. Centimetres are mapped to the device through its
// logical resolution, on top of whatever transform the painter carries (a preview's zoom).
// The page's top-left corner is the device's origin: a QPrinter is used with setFullPage(true).
// On a paged device (QPdfWriter, QPrinter) newPage() starts a new sheet; on any other device
// it only counts, the caller painting one page at a time (RecordingPageSink::replay).
class PainterPageSink : public PageSink
{
public:
    explicit PainterPageSink(QPainter &painter);

    void newPage() override;
    int pageNumber() const override { return m_page; }

    void rectangle(double x1, double y1, double x2, double y2) override;
    void roundedRectangle(double x1, double y1, double x2, double y2) override;
    void moveTo(double x, double y) override;
    void lineTo(double x, double y) override;
    void textLeft(double x, double y, const QString &text) override;
    void textRight(double x, double y, const QString &text) override;
    void textCentered(double x, double y, const QString &text) override;
    void picture(double x1, double y1, double x2, double y2, const QImage &image) override;

protected:
    void drawTextBox(double x1, double y, double x2, const QString &text, const QStringList &lines,
                     double lineSpacing) override;

private:
    QPointF point(double x, double y) const { return {x * m_pointsParCmX, y * m_pointsParCmY}; }
    void prepareTrait();
    void prepareTexte();
    void texte(double x, double y, const QString &text, double decalage);
    double largeur(const QString &text) const;

    QPainter &m_painter;
    double m_pointsParCmX;
    double m_pointsParCmY;
    int m_page = 1;
    QPointF m_position;
};
