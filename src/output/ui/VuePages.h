#pragma once
#include <QHash>
#include <QImage>
#include <QScrollArea>
#include <memory>

class RecordingPageSink;

// The preview's page view: one page of a page description at a time, drawn by the same page
// sink as the PDF and the printer, at the zoom's resolution. Only the page shown is drawn,
// each (page, zoom) once: a long document opens as fast as a short one.
// Keys: Page Up / Page Down turn the pages; Ctrl + wheel zooms; the wheel alone scrolls.
class VuePages : public QScrollArea
{
    Q_OBJECT
public:
    // The zoom steps, in percent.
    static const QList<int> &paliers();

    explicit VuePages(QWidget *parent = nullptr);
    ~VuePages() override;

    // Shows a new description (null: nothing); the page shown is kept when it still exists.
    void setPages(std::shared_ptr<const RecordingPageSink> pages);
    const RecordingPageSink *pages() const { return m_pages.get(); }
    int nombrePages() const;

    int page() const { return m_page; }
    void setPage(int page);
    int zoom() const { return m_zoom; }
    void setZoom(int pourcent);
    void zoomPlus();
    void zoomMoins();

    // The page as it is shown on screen (drawn when not cached yet).
    QImage imagePage(int page);
    // Forgets the pages drawn: each is drawn again when next shown.
    void videCache() { m_cache.clear(); }
    // Pixels per centimetre at 100 %.
    static double pixelsParCm();

signals:
    // Page or zoom changed, or a new description came.
    void affichageChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void majFeuille();

    class Feuille;
    Feuille *m_feuille;
    std::shared_ptr<const RecordingPageSink> m_pages;
    QHash<quint64, QImage> m_cache;
    int m_page = 1;
    int m_zoom = 100;
};
