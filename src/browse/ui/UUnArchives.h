#pragma once
#include "browse/ArchivesDossiers.h"

#include <QDialog>

class IndexDossiers;
class ModeleTableTexte;
class ProxyTriTexte;
class QPushButton;
class QTableView;
class TFormContenuDossier;

// The archived dossiers (files of the archive folder, then entries of the old package),
// from which the user puts one back into the dossier list or looks into it first.
class TFormArchive : public QDialog
{
    Q_OBJECT
public:
    TFormArchive(IndexDossiers &index, QWidget *parent = nullptr);

    QTableView *grille() const { return m_grille; }
    const QList<DossierArchive> &liste() const { return m_liste; }
    // The archived dossier of a row as shown (after any sort), or nullptr.
    const DossierArchive *dossier(int ligneVue) const;
    TFormContenuDossier *contenu();

    // Reads the archive folder again.
    void remplit();
    void BT_DesarchiverClick();
    void Bt_DetailClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    const DossierArchive *selectionne() const;

    IndexDossiers &m_index;
    ArchivesDossiers m_archives;
    QList<DossierArchive> m_liste;
    ModeleTableTexte *m_modele;
    ProxyTriTexte *m_vue;
    QTableView *m_grille = nullptr;
    TFormContenuDossier *m_contenu = nullptr;
    QPushButton *m_desarchiver;
    QPushButton *m_detail;
    QPushButton *m_fermer;
};
