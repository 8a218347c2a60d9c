#pragma once
#include <QString>
#include <functional>

class PageSink;
class RecordingPageSink;

struct PdfInfo
{
    QString title;
    QString creator = QStringLiteral("Ordival");
};

// Writes a PDF file of A4 pages (no margins, 1200 dpi, fonts embedded as subsets): draw()
// receives a sink standing on page 1. The file is replaced atomically. Needs a
// QGuiApplication. False with a French message naming the file on failure.
bool writePdf(const QString &path, const PdfInfo &info, const std::function<void(PageSink &)> &draw,
              QString *error = nullptr);
// The same for a page description already composed.
bool writePdf(const QString &path, const PdfInfo &info, const RecordingPageSink &pages, QString *error = nullptr);
