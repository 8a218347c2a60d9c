#pragma once
#include "editing/LignesMemorisees.h"

#include <QObject>
#include <functional>

class QTableView;
class QWidget;
class TDocumentEdite;

// The editor's commands that bring lines in and out of the line table: memorise and insert
// the memorised lines (the buttons, and Ctrl+C / Ctrl+V on the table), the spreadsheet import, pictures. The memory belongs
// to the editor: it outlives changes of document and dossier.
class CommandesLignes : public QObject
{
    Q_OBJECT
public:
    CommandesLignes(TDocumentEdite &document, QTableView *grille, QWidget *parent);

    // The rows the commands act on: the selected ones, or the current one.
    QList<int> rangsSelectionnes() const;

    // Memorises the selected lines (none empties the memory) and puts them on the system
    // clipboard as spreadsheet rows.
    void memorise();
    // Inserts the memorised lines at the current line (nothing when none is memorised).
    void insereMemorisees();
    const QList<LigneMemorisee> &memoire() const { return m_memoire; }
    // The spreadsheet import window on the current line; once rows came in, the pass over
    // every line's quantity and the totals.
    void importeTableur();
    // A picture line after the current line, for the file `choisitImage` returns (none:
    // nothing happens).
    void insereImage();

    // The picture chosen by the user in the pictures folder, or empty; a file dialog unless
    // replaced (tests).
    std::function<QString()> choisitImage;
    QString dossierImages;

signals:
    // Lines were put into the table and the totals recomputed.
    void lignesInserees();
    // A short text for the information window, shown for pauseMs milliseconds.
    void information(const QString &texte, int pauseMs);

private:
    TDocumentEdite &m_doc;
    QTableView *m_grille;
    QList<LigneMemorisee> m_memoire;
};
