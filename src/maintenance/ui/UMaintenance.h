#pragma once
#include <QDialog>
#include <functional>

class ModeleTableTexte;
class QLabel;
class QPushButton;
class QTableView;
class TDocumentEdite;

// "Ecran de maintenance" (Ctrl + "Aide"): brings back the lines of a document from one of its
// safety copies into the document being edited, and switches the direct PDF mode.
class TFormMaintenance : public QDialog
{
    Q_OBJECT
public:
    explicit TFormMaintenance(QWidget *parent = nullptr);

    // The document the editor shows, or nullptr when no dossier is open (set by the main window).
    std::function<TDocumentEdite *()> documentOuvert;
    // The open dialog for a safety copy, starting in that folder; empty when cancelled.
    static std::function<QString(QWidget *parent, const QString &depart)> choisisCopie;

    // Loads a safety copy into GridBackup; false (and says why) when it cannot be read.
    bool charge(const QString &chemin);
    int lignesChargees() const;

    void BitBtn1Click();
    void BitBtn2Click();
    // Tag 1: documents to PDF; tag 0: back to the print preview.
    void basculePdf(int tag);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    ModeleTableTexte *m_modele;
    QTableView *m_grille;
    QLabel *m_fichier;
    QPushButton *m_recuperer;
};
