/*
 * Produces a PDF by letting a callback draw on a PainterPageSink whose painter writes into a
 * memory buffer, then hands the finished bytes to the atomic file writer. The overload for
 * recorded pages passes their replay as that callback, so both share one path.
 */
#include "PdfOutput.h"

#include "PainterPageSink.h"
#include "RecordingPageSink.h"
#include "core/AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

bool writePdf(const QString &path, const PdfInfo &info, const std::function<void(PageSink &)> &draw, QString *error)
{
    const auto echec = [&](const QString &raison) {
        if (error)
            *error = QStringLiteral("Impossible de créer le fichier PDF %1 : %2").arg(QDir::toNativeSeparators(path), raison);
        return false;
    };
    // The cast also fails when there is no application object at all, so that case takes the same
    // exit.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return echec(QStringLiteral("le programme n'a pas accès aux polices de caractères."));

    // Composed in memory first: the file is only replaced once the whole document exists.
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&tampon);
        pdf.setResolution(1200);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(info.title);
        pdf.setCreator(info.creator);
        QPainter painter;
        if (!painter.begin(&pdf))
            return echec(QStringLiteral("le moteur PDF n'a pas démarré."));
        PainterPageSink sink(painter);
        draw(sink);
        // The painter must end, and the writer go out of scope, before the buffer is read, or the
        // PDF could lack its closing part.
        painter.end();
    }
    return writeFileAtomically(path, tampon.data(), error);
}

bool writePdf(const QString &path, const PdfInfo &info, const RecordingPageSink &pages, QString *error)
{
    // Capturing by reference is fine because draw runs before writePdf returns.
    return writePdf(path, info, [&pages](PageSink &sink) { pages.replay(sink); }, error);
}
