/*
 * Prints recorded pages in four steps: preparePapier() sets up the sheet, dialogue() lets the user
 * change the printer's choices, plage() turns them into a page range and imprime() replays that
 * range. The QPrinter carries the choices from one step to the next.
 */
#include "ImpressionDocument.h"

#include "output/PainterPageSink.h"
#include "output/RecordingPageSink.h"

#include <QPageLayout>
#include <algorithm>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace impression {

QStringList imprimantes()
{
    return QPrinterInfo::availablePrinterNames();
}

QString messageAucuneImprimante()
{
    return QStringLiteral("Aucune imprimante n'est installée sur cet ordinateur.\r\n"
                          "Installez une imprimante dans les réglages du système, ou enregistrez le document en PDF.");
}

void preparePapier(QPrinter &printer, int pageCount)
{
    // Puts the origin at the corner of the sheet instead of the corner of the printable area.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // An empty document still gets the range 1 to 1.
    printer.setFromTo(1, std::max(1, pageCount));
    printer.setCopyCount(1);
}

bool dialogue(QPrinter &printer, int pageCount, QWidget *parent)
{
    QPrintDialog d(&printer, parent);
    d.setWindowTitle(QStringLiteral("Imprimer"));
    d.setMinMax(1, std::max(1, pageCount));
    d.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
    return d.exec() == QDialog::Accepted;
}

std::pair<int, int> plage(const QPrinter &printer, int pageCount)
{
    int first = 1;
    int last = pageCount;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = printer.toPage() > 0 ? printer.toPage() : pageCount;
    }
    // first is bounded before last, so it can serve as the lower bound of last. With 5 pages, 3 to
    // 9 becomes 3 to 5, and 4 to 2 becomes 4 to 4.
    first = std::clamp(first, 1, std::max(1, pageCount));
    last = std::clamp(last, first, std::max(1, pageCount));
    return {first, last};
}

bool imprime(QPrinter &printer, const RecordingPageSink &pages, int first, int last, QString *erreur)
{
    // The range was chosen here: the printer gets exactly the sheets to print.
    printer.setPrintRange(QPrinter::AllPages);
    // In Qt 0, 0 means no range. Pages 3 to 5 are sent as three sheets, so the old numbers no
    // longer fit.
    printer.setFromTo(0, 0);
    // One pass when the printer multiplies the sheets itself, otherwise one replay per copy.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (erreur)
            *erreur = QStringLiteral("L'impression n'a pas pu démarrer sur l'imprimante %1.").arg(printer.printerName());
        return false;
    }
    PainterPageSink sink(painter);
    for (int c = 0; c < copies; ++c) {
        // begin() has already opened the first sheet, so a page break is needed only between
        // copies.
        if (c > 0)
            sink.newPage();
        pages.replay(sink, first, last);
    }
    return painter.end();
}

} // namespace impression
