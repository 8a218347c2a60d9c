/*
 * Carries out the line commands on the document's grid, taking the target row from the table's
 * selection or current cell. Commands that change lines first check that the document is being
 * edited, then insert, move the current cell and emit lignesInserees last, so that listeners see
 * the finished grid. Memorising only reads the grid, so it has no such check.
 */
#include "CommandesLignes.h"

#include "UFormImport.h"
#include "editing/DocumentEdite.h"
#include "editing/TypesLigne.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QTableView>

CommandesLignes::CommandesLignes(TDocumentEdite &document, QTableView *grille, QWidget *parent)
    : QObject(parent)
    , m_doc(document)
    , m_grille(grille)
{
    // The default chooser reads dossierImages when it is called, so the folder can be set after
    // construction. Cancelling gives an empty string, which insereImage takes as no choice.
    choisitImage = [this] {
        QFileDialog dialogue(m_grille->window(), QStringLiteral("Selection de fichier image"), dossierImages);
        dialogue.setObjectName(QStringLiteral("OpenPictureDialog"));
        dialogue.setFileMode(QFileDialog::ExistingFile);
        // PNG beside the usual JPEG and bitmaps: screenshots are PNG.
        dialogue.setNameFilters({QStringLiteral("Tous (*.jpg *.jpeg *.png *.bmp)"), QStringLiteral("Fichier image JPEG (*.jpg *.jpeg)"),
                                 QStringLiteral("Fichier image PNG (*.png)"), QStringLiteral("Bitmaps (*.bmp)")});
        dialogue.setDefaultSuffix(QStringLiteral("jpg"));
        return dialogue.exec() == QDialog::Accepted && !dialogue.selectedFiles().isEmpty() ? dialogue.selectedFiles().constFirst() : QString();
    };
}

// Several selected cells of one row count once, and the rows come back in ascending order whatever
// order they were selected in: cells in rows 5, 2 and 2 give 2, 5. The list is empty when there is
// neither a selection nor a current cell.
QList<int> CommandesLignes::rangsSelectionnes() const
{
    QList<int> rangs;
    for (const QModelIndex &i : m_grille->selectionModel()->selectedIndexes())
        if (!rangs.contains(i.row()))
            rangs << i.row();
    if (rangs.isEmpty() && m_grille->currentIndex().isValid())
        rangs << m_grille->currentIndex().row();
    std::sort(rangs.begin(), rangs.end());
    return rangs;
}

void CommandesLignes::memorise()
{
    m_memoire = memorisees::lignes(m_doc.GridDoc(), rangsSelectionnes());
    // With no line to memorise, the system clipboard keeps its content and no message is sent.
    if (m_memoire.isEmpty())
        return;
    QApplication::clipboard()->setText(memorisees::texteTableur(m_memoire));
    emit information(QStringLiteral("Lignes mémorisées : ") + QString::number(m_memoire.size()), 600);
}

void CommandesLignes::insereMemorisees()
{
    if (m_memoire.isEmpty() || !m_doc.edition())
        return;
    const QModelIndex courant = m_grille->currentIndex();
    const int premier = memorisees::insere(m_doc.GridDoc(), courant.isValid() ? courant.row() : 0, m_memoire);
    m_doc.CalculTotaux();
    // The last inserted line becomes the current one: a second paste follows it.
    m_grille->setCurrentIndex(m_doc.GridDoc().index(premier + int(m_memoire.size()) - 1, std::max(0, courant.column())));
    emit lignesInserees();
}

void CommandesLignes::importeTableur()
{
    if (!m_doc.edition() || m_doc.GridDoc().situation())
        return;
    const QModelIndex courant = m_grille->currentIndex();
    TFormImport fenetre(m_doc, m_grille->window());
    const int n = fenetre.importe(courant.isValid() ? courant.row() : 0);
    // Cancelled or empty: the document stays as it was.
    if (n == 0)
        return;
    // Done before lignesInserees goes out, so that listeners read recomputed lines.
    m_doc.GridDoc().recalculeApresImport();
    m_grille->setCurrentIndex(m_doc.GridDoc().index((courant.isValid() ? courant.row() : 0) + n, std::max(0, courant.column())));
    emit lignesInserees();
}

void CommandesLignes::insereImage()
{
    if (!m_doc.edition() || m_doc.GridDoc().situation())
        return;
    // Taking the focus makes an open cell editor commit its text and close before the new line
    // goes in.
    m_grille->setFocus();
    const QString chemin = choisitImage();
    if (chemin.isEmpty())
        return;
    GrilleDocument &g = m_doc.GridDoc();
    const QModelIndex courant = m_grille->currentIndex();
    // Without a current cell the picture goes after the last line. The bound keeps the insertion
    // row within 0 to rowCount.
    const int rang = std::min(courant.isValid() ? courant.row() + 1 : g.rowCount(), g.rowCount());
    LigneDocument l = g.ligneVide();
    l.libelle = lignes::libelleImage(QDir::toNativeSeparators(chemin));
    g.insereLignes(rang, {l});
    m_grille->setCurrentIndex(g.index(rang, GrilleDocument::ColLibelle));
    emit lignesInserees();
}
