/*
 * Turns an icon name into a QIcon, for the drawn set through an engine that keeps the SVG text and
 * renders it only when a pixmap is needed. Painting and pixmap requests both end in rendu(), which
 * looks in the application-wide QPixmapCache, renders on a miss and greys the result for the
 * disabled mode. While the pixmap stays cached, the SVG is not parsed again.
 */
#include "Icones.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QSvgRenderer>

namespace icones::detail {
// Defined in IconesDessins.cpp and declared by hand here, so both signatures must change together.
QByteArray dessin(const QString &nom);
QStringList nomsDessins();
} // namespace icones::detail

namespace {

// Draws one drawing of the set at the size asked for; a disabled icon is drawn greyed and faded.
class MoteurDessin : public QIconEngine
{
public:
    MoteurDessin(const QString &nom, const QByteArray &svg) : m_nom(nom), m_svg(svg) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Renders in device pixels to stay sharp: a 24 x 24 rect on a screen of ratio 2 asks for
        // 48 x 48.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap p = rendu(rect.size() * dpr, mode);
        painter->drawPixmap(rect, p);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override { return rendu(size, mode); }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int cote = qMin(size.width(), size.height());
        return {cote, cote};
    }

    QIconEngine *clone() const override { return new MoteurDessin(m_nom, m_svg); }
    QString key() const override { return QStringLiteral("ordival-dessin"); }
    QString iconName() override { return m_nom; }

private:
    QPixmap rendu(const QSize &taille, QIcon::Mode mode) const
    {
        const int cote = qMax(1, qMin(taille.width(), taille.height()));
        // The drawing itself is not in the key, so one name must stand for one SVG.
        const QString cle = QStringLiteral("ordival:%1:%2:%3").arg(m_nom).arg(cote).arg(int(mode));
        QPixmap p;
        if (QPixmapCache::find(cle, &p))
            return p;
        QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is replaced or converted.
            QPainter peintre(&image);
            peintre.setRenderHint(QPainter::Antialiasing);
            QSvgRenderer(m_svg).render(&peintre, QRectF(0, 0, cote, cote));
        }
        if (mode == QIcon::Disabled)
            image = grise(image);
        p = QPixmap::fromImage(image);
        QPixmapCache::insert(cle, p);
        return p;
    }

    static QImage grise(const QImage &source)
    {
        // Straight alpha lets grey and opacity be set separately; in the premultiplied format each
        // colour would have to be scaled with the alpha.
        QImage image = source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *ligne = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int g = qGray(ligne[x]);
                // The product comes before the integer division: 255 * 4 / 10 gives 102, whereas 4
                // / 10 alone is 0.
                ligne[x] = qRgba(g, g, g, qAlpha(ligne[x]) * 4 / 10);
            }
        }
        return image;
    }

    QString m_nom;
    QByteArray m_svg;
};

QStyle::StandardPixmap secours(const QString &nom)
{
    if (nom.contains(QLatin1String("aide")))
        return QStyle::SP_DialogHelpButton;
    if (nom.contains(QLatin1String("enregistr")))
        return QStyle::SP_DialogSaveButton;
    if (nom.contains(QLatin1String("dossier")))
        return QStyle::SP_DirIcon;
    return QStyle::SP_FileIcon;
}

} // namespace

namespace icones {

QIcon icone(const QString &nom)
{
    const QByteArray svg = detail::dessin(nom);
    // The QIcon takes ownership of the engine.
    if (!svg.isEmpty())
        return QIcon(new MoteurDessin(nom, svg));
    const QIcon duTheme = QIcon::fromTheme(nom);
    if (!duTheme.isNull())
        return duTheme;
    return QApplication::style()->standardIcon(secours(nom));
}

QStringList noms()
{
    return detail::nomsDessins();
}

} // namespace icones
