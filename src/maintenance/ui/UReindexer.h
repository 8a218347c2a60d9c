#pragma once
#include "browse/ReindexationDossiers.h"

#include <QDialog>
#include <QElapsedTimer>
#include <optional>

class IndexDossiers;
class QLabel;
class QProgressBar;
class QPushButton;

// Rebuilds the dossier index from the dossier files, with a progress bar the user can watch:
// the window keeps answering during the run, and cannot be closed until the run ends.
class TFormReindexer : public QDialog
{
    Q_OBJECT
public:
    TFormReindexer(IndexDossiers &index, QWidget *parent = nullptr);

    // Shows the window modally on that index (the selection window's "Reindexation").
    static void lance(IndexDossiers &index, QWidget *parent);

    QProgressBar *barre() const { return m_barre; }
    bool enCours() const { return m_enCours; }
    // What the last run did; nullopt before a run or when it failed.
    const std::optional<BilanReindexation> &bilan() const { return m_bilan; }

    // Pause after each file, so that a small folder's progress can be followed; the pauses of
    // a run never add up to more than pausesMaxMs. Events are handled during the pauses.
    int pauseMs = 50;
    int pausesMaxMs = 2000;

    void BT_ValiderClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void avance(int fait, int total);
    void montreEtat(const QString &texte);

    IndexDossiers &m_index;
    std::optional<BilanReindexation> m_bilan;
    bool m_enCours = false;
    QElapsedTimer m_horloge;
    qint64 m_derniereMaj = 0;
    QLabel *m_etat;
    QProgressBar *m_barre;
    QPushButton *m_valider;
    QPushButton *m_sortir;
};
