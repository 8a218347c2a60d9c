#pragma once
#include "catalogue/ui/UTableRef.h"
#include "directories/RepertoireClients.h"

#include <functional>
#include <optional>

class BarreRecherche;
class ModeleTableTexte;
class ProxyTriTexte;
class QComboBox;
class QLineEdit;
class QPushButton;

// The client directory window ("Répertoire"): the cards in a sortable grid with a find bar, the
// list-editing buttons, the export to a spreadsheet and to vCard, the import of CSV and vCard
// files, and the exchange of a card with the client header of the open dossier ("Copier",
// "Créer", a double click), depending on how it was opened.
class TFormFichierClient : public TFormTabRef
{
    Q_OBJECT
public:
    using Ouverture = RepertoireClients::Ouverture;

    explicit TFormFichierClient(QWidget *parent = nullptr);
    ~TFormFichierClient() override;

    // Reads the directory and shows the window modally. `entete`: the client header of the open
    // dossier, none when no dossier is open. When the directory cannot be read, says so and
    // does not open (nothing is then written over it).
    int ouvre(Ouverture ouverture, const std::optional<FicheClient> &entete = std::nullopt);

    Ouverture ouverture() const { return m_ouverture; }
    const RepertoireClients &repertoire() const { return m_repertoire; }
    ProxyTriTexte *vue() const { return m_vue; }
    BarreRecherche *barreRecherche() const { return m_recherche; }
    // The twelve inputs, in the table's column order.
    QStringList saisie() const;

    // The file dialogs; tests answer them. Each gets the folder to start in and gives the
    // chosen path, empty when cancelled.
    std::function<QString(const QString &dossier)> choisitFichierExport;
    std::function<QString(const QString &dossier)> choisitFichierImport;
    std::function<QString(const QString &dossier)> choisitFichierVCard;

    void BtExportClick();
    void btn_CopierClick();
    void Btn_creerClick();
    void BtImporterClick();
    void BtVCardClick();

public slots:
    void ajouter() override;
    void valider() override;
    void annuler() override;

signals:
    // A card is to go into the client header (its name already cleaned for it).
    void ficheCopiee(const FicheClient &fiche);

protected:
    void clicListe(int ligne) override;
    void quandFerme() override;
    void showEvent(QShowEvent *event) override;

private:
    void creeChamps();
    void afficheSaisie(const QStringList &cellules);
    // The grid shows the directory again, with no sort of its own (the directory's order).
    void rafraichit();
    // The card shown on a row of the grid, -1 when none.
    int carte(int ligneVue) const;
    void copie(int ligneVue);
    QPushButton *boutonCommande(const QString &legende, const QString &nom, const QString &icone, const QString &note);

    RepertoireClients m_repertoire;
    Ouverture m_ouverture = Ouverture::Simple;
    std::optional<FicheClient> m_entete;
    ModeleTableTexte *m_modele;
    ProxyTriTexte *m_vue;
    BarreRecherche *m_recherche = nullptr;
    QComboBox *m_titre = nullptr;
    QList<QLineEdit *> m_champs;  // by column; the title (column 0) is m_titre
    QPushButton *m_export, *m_copier, *m_creer, *m_importer, *m_vcard;
};
