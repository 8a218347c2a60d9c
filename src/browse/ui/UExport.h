#pragma once
#include "browse/ExportTableur.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

class ProxyTriTexte;

// The "&Tableur" command of the list windows: asks `question` (Yes/No), lets the user choose
// the file in the exports folder, writes the list there as it is shown (in the order of its
// last sort) and opens it in the spreadsheet program. False when the user gave up or the
// writing failed (its message shown).
bool exporteListe(const QString &question, const ProxyTriTexte &liste,
                  const std::function<QString(const QString &dossier)> &choisitFichier);

// Writes a prepared table (the balance, the price catalogue) as a spreadsheet file and opens
// it if asked. A filler prepares the table, shows the window modally and answers 1 when the
// window closed with OK, 2 otherwise.
class TFormExport : public QDialog
{
    Q_OBJECT
public:
    TFormExport(const TableTypee &table, QWidget *parent = nullptr);

    static int exporteBalance(const Balance &balance, QWidget *parent = nullptr);
    static int exporteCatalogue(const TableTypee &catalogue, QWidget *parent = nullptr);

    const TableTypee &table() const { return m_table; }
    // The file written by "Executer": "Tempo.xlsx" in the exports folder until the user
    // chooses another one.
    const QString &chemin() const { return m_chemin; }
    // The save dialog (folder proposed; the chosen path, empty when cancelled).
    std::function<QString(const QString &dossier)> choisitFichier;

    void Bt_ExecuterClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    void setChemin(const QString &chemin);

    TableTypee m_table;
    QString m_chemin;
    QCheckBox *m_ouvrir;
    QCheckBox *m_choix;
    QLabel *m_emplacement;
    QProgressBar *m_progression;
    QPushButton *m_executer;
};
