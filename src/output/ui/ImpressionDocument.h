#pragma once
#include <QString>
#include <QStringList>
#include <utility>

class QPrinter;
class QWidget;
class RecordingPageSink;

// Printer output of a page description: A4 sheets without margins, the page's corner at the
// sheet's corner, drawn by the same page sink as the screen and the PDF.
namespace impression {

// The printers the system knows (empty: none installed).
QStringList imprimantes();

// The French message given when no printer is installed.
QString messageAucuneImprimante();

// Sets the printer up for A4 pages drawn from their corner (full page, no margins), one copy
// of pages 1 to pageCount.
void preparePapier(QPrinter &printer, int pageCount);

// The print dialog: printer, page range (within 1 to pageCount) and copies. False when cancelled.
bool dialogue(QPrinter &printer, int pageCount, QWidget *parent);

// The pages the printer's range asks for, [first, last], within 1..pageCount.
std::pair<int, int> plage(const QPrinter &printer, int pageCount);

// Sends pages first to last of the description to the printer, as many times as its copy
// count asks when the printer cannot make the copies itself (a file). False with a French
// message naming the printer when the printer could not be started.
bool imprime(QPrinter &printer, const RecordingPageSink &pages, int first, int last, QString *erreur);

} // namespace impression
