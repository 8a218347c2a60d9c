/*
 * Offers a tree of sources on the left and the lines of the chosen one on the right, and inserts
 * lines into the document at a position that moves on with each insertion. Each tree node carries
 * a kind and a number; choosing one stores its source in m_source and m_donnee, reads the lines
 * afresh and fills the list. Sending then takes either the selected lines, as cell texts, or the
 * whole source, read again from the dossier. The top-level order is fixed: the catalogue root,
 * then the quotes, then the imported projects. Quotes are rebuilt at each opening, while the other
 * two change only through their own methods.
 */
#include "UFormSelection.h"

#include "catalogue/ClassPrestation.h"
#include "catalogue/ClassTitre.h"
#include "core/Messagerie.h"
#include "core/ui/Icones.h"
#include "core/ui/Placement.h"
#include "dossier/UDmGestion.h"
#include "editing/DocumentEdite.h"
#include "editing/SelectionLignes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The first two roles are set on every node by noeud(); the two rates are set on quotes only.
constexpr int RoleDonnee = Qt::UserRole;
constexpr int RoleGenre = Qt::UserRole + 1;
constexpr int RoleTaux100 = Qt::UserRole + 2;
constexpr int RoleTaux = Qt::UserRole + 3;
enum { ColLibelle, ColQte, ColUnite, ColPrix, ColMonnaie1, ColTotal, ColMonnaie2, NbColonnes };

// The node belongs to no tree yet: the caller must attach it, and the tree then owns it.
QTreeWidgetItem *noeud(const QString &texte, int donnee, TFormSelection::Genre genre)
{
    auto *n = new QTreeWidgetItem({texte});
    n->setData(0, RoleDonnee, donnee);
    n->setData(0, RoleGenre, int(genre));
    n->setToolTip(0, texte);
    return n;
}
} // namespace

TFormSelection::TFormSelection(TDocumentEdite &document, const QString &dossierCatalogue, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_dossierCatalogue(dossierCatalogue)
{
    setObjectName(QStringLiteral("TheWinSelection"));
    setWindowTitle(QStringLiteral("Sélection"));
    setSizeGripEnabled(true);
    // A replaceable source for the open dossier. Without the module it yields a null node, which
    // the callers test with estNul() before building nodes.
    dossier = [] { return TDMGestion::existe() ? TDMGestion::instance().racine() : NoeudDossier(); };

    m_arbre = new QTreeWidget(this);
    m_arbre->setObjectName(QStringLiteral("tvDevis"));
    m_arbre->setAccessibleName(QStringLiteral("Sources"));
    m_arbre->setHeaderHidden(true);
    m_arbre->setMinimumWidth(220);
    // Long quote and project captions scroll sideways rather than being cut.
    m_arbre->header()->setStretchLastSection(false);
    m_arbre->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This root stays at index 0 for the window's whole life; showEvent relies on that when it
    // inserts the quotes at index 1.
    m_catalogue = noeud(QStringLiteral("Catalogue des prix"), -1, RacineCatalogue);
    m_arbre->addTopLevelItem(m_catalogue);
    // Following the current item rather than clicks makes the arrow keys fill the list too.
    connect(m_arbre, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *courant) { noeudChoisi(courant); });

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("LvDevis"));
    m_liste->setAccessibleName(QStringLiteral("Lignes"));
    m_liste->setRootIsDecorated(false);
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setAlternatingRowColors(true);
    m_liste->setColumnCount(NbColonnes);
    m_liste->setHeaderLabels({QStringLiteral("Libellé"), QStringLiteral("Qté"), QString(), QStringLiteral("PU HT"), QString(),
                              QStringLiteral("Total HT"), QString()});
    const int largeurs[NbColonnes] = {300, 60, 30, 60, 22, 80, 22};
    for (int c = 0; c < NbColonnes; ++c)
        m_liste->setColumnWidth(c, largeurs[c]);
    m_liste->header()->setStretchLastSection(false);
    m_liste->header()->setSectionResizeMode(ColLibelle, QHeaderView::Stretch);
    for (int c : {ColQte, ColPrix, ColTotal})
        m_liste->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this, &TFormSelection::BtSelectionnerClick);

    m_selectionner = new QPushButton(icones::icone(QStringLiteral("valider")), QStringLiteral("&Selectionner"), this);
    m_selectionner->setObjectName(QStringLiteral("BtSelectionner"));
    m_selectionner->setAccessibleName(QStringLiteral("Selectionner"));
    m_selectionner->setToolTip(QStringLiteral("Envoi vers le document"));
    // Enter in the list or the tree therefore sends the lines.
    m_selectionner->setDefault(true);
    connect(m_selectionner, &QPushButton::clicked, this, &TFormSelection::BtSelectionnerClick);
    m_fermer = new QPushButton(icones::icone(QStringLiteral("fermer")), QStringLiteral("&fermer"), this);
    m_fermer->setObjectName(QStringLiteral("BtFermer"));
    m_fermer->setAccessibleName(QStringLiteral("fermer"));
    m_fermer->setToolTip(QStringLiteral("Annuler"));
    m_fermer->setAutoDefault(false);
    connect(m_fermer, &QPushButton::clicked, this, &QDialog::reject);

    auto *separation = new QSplitter(this);
    separation->setObjectName(QStringLiteral("Separation"));
    separation->addWidget(m_arbre);
    separation->addWidget(m_liste);
    separation->setStretchFactor(1, 1);
    separation->setSizes({320, 580});
    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(m_selectionner);
    boutons->addWidget(m_fermer);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->addWidget(separation, 1);
    v->addLayout(boutons);
    // Needs m_catalogue to exist. The window is not visible yet, so a read error raises no message
    // at this point.
    chargeCatalogue();
    resize(920, 520);
}

