/*
 * Shows one page of a recorded page description inside a scroll area, at a zoom from 25 to 400 %.
 * Keys, wheel and callers end up in setPage or setZoom, which change the shared page or zoom,
 * refresh the sheet and emit affichageChange. The sheet's paint event then asks the view for the
 * page's image, replayed from the recording or taken from the cache. The page number counts from 1
 * and stays 1 when there is nothing to show.
 */
#include "VuePages.h"

#include "output/PainterPageSink.h"
#include "output/RecordingPageSink.h"

#include <QKeyEvent>
#include <algorithm>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

// The sheet: the page's picture on its white paper, centred in the view.
class VuePages::Feuille : public QWidget
{
public:
    explicit Feuille(VuePages *vue)
        : QWidget(vue)
        , m_vue(vue)
    {
        // The sheet paints nothing when there are no pages, so Qt must still fill the background
        // before each paint.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_vue->nombrePages() == 0)
            return;
        QPainter p(this);
        // Drawn unscaled from the corner: the image must have exactly the size majFeuille gives
        // the sheet.
        p.drawImage(QPoint(0, 0), m_vue->imagePage(m_vue->page()));
    }

private:
    VuePages *m_vue;
};

const QList<int> &VuePages::paliers()
{
    // Must stay in ascending order: setZoom takes its limits from both ends, and zoomPlus and
    // zoomMoins stop at the first match.
    static const QList<int> p{25, 33, 50, 66, 75, 100, 125, 150, 200, 300, 400};
    return p;
}

double VuePages::pixelsParCm()
{
    return 96.0 / 2.54;
}

VuePages::VuePages(QWidget *parent)
    : QScrollArea(parent)
    , m_feuille(new Feuille(this))
{
    setObjectName(QStringLiteral("VuePages"));
    setAccessibleName(QStringLiteral("Page"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    setWidget(m_feuille);
    // The sheet keeps the size set by majFeuille instead of being stretched to the view.
    setWidgetResizable(false);
    majFeuille();
}

VuePages::~VuePages() = default;

int VuePages::nombrePages() const
{
    return m_pages ? m_pages->pageCount() : 0;
}

void VuePages::setPages(std::shared_ptr<const RecordingPageSink> pages)
{
    m_pages = std::move(pages);
    // The cache keys hold only page and zoom, so images of the former description would be taken
    // for the new one's.
    m_cache.clear();
    // The inner max keeps the range valid with no pages. Page 8 of a new 5-page description
    // becomes page 5.
    m_page = std::clamp(m_page, 1, std::max(1, nombrePages()));
    majFeuille();
    emit affichageChange();
}

void VuePages::setPage(int page)
{
    page = std::clamp(page, 1, std::max(1, nombrePages()));
    // Turning past either end stops here, so the scroll position is kept and no signal goes out.
    if (page == m_page)
        return;
    m_page = page;
    verticalScrollBar()->setValue(0);
    m_feuille->update();
    emit affichageChange();
}

// Takes values between the steps too, such as 110; those outside 25 to 400 are brought to the
// nearest limit.
void VuePages::setZoom(int pourcent)
{
    pourcent = std::clamp(pourcent, paliers().first(), paliers().last());
    if (pourcent == m_zoom)
        return;
    // The point at the middle of the view stays there.
    const double fx = horizontalScrollBar()->maximum() > 0 ? double(horizontalScrollBar()->value()) / horizontalScrollBar()->maximum() : 0;
    // Both fractions must be read before majFeuille resizes the sheet and with it the scroll
    // ranges. A bar at 200 of 400 gives 0.5, and goes to 500 if the new maximum is 1000.
    const double fy = verticalScrollBar()->maximum() > 0 ? double(verticalScrollBar()->value()) / verticalScrollBar()->maximum() : 0;
    m_zoom = pourcent;
    majFeuille();
    horizontalScrollBar()->setValue(int(fx * horizontalScrollBar()->maximum()));
    verticalScrollBar()->setValue(int(fy * verticalScrollBar()->maximum()));
    emit affichageChange();
}

// Goes to the first step strictly above the zoom: 110 gives 125, and 400 stays as it is.
void VuePages::zoomPlus()
{
    for (int p : paliers())
        if (p > m_zoom)
            return setZoom(p);
}

// Walks the steps from the top down to the first one below the zoom: 110 gives 100, and 25 stays
// as it is.
void VuePages::zoomMoins()
{
    for (auto it = paliers().rbegin(); it != paliers().rend(); ++it)
        if (*it < m_zoom)
            return setZoom(*it);
}

void VuePages::majFeuille()
{
    const double pixels = pixelsParCm() * m_zoom / 100.0;
    m_feuille->resize(qRound(PainterPageSink::LargeurPageCm * pixels), qRound(PainterPageSink::HauteurPageCm * pixels));
    m_feuille->update();
}

QImage VuePages::imagePage(int page)
{
    // Also covers a null description, whose page count is 0, so m_pages can be used below.
    if (page < 1 || page > nombrePages())
        return {};
    // Page in the high 32 bits, zoom in the low ones: going back to an earlier zoom can find its
    // image again.
    const quint64 cle = (quint64(page) << 32) | quint64(m_zoom);
    const auto trouve = m_cache.constFind(cle);
    if (trouve != m_cache.constEnd())
        return *trouve;
    // Several hundred pages at a high zoom would hold too much: the cache starts over.
    if (m_cache.size() >= 24)
        m_cache.clear();
    const double pixels = pixelsParCm() * m_zoom / 100.0;
    // Same formula and rounding as majFeuille; change both together or the page is cut or leaves a
    // margin.
    QImage image(qRound(PainterPageSink::LargeurPageCm * pixels), qRound(PainterPageSink::HauteurPageCm * pixels), QImage::Format_RGB32);
    // The image's resolution is the zoom's: centimetres and points land where they belong.
    const int pointsParMetre = qRound(pixels * 100.0);
    image.setDotsPerMeterX(pointsParMetre);
    image.setDotsPerMeterY(pointsParMetre);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is cached and returned.
        QPainter painter(&image);
        PainterPageSink sink(painter);
        m_pages->replay(sink, page, page);
    }
    m_cache.insert(cle, image);
    return image;
}

// The page keys are consumed even at the first or last page, so they never scroll the view. Plus
// and minus without Ctrl go on to the scroll area.
void VuePages::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        setPage(m_page - 1);
        return;
    case Qt::Key_PageDown:
        setPage(m_page + 1);
        return;
    case Qt::Key_Plus:
        if (event->modifiers() & Qt::ControlModifier)
            return zoomPlus();
        break;
    case Qt::Key_Minus:
        if (event->modifiers() & Qt::ControlModifier)
            return zoomMoins();
        break;
    default:
        break;
    }
    QScrollArea::keyPressEvent(event);
}

void VuePages::wheelEvent(QWheelEvent *event)
{
    // One step per event, whatever the size of the wheel's movement. With Ctrl held, a purely
    // sideways movement is consumed without effect.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomPlus();
        else if (event->angleDelta().y() < 0)
            zoomMoins();
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}
