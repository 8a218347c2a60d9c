/*
 * Runs the modal window over the client directory: ouvre() reads the file, remembers the opening
 * mode and the dossier's client header, and closing the window stores column widths and saves
 * changes. The grid shows the directory through a sorting proxy, so a row number of the grid goes
 * through carte() before it reaches m_repertoire. Edits are made in the inputs, applied to the
 * directory by valider(), and shown again by rafraichit(). Cards leave by the ficheCopiee signal,
 * the spreadsheet list or a vCard file, and come in by hand, from the header or from an imported
 * file.
 */
#include "UFormFichierClient.h"

#include "ChampsRepertoire.h"
#include "browse/ExportTableur.h"
#include "browse/ui/ModeleTableTexte.h"
#include "browse/ui/PlacementInitial.h"
#include "browse/ui/UExport.h"
#include "core/AtomicFile.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "core/ui/BarreRecherche.h"
#include "core/ui/Icones.h"
#include "directories/CarteVisite.h"
#include "directories/ImportClients.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using R = RepertoireClients;

TDMFonction &fonction()
{
    return TDMFonction::instance();
}
} // namespace

TFormFichierClient::TFormFichierClient(QWidget *parent)
    : TFormTabRef(parent)
    , m_repertoire(fonction().CheminDatas)
    , m_modele(new ModeleTableTexte(this))
    , m_vue(new ProxyTriTexte(m_modele, this))
{
    setObjectName(QStringLiteral("FormFichierClient"));
    setWindowTitle(QStringLiteral("Répertoire"));
    m_modele->setTable(m_repertoire.table());
    setModele(m_vue);
    QTableView *grille = liste();
    grille->setObjectName(QStringLiteral("GrilleClient"));
    grille->setAccessibleName(QStringLiteral("Fiches des clients"));
    grille->setShowGrid(true);
    // A stretched last column would follow the window's width, and quandFerme() would then store
    // that width as if the user had chosen it.
    grille->horizontalHeader()->setStretchLastSection(false);
    // No sort of the grid's own until a header is clicked: the directory's order, by name.
    grille->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    prepareGrille(grille, m_repertoire.table(), true);
    // The double click copies a card in the Ajout opening, while the Copier button serves the Vide
    // one. It is ignored during an edit, because copie() closes the window.
    connect(grille, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (m_ouverture == Ouverture::Ajout && !enEdition())
            copie(i.row());
    });
    boutonMonter()->hide();
    boutonDescendre()->hide();

    m_copier = boutonCommande(QStringLiteral("Copier"), QStringLiteral("btn_Copier"), QStringLiteral("valider"),
                              QStringLiteral("Copie la fiche actuelle dans le dossier courant"));
    m_creer = boutonCommande(QStringLiteral("Créer"), QStringLiteral("Btn_creer"), QStringLiteral("ajouter"),
                             QStringLiteral("Une fiche client avec les infos du dossier courant."));
    m_export = boutonCommande(QStringLiteral("&Tableur"), QStringLiteral("BtExport"), QStringLiteral("tableur"),
                              QStringLiteral("Copie la liste des clients vers un tableur"));
    m_importer = boutonCommande(QStringLiteral("&Importer..."), QStringLiteral("BtImporter"), QStringLiteral("dossier-ouvrir"),
                                QStringLiteral("Ajoute les clients d'un fichier CSV ou vCard (téléphone, autre logiciel)"));
    m_vcard = boutonCommande(QStringLiteral("v&Card..."), QStringLiteral("BtVCard"), QStringLiteral("clients"),
                             QStringLiteral("Enregistre les fiches au format vCard (téléphone, messagerie)"));
    connect(m_copier, &QPushButton::clicked, this, &TFormFichierClient::btn_CopierClick);
    connect(m_creer, &QPushButton::clicked, this, &TFormFichierClient::Btn_creerClick);
    connect(m_export, &QPushButton::clicked, this, &TFormFichierClient::BtExportClick);
    connect(m_importer, &QPushButton::clicked, this, &TFormFichierClient::BtImporterClick);
    connect(m_vcard, &QPushButton::clicked, this, &TFormFichierClient::BtVCardClick);
    // Both start hidden: showEvent() decides about Créer, and clicListe() shows Copier once a card
    // has been picked.
    m_copier->hide();
    m_creer->hide();

    creeChamps();

    choisitFichierExport = [this](const QString &dossier) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Copie de la liste des clients"), dossier,
                                            ExportTableur::filtreFichiers());
    };
    choisitFichierImport = [this](const QString &dossier) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Importer des clients"), dossier,
                                            QStringLiteral("Contacts (*.csv *.vcf *.vcard *.txt);;Tous les fichiers (*)"));
    };
    choisitFichierVCard = [this](const QString &dossier) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer les fiches au format vCard"),
                                            dossier + QStringLiteral("Clients.vcf"), QStringLiteral("vCard (*.vcf)"));
    };
    resize(1040, 560);
}