// Neither this nor donnee() tests for null, so callers check the node first. A node without the
// role would read as 0, that is RacineCatalogue.
TFormSelection::Genre TFormSelection::genre(const QTreeWidgetItem *noeud)
{
    return Genre(noeud->data(0, RoleGenre).toInt());
}

int TFormSelection::donnee(const QTreeWidgetItem *noeud)
{
    return noeud->data(0, RoleDonnee).toInt();
}

NoeudDossier TFormSelection::dossierOuvert() const
{
    return dossier ? dossier() : NoeudDossier();
}

void TFormSelection::chargeCatalogue()
{
    // takeChildren detaches the old rubrics and leaves them to the caller to delete; the root
    // itself is kept.
    qDeleteAll(m_catalogue->takeChildren());
    TTitre titres;
    titres.setFichier(m_dossierCatalogue + TTitre::nomFichier());
    QString erreur;
    if (!titres.charge(&erreur) && isVisible())
        Messagerie::courante().erreur(erreur);
    for (const Rubrique &r : titres.rubriques())
        m_catalogue->addChild(noeud(r.nom, r.id, RubriqueCatalogue));
    m_catalogue->setExpanded(true);
}

void TFormSelection::retireRacines(Genre g)
{
    // Goes backwards because removing a node shifts those after it: going up, the node following a
    // removed one would be skipped. Deleting a root deletes its children as well.
    for (int i = m_arbre->topLevelItemCount() - 1; i >= 0; --i)
        if (genre(m_arbre->topLevelItem(i)) == g)
            delete m_arbre->takeTopLevelItem(i);
}

void TFormSelection::construitImportations(const NoeudDossier &racine)
{
    // The old projects go first, so a second call does not double them and a null node simply
    // empties this part of the tree.
    retireRacines(Importation);
    if (racine.estNul())
        return;
    for (const selection::SourceImportation &s : selection::importations(racine)) {
        QTreeWidgetItem *projet = noeud(s.texte, s.id, Importation);
        for (const selection::SourceImportation::Rubrique &r : s.rubriques)
            projet->addChild(noeud(r.libelle, r.id, RubriqueImportee));
        m_arbre->addTopLevelItem(projet);
    }
}

