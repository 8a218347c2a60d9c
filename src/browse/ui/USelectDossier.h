#pragma once
#include "browse/IndexDossiers.h"

#include <QDialog>
#include <functional>

class ModeleTableTexte;
class ProxyTriTexte;
class QPushButton;
class QTableView;
class TFormContenuDossier;

// The list of all dossiers (the dossier index), from which the user opens, duplicates,
// deletes, archives, unarchives, looks into and exports dossiers. The main window shows it
// modally and reads selection() once it closed with OK.
class TFormSelectiondossier : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSelectiondossier(QWidget *parent = nullptr);
    ~TFormSelectiondossier() override;

    // The dossier chosen by "Ouvrir" or "Dupliquer": an empty client means open nothing.
    const IndexDossiers::Selection &selection() const { return m_selection; }
    // The selected row of the index (as index().table() holds it), -1 when none.
    int ligneSelectionnee() const { return m_ligne; }

    IndexDossiers &index() { return m_index; }
    QTableView *grille() const { return m_grille; }
    ProxyTriTexte *vue() const { return m_vue; }
    TFormContenuDossier *contenu();

    // The save dialog of "Tableur" (folder proposed; the chosen path, empty when cancelled).
    std::function<QString(const QString &dossier)> choisitFichierExport;
    // Runs the reindexing window on this window's index (set by whoever owns the window).
    std::function<void(IndexDossiers &index, QWidget *parent)> reindexation;

    // Reads the index file again and shows it, no row selected.
    void recharge();
    // Selects a row as shown (after any sort) and enables the commands that need one.
    void choisitLigne(int ligneVue);

    void BT_SelectionnerClick(int tag);
    void Btn_supprimerClick();
    void btn_ArchiveClick();
    void Btn_DesarchiverClick();
    void BtExportClick();
    void Bt_DetailClick();
    void Btn_ReindexerClick();
    void BtAnnulerClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    QPushButton *bouton(const QString &legende, const QString &nomObjet, const QString &icone, const QString &bulle = {});
    void afficheIndex();
    void activeSelection(bool actif);
    void ordonneIndex();
    // No row, or a row some workstation holds (the message told): deleting and archiving stop.
    bool refuseSiVerrouille(const QString &message) const;
    static QString nomClient(const TableSnapshot &table, int ligne);

    IndexDossiers m_index;
    IndexDossiers::Selection m_selection;
    int m_ligne = -1;
    QString m_verrouSelection;
    bool m_ctrlFermer = false;

    ModeleTableTexte *m_modele;
    ProxyTriTexte *m_vue;
    QTableView *m_grille = nullptr;
    TFormContenuDossier *m_contenu = nullptr;
    QPushButton *m_ouvrir;
    QPushButton *m_dupliquer;
    QPushButton *m_supprimer;
    QPushButton *m_archiver;
    QPushButton *m_desarchiver;
    QPushButton *m_export;
    QPushButton *m_detail;
    QPushButton *m_reindexer;
    QPushButton *m_aide;
    QPushButton *m_fermer;
};