TFormFichierClient::~TFormFichierClient() = default;

QPushButton *TFormFichierClient::boutonCommande(const QString &legende, const QString &nom, const QString &icone, const QString &note)
{
    auto *b = new QPushButton(icones::icone(icone), legende, this);
    b->setObjectName(nom);
    b->setToolTip(note);
    b->setIconSize(QSize(16, 16));
    b->setMinimumWidth(118);
    // Qt makes a dialog's push buttons auto-default, so Return typed in an input could otherwise
    // press one of these commands.
    b->setAutoDefault(false);
    ajouteBouton(b, 1);
    return b;
}

void TFormFichierClient::creeChamps()
{
    // The find bar first: under the grid, above the card's inputs.
    m_recherche = new BarreRecherche(liste(), zoneChamps());
    exclutDesChamps(m_recherche);
    for (QAbstractButton *b : m_recherche->findChildren<QAbstractButton *>())
        setTag(b, 1);
    // The bar works with rows of the grid, the model with rows of the table, so each row is
    // translated first. A row that has no source gives an empty list, since value() accepts -1.
    m_recherche->setLigne([this](int ligne) { return m_modele->table().lignes.value(m_vue->ligneSource(ligne)); });

    m_titre = new QComboBox(zoneChamps());
    m_titre->setObjectName(QStringLiteral("CbTitre"));
    m_titre->setEditable(true);
    m_titre->addItems(FicheClient::civilites());
    m_titre->lineEdit()->setMaxLength(30);
    m_titre->setAccessibleName(QStringLiteral("Titre"));
    const auto champ = [this](const char *nom, const QString &libelle) { return champRepertoire(zoneChamps(), QLatin1String(nom), libelle); };
    // The slot of R::Titre stays null because the title has a combo box instead of a line edit.
    // Loops over m_champs must allow for that hole, as saisie() and afficheSaisie() do.
    m_champs.fill(nullptr, R::NbColonnes);
    m_champs[R::Nom] = champ("Ed_NomClient", QStringLiteral("Nom"));
    m_champs[R::Telephone] = champ("Ed_Tel", QStringLiteral("Tel"));
    m_champs[R::Portable] = champ("Ed_Port", QStringLiteral("Portable"));
    m_champs[R::Mail] = champ("Ed_Mail", QStringLiteral("Mail"));
    m_champs[R::Libre] = champ("Ed_libre", QStringLiteral("Libre"));
    m_champs[R::TVA] = champ("ed_TVA", QStringLiteral("N° TVA"));
    m_champs[R::Adresse1] = champ("Ed_AdrClient1", QStringLiteral("Adresse"));
    m_champs[R::Adresse2] = champ("Ed_AdrClient2", QStringLiteral("Adresse, suite"));
    m_champs[R::Adresse3] = champ("Ed_AdrClient3", QStringLiteral("Adresse, fin"));
    m_champs[R::CodePostal] = champ("Ed_CP_Client", QStringLiteral("Code postal"));
    m_champs[R::Commune] = champ("Ed_CommuneClient", QStringLiteral("Commune"));

    // Three columns, so that the grid keeps most of the height: who, where, how to reach.
    // The buttons hold A, E, S, V, N, F, T, I and C as their keys.
    auto *identite = new QFormLayout;
    identite->addRow(QStringLiteral("Tit&re"), m_titre);
    identite->addRow(QStringLiteral("N&om"), m_champs[R::Nom]);
    identite->addRow(QStringLiteral("Te&l"), m_champs[R::Telephone]);
    identite->addRow(QStringLiteral("&Portable"), m_champs[R::Portable]);

    QGroupBox *adresse = groupeAdresse(zoneChamps(), {m_champs[R::Adresse1], m_champs[R::Adresse2], m_champs[R::Adresse3]},
                                       m_champs[R::CodePostal], m_champs[R::Commune]);

    auto *contact = new QFormLayout;
    contact->addRow(QStringLiteral("&Mail"), m_champs[R::Mail]);
    contact->addRow(QStringLiteral("Li&bre"), m_champs[R::Libre]);
    contact->addRow(QStringLiteral("N° TVA"), m_champs[R::TVA]);

    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(12);
    rangee->addLayout(identite, 4);
    rangee->addWidget(adresse, 5);
    rangee->addLayout(contact, 4);
    auto *v = new QVBoxLayout(zoneChamps());
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_recherche);
    v->addLayout(rangee);

    // Keyboard order: down each column, left to right.
    QWidget *avant = m_titre;
    for (int c : {R::Nom, R::Telephone, R::Portable, R::Adresse1, R::Adresse2, R::Adresse3, R::CodePostal, R::Commune, R::Mail,
                  R::Libre, R::TVA}) {
        // setTabOrder() places its second widget just after its first, so the chain holds only if
        // avant moves on at each step: title, name, telephone, and so on to the VAT number.
        setTabOrder(avant, m_champs[c]);
        avant = m_champs[c];
    }
}