// The catalogue root stays, as it does not depend on a dossier.
void TFormSelection::retireDossier()
{
    retireRacines(Devis);
    retireRacines(Importation);
    m_liste->clear();
}

// The "centre" property tells showEvent, which runs inside exec(), not to restore the saved
// placement over this position. It is cleared afterwards so that the next opening restores it
// again.
int TFormSelection::ouvre(int ligneCourante, bool centre)
{
    m_ligneCourante = ligneCourante;
    if (centre) {
        // Both centres are subtracted to get the top left corner: on an available area of 1920 x
        // 1040 at (0, 0), a 920 x 520 window goes to (959 - 459, 519 - 259) = (500, 260).
        if (const QScreen *ecran = screen())
            move(ecran->availableGeometry().center() - rect().center());
        setProperty("centre", true);
    }
    const int resultat = exec();
    setProperty("centre", false);
    return resultat;
}

void TFormSelection::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (!property("centre").toBool())
            restaurePlacementInitial(this, QSize(920, 520));
        // The quotes may have changed since the last opening: their nodes are made anew.
        retireRacines(Devis);
        const NoeudDossier racine = dossierOuvert();
        if (!racine.estNul()) {
            QList<QTreeWidgetItem *> devis;
            for (const selection::SourceDevis &s : selection::devis(racine, m_document.idDocument)) {
                QTreeWidgetItem *n = noeud(s.texte, s.id, Devis);
                n->setData(0, RoleTaux100, s.taux100);
                n->setData(0, RoleTaux, s.taux);
                devis << n;
            }
            // Index 1 puts the quotes after the catalogue and before the imported projects, which
            // were added at the end.
            m_arbre->insertTopLevelItems(1, devis);
        }
        // With the tree's signals blocked noeudChoisi does not run for this change, so the list
        // and the remembered source are reset by hand.
        const QSignalBlocker bloque(m_arbre);
        m_arbre->setCurrentItem(nullptr);
        m_liste->clear();
        m_source = 0;
        m_donnee = -1;
    }
    QDialog::showEvent(event);
}

void TFormSelection::done(int resultat)
{
    sauvePlacement(this, true);
    QDialog::done(resultat);
}

// Appends one row per string list, its texts in column order; the caller has already emptied the
// list.
void TFormSelection::listeLignes(const QList<QStringList> &lignes)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(lignes.size());
    for (const QStringList &l : lignes) {
        auto *item = new QTreeWidgetItem(l);
        for (int c : {ColQte, ColPrix, ColTotal})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    m_liste->addTopLevelItems(items);
}

void TFormSelection::noeudChoisi(QTreeWidgetItem *n)
{
    m_liste->clear();
    if (!n)
        return;
    // The tree has two levels, so a parent is always a root. Rubric 7 of project 3 gives m_source
    // 3 and m_donnee 7; the project itself gives 3 and -1.
    const QTreeWidgetItem *racine = n->parent() ? n->parent() : n;
    m_source = donnee(racine);
    m_donnee = n->parent() ? donnee(n) : -1;
    const NoeudDossier dossier = dossierOuvert();
    switch (genre(n)) {
    case RubriqueCatalogue: {
        // The file is read at each choice, so the list follows what the catalogue holds on disk at
        // that moment.
        TPrestation prestations;
        prestations.setFichier(m_dossierCatalogue + TPrestation::nomFichier());
        QString erreur;
        if (!prestations.charge(&erreur))
            Messagerie::courante().erreur(erreur);
        QList<QStringList> lignes;
        for (const Prestation &p : prestations.prestations())
            if (p.rubrique == m_donnee)
                lignes << TPrestation::colonnesSelection(p);
        listeLignes(lignes);
        break;
    }
    case RubriqueImportee:
        operationDossier([&] {
            for (const NoeudImportation &i : dossier.ImportationS())
                if (i.ID() == m_source)
                    for (const NoeudRubrique &r : i.Rubriques())
                        if (r.ID() == m_donnee) {
                            // The return that follows leaves the lambda, and so all the loops at
                            // once, but not noeudChoisi.
                            listeLignes(selection::lignesRubriqueImportee(r));
                            return;
                        }
        });
        break;
    case Devis: {
        // The source is put together again from what showEvent stored in the node.
        const selection::SourceDevis source{m_source, n->text(0), n->data(0, RoleTaux).toDouble(), n->data(0, RoleTaux100).toInt()};
        const QString question = selection::questionTaux(m_document, source);
        // An empty question means there is nothing to ask. Answering no leaves the document's rate
        // alone, and the lines are listed all the same.
        if (!question.isEmpty() && Messagerie::courante().confirmationOuiNon(question))
            selection::appliqueTaux(m_document, source.taux);
        operationDossier([&] {
            // The ID is matched together with the type "DE"; BtSelectionnerClick uses the same
            // pair, so it sends the quote that is listed here.
            for (const NoeudDocument &d : dossier.DocumentS())
                if (d.TypeDoc() == QStringLiteral("DE") && d.ID() == m_source) {
                    listeLignes(selection::lignesDevis(d));
                    return;
                }
        });
        break;
    }
    // These roots list nothing, yet an imported project can still be sent whole.
    case RacineCatalogue:
    case Importation:
        break;
    }
}

