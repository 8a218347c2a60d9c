#pragma once
#include "editing/ImportTableur.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class TDocumentEdite;
class ModeleImport;

// The spreadsheet import: the clipboard's rows in a table, a row of drop-downs choosing the
// document column of each pasted column, "Importer" putting the rows above the current line.
class TFormImport : public QDialog
{
    Q_OBJECT
public:
    TFormImport(TDocumentEdite &document, QWidget *parent = nullptr);

    // Reads the clipboard (anything but text counts as empty), then runs modally. Returns
    // the number of lines inserted above `ligneCourante` (0 when cancelled or empty).
    int importe(int ligneCourante);

    ImportTableur &import() { return m_import; }
    QTableView *table() const { return m_table; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void remplit();
    void importer();

    TDocumentEdite &m_doc;
    ImportTableur m_import;
    ModeleImport *m_modele = nullptr;
    QTableView *m_table = nullptr;
    QProgressBar *m_progression = nullptr;
    QPushButton *m_importer = nullptr;
    int m_ligneCourante = 0;
    int m_inserees = 0;
};