// Gathers the inputs in column order, taking column R::Titre from the combo box, since m_champs
// has no widget there. The result has one cell per table column and goes through normalise()
// before valider() hands it to the directory.
QStringList TFormFichierClient::saisie() const
{
    QStringList s;
    for (int c = 0; c < R::NbColonnes; ++c)
        s << (c == R::Titre ? m_titre->currentText() : m_champs[c]->text());
    return R::normalise(s);
}

// Fills the inputs from a row of cells. A row shorter than the table leaves the remaining inputs
// empty, since value() gives an empty string past the end, so nothing of the card shown before
// remains.
void TFormFichierClient::afficheSaisie(const QStringList &cellules)
{
    m_titre->setEditText(cellules.value(R::Titre));
    for (int c = 0; c < R::NbColonnes; ++c)
        if (m_champs[c])
            m_champs[c]->setText(cellules.value(c));
}

// Example: with the grid sorted on the town, its row 0 may be card 7 of the directory, and 7 is
// the number m_repertoire understands. Passing it the grid's row would change or remove another
// client's card.
int TFormFichierClient::carte(int ligneVue) const
{
    return m_vue->ligneSource(ligneVue);
}

// Called after anything that may alter or reorder the cards. The proxy's sort and the header's
// arrow are dropped together, so that the arrow never announces an order the rows no longer have.
// The widths are then set again from the table.
void TFormFichierClient::rafraichit()
{
    m_vue->sort(-1);
    liste()->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_modele->setTable(m_repertoire.table());
    ajusteLargeurs(liste(), m_repertoire.table());
}