// Selected lines come first, whatever the node. Without any, a quote, a project or an imported
// rubric is inserted whole from the dossier, and a catalogue rubric from the list. With the
// catalogue root or no node, nothing is inserted.
void TFormSelection::BtSelectionnerClick()
{
    InsertionLignes insertion(m_document, m_ligneCourante);
    const QTreeWidgetItem *n = m_arbre->currentItem();
    const bool lignesChoisies = !m_liste->selectedItems().isEmpty();
    if (!lignesChoisies && n && (genre(n) == Devis || genre(n) == Importation || genre(n) == RubriqueImportee)) {
        const NoeudDossier dossier = dossierOuvert();
        QString erreur;
        const bool lu = operationDossier([&] {
            if (genre(n) == Devis) {
                for (const NoeudDocument &d : dossier.DocumentS())
                    if (d.TypeDoc() == QStringLiteral("DE") && d.ID() == m_source)
                        insertion.insereDevis(d);
                return;
            }
            // For a project every rubric passes, as the kind is tested before the ID; for an
            // imported rubric only the one with m_donnee does.
            for (const NoeudImportation &i : dossier.ImportationS())
                if (i.ID() == m_source)
                    for (const NoeudRubrique &r : i.Rubriques())
                        if (genre(n) == Importation || r.ID() == m_donnee)
                            insertion.insereRubriqueImportee(r);
        }, &erreur);
        if (!lu)
            Messagerie::courante().erreur(erreur);
    } else if (lignesChoisies || (n && genre(n) == RubriqueCatalogue)) {
        // A rubric chosen without lines: its title, then all its lines.
        if (!lignesChoisies) {
            // The title goes in before the lines so that it stands above them; selecting
            // everything then lets the loop below serve both cases.
            insertion.insereTitre(n->text(0));
            m_liste->selectAll();
        }
        // Walks the rows instead of selectedItems(), whose order is not guaranteed, so that the
        // lines arrive in the order shown.
        for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = m_liste->topLevelItem(i);
            if (!item->isSelected())
                continue;
            QStringList cellules;
            for (int c = 0; c < NbColonnes; ++c)
                cellules << item->text(c);
            insertion.insereLigneListe(cellules);
        }
    }
    // Totals are computed before the signals go out, so their receivers find them up to date.
    m_document.CalculTotaux();
    if (insertion.nombre() > 0) {
        // The new position is kept, so the next click in the same opening continues from there
        // instead of going back to the line given to ouvre().
        m_ligneCourante = insertion.ligneCourante();
        emit ligneCouranteChangee(m_ligneCourante);
        emit lignesInserees();
    }
}