// Returns the result of exec(), or Rejected when the window was not shown at all. A failed read
// that still left cards to be written gives the message and then opens as usual.
int TFormFichierClient::ouvre(Ouverture ouverture, const std::optional<FicheClient> &entete)
{
    QString erreur;
    if (!m_repertoire.ouvre(&erreur)) {
        Messagerie::courante().erreur(erreur);
        // A directory that could not be read is not shown, so that nothing is written over it;
        // one read from the older file but not yet written is.
        if (!m_repertoire.modifie())
            return QDialog::Rejected;
    }
    // Both must be set before exec(), because showEvent() reads them to choose the buttons.
    m_ouverture = ouverture;
    m_entete = entete;
    const int resultat = exec();
    // The opening mode lasts one showing.
    m_ouverture = Ouverture::Simple;
    m_entete.reset();
    return resultat;
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. They must not refresh the grid or empty the title, or an edit in progress would be
// disturbed.
void TFormFichierClient::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        rafraichit();
        m_vue->setBandesReglages(fonction().reglages.Color1, fonction().reglages.Color2, fonction().reglages.GrilleInterligne);
        m_copier->hide();
        // Créer needs a header to copy from, so it stays hidden when no dossier is open, even in
        // the Ajout opening.
        m_creer->setVisible(m_ouverture == Ouverture::Ajout && m_entete);
    }
    TFormTabRef::showEvent(event);
    if (!event->spontaneous()) {
        restaurePlacementInitial(this, QSize(1040, 560));
        m_titre->setEditText(QString());
    }
}

// Shows the clicked card in the inputs. A row without a card changes nothing. Copier appears here,
// in the Vide opening with a dossier open, because there is now a card to copy.
void TFormFichierClient::clicListe(int ligne)
{
    const int i = carte(ligne);
    if (i < 0)
        return;
    afficheSaisie(m_repertoire.fiche(i));
    m_copier->setVisible(m_ouverture == Ouverture::Vide && m_entete);
}

// The combo box is emptied here, next to the base class's own work. Btn_creerClick() relies on
// this order: it calls ajouter() first and fills the inputs afterwards.
void TFormFichierClient::ajouter()
{
    TFormTabRef::ajouter();
    m_titre->setEditText(QString());
    m_copier->hide();
}

void TFormFichierClient::annuler()
{
    TFormTabRef::annuler();
    m_titre->setEditText(QString());
    m_copier->hide();
}

// Applies the pending edit: S removes the memorised card, A adds the inputs as a new one, E
// replaces the memorised card with them. The directory is changed in memory here; the file is
// written when the window closes.
void TFormFichierClient::valider()
{
    // The mode and the card number are taken before anything changes. rafraichit() drops the
    // grid's sort, after which the memorised row could stand for another card, and the mode is
    // tested again after the base class's valider() has run.
    const QChar m = mode();
    const int i = carte(ligneMemorisee());
    if (m == QLatin1Char('S'))
        m_repertoire.supprime(i);
    else if (m == QLatin1Char('A'))
        m_repertoire.ajoute(saisie());
    else if (m == QLatin1Char('E'))
        m_repertoire.remplace(i, saisie());
    // A new or renamed card may belong elsewhere in the list, so the order is restored before the
    // grid is filled again.
    m_repertoire.trieParNom();
    rafraichit();
    TFormTabRef::valider();
    m_titre->setEditText(QString());
    m_copier->hide();
    // A card made from the client header ends the visit.
    if (m == QLatin1Char('A') && m_ouverture == Ouverture::Ajout)
        accept();
}

// The widths go into the directory before the save, so that they are part of what sauveSiModifie()
// considers. sectionSize() takes the logical column, which matches the table's column even if the
// user has moved sections.
void TFormFichierClient::quandFerme()
{
    const QHeaderView *entete = liste()->horizontalHeader();
    for (int c = 0; c < R::NbColonnes; ++c)
        m_repertoire.setLargeur(c, entete->sectionSize(c));
    QString erreur;
    if (!m_repertoire.sauveSiModifie(&erreur))
        Messagerie::courante().erreur(erreur);
}

// Sends the card out in the header's form, then closes the window with Accepted. Without a card on
// that row, nothing is sent and the window stays open.
void TFormFichierClient::copie(int ligneVue)
{
    const int i = carte(ligneVue);
    if (i < 0)
        return;
    emit ficheCopiee(R::ficheEntete(m_repertoire.fiche(i)));
    accept();
}

// The conditions are checked again here, since the method is public and can be called while the
// button is hidden.
void TFormFichierClient::btn_CopierClick()
{
    if (m_ouverture == Ouverture::Vide && m_entete && !enEdition())
        copie(ligneCourante());
}

// Starts an addition with the inputs filled from the dossier's header. Nothing enters the
// directory until valider(), so the user can still correct or cancel the card.
void TFormFichierClient::Btn_creerClick()
{
    if (!m_entete || enEdition())
        return;
    ajouter();
    // Must follow ajouter(), which empties the title and would erase the one coming from the
    // header.
    afficheSaisie(R::cellules(*m_entete));
    // Stays hidden for the rest of this showing; showEvent() brings it back.
    m_creer->hide();
}

// Hands over the proxy rather than the model, so the list is taken as the grid presents it.
void TFormFichierClient::BtExportClick()
{
    exporteListe(QStringLiteral("Confirmez la copie de la liste des clients vers un tableur"), *m_vue, choisitFichierExport);
}

// Reads the chosen file, merges its cards into the directory and writes the directory at once,
// without waiting for the window to close. A cancelled dialog or an unreadable file leaves the
// directory as it was.
void TFormFichierClient::BtImporterClick()
{
    const QString chemin = choisitFichierImport ? choisitFichierImport(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) : QString();
    if (chemin.isEmpty())
        return;
    QString erreur;
    const std::optional<QList<QStringList>> fiches = ImportClients::lit(chemin, &erreur);
    if (!fiches) {
        Messagerie::courante().erreur(erreur);
        return;
    }
    const R::BilanImport bilan = m_repertoire.importe(*fiches);
    // Refreshed before the save, so the grid matches the directory in memory even when writing
    // fails.
    rafraichit();
    if (!m_repertoire.sauve(&erreur)) {
        Messagerie::courante().erreur(erreur);
        return;
    }
    // With 1 card added and 3 already present the text reads "1 fiche importée." and, on a second
    // line, "3 fiches étaient déjà dans le répertoire." The second line is left out when none was
    // present.
    QString texte = bilan.ajoutees == 1 ? QStringLiteral("1 fiche importée.") : QStringLiteral("%1 fiches importées.").arg(bilan.ajoutees);
    if (bilan.presentes > 0)
        texte += bilan.presentes == 1 ? QStringLiteral("\n1 fiche était déjà dans le répertoire.")
                                      : QStringLiteral("\n%1 fiches étaient déjà dans le répertoire.").arg(bilan.presentes);
    Messagerie::courante().information(texte);
}

void TFormFichierClient::BtVCardClick()
{
    const QString exports = fonction().CheminExports;
    // Created beforehand, so that the dialog can start in this folder on first use.
    QDir().mkpath(exports);
    QString chemin = choisitFichierVCard ? choisitFichierVCard(exports) : QString();
    if (chemin.isEmpty())
        return;
    // "Amis" becomes "Amis.vcf", while "Amis.VCF" is kept as typed.
    if (!chemin.endsWith(QStringLiteral(".vcf"), Qt::CaseInsensitive))
        chemin += QStringLiteral(".vcf");
    QString erreur;
    // The rows come from the proxy, so the vCards follow the grid's current order, including a
    // sort by a clicked header.
    if (!writeFileAtomically(chemin, CarteVisite::ecris(m_vue->lignesDansLOrdre()), &erreur)) {
        Messagerie::courante().erreur(erreur);
        return;
    }
    Messagerie::courante().information(
        QStringLiteral("%1 fiches enregistrées dans %2").arg(m_repertoire.nombre()).arg(QDir::toNativeSeparators(chemin)));
}
