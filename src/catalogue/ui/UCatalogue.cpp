/*
 * Shows the catalogue as a two-level tree, rubrics on top and their prestations below, and passes
 * the user's choice on to two child dialogs or to the export signal. The constructor loads
 * m_catalogue first, then gives it to both dialogs and builds the tree from it. A choice travels
 * as IDs stored in the nodes, because the whole tree is deleted and rebuilt after each visit to a
 * dialog. When loading fails, editing is barred twice: the buttons are greyed, and the slots test
 * for it too, since activating a node calls them directly.
 */
#include "UCatalogue.h"

#include "UPrestation.h"
#include "UTitre.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "core/Utilitaires.h"
#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"
#include "core/ui/Placement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// NbColonnes stands last so that it equals the number of columns, 4. A new column goes before it
// and needs a header label and a cell text at the same position.
enum { ColTexte, ColPrix, ColUnite, ColQuantite, NbColonnes };
// Both roles are stored on ColTexte, so they must be read back from that column.
constexpr int RoleId = Qt::UserRole;
constexpr int RoleRubrique = Qt::UserRole + 1;
} // namespace

TFormCatalogue::TFormCatalogue(const QString &dossier, QWidget *parent)
    : QDialog(parent)
    , m_catalogue(dossier)
{
    setObjectName(QStringLiteral("FormCatalogue"));
    setWindowTitle(QStringLiteral("Catalogue de prix"));
    setSizeGripEnabled(true);

    m_arbre = new QTreeWidget(this);
    m_arbre->setObjectName(QStringLiteral("tvCatalogue"));
    m_arbre->setAccessibleName(QStringLiteral("Rubriques et prestations"));
    m_arbre->setColumnCount(NbColonnes);
    m_arbre->setHeaderLabels({QStringLiteral("Rubriques et prestations"), QStringLiteral("Prix HT"), QStringLiteral("Unité"),
                              QStringLiteral("Qté")});
    m_arbre->setUniformRowHeights(true);
    m_arbre->setAlternatingRowColors(true);
    m_arbre->header()->setStretchLastSection(false);
    m_arbre->header()->setSectionResizeMode(ColTexte, QHeaderView::Stretch);
    m_arbre->setColumnWidth(ColPrix, 110);
    m_arbre->setColumnWidth(ColUnite, 60);
    m_arbre->setColumnWidth(ColQuantite, 70);
    connect(m_arbre, &QTreeWidget::itemActivated, this, &TFormCatalogue::noeudActive);

    m_lectureSeule = new QLabel(this);
    m_lectureSeule->setObjectName(QStringLiteral("LabelLectureSeule"));
    m_lectureSeule->setWordWrap(true);
    m_lectureSeule->setStyleSheet(QStringLiteral("color: #a40000;"));
    m_lectureSeule->hide();

    // The legend holds a "&" for the shortcut key, so the accessible name is made from it without
    // that mark.
    const auto bouton = [this](const QString &legende, const char *nom, const char *icone, const QString &bulle) {
        auto *b = new QPushButton(icones::icone(QLatin1String(icone)), legende, this);
        b->setObjectName(QLatin1String(nom));
        b->setAccessibleName(sansMnemonique(legende));
        b->setToolTip(bulle);
        b->setIconSize(QSize(20, 20));
        b->setMinimumWidth(130);
        // Push buttons in a QDialog are auto-default: Enter pressed in the tree would also click
        // one of them.
        b->setAutoDefault(false);
        return b;
    };
    m_btRubriques = bouton(QStringLiteral("&Rubriques"), "BtRubriques", "catalogue", QStringLiteral("Permet regrouper des prestations par dossiers"));
    m_btPrestations = bouton(QStringLiteral("&Prestations"), "BtPrestations", "editer",
                             QStringLiteral("Permet de gerer les prestations (ce que l'on vend)"));
    m_btExporter = bouton(QStringLiteral("&Exporter"), "BtExporter", "tableur",
                          QStringLiteral("Permet d'exporter les données du catalogue vers un tableur."));
    m_btFermer = bouton(QStringLiteral("&fermer"), "BtFermer", "fermer", QStringLiteral("Fermer le catalogue"));
    connect(m_btRubriques, &QPushButton::clicked, this, &TFormCatalogue::BtRubriquesClick);
    connect(m_btPrestations, &QPushButton::clicked, this, &TFormCatalogue::BtPrestationsClick);
    connect(m_btExporter, &QPushButton::clicked, this, &TFormCatalogue::BtExporterClick);
    connect(m_btFermer, &QPushButton::clicked, this, &QDialog::accept);

    auto *colonne = new QVBoxLayout;
    for (QPushButton *b : {m_btRubriques, m_btPrestations, m_btExporter})
        colonne->addWidget(b);
    colonne->addStretch();
    colonne->addWidget(m_btFermer);
    auto *gauche = new QVBoxLayout;
    gauche->addWidget(m_arbre, 1);
    gauche->addWidget(m_lectureSeule);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(12, 12, 12, 12);
    h->setSpacing(12);
    h->addLayout(gauche, 1);
    h->addLayout(colonne);

    // The error text is only kept here; the label below shows it, and showEvent reports it once
    // the window opens.
    m_catalogue.charge(&m_erreurChargement);
    m_rubriques = new TFormTitre(m_catalogue, this);
    m_prestations = new TFormPrestation(m_catalogue, this);
    // existe() is tested first so that instance() is not called when there is no such module; line
    // breaks are then off.
    m_prestations->setSautsDeLigne(TDMFonction::existe() && TDMFonction::instance().reglages.TypeSaisie);
    if (m_catalogue.lectureSeule()) {
        m_lectureSeule->setText(m_erreurChargement);
        m_lectureSeule->setAccessibleName(m_erreurChargement);
        m_lectureSeule->show();
        const QString raison = QStringLiteral("Le catalogue est en lecture seule : un de ses fichiers n'a pas pu être lu.");
        for (QPushButton *b : {m_btRubriques, m_btPrestations})
            b->setToolTip(raison);
    }
    // This sets the enabled state of three buttons, so it has to follow both their creation and
    // the loading.
    construitArbre();
    resize(760, 560);
}

bool TFormCatalogue::estRubrique(const QTreeWidgetItem *noeud)
{
    return noeud && !noeud->parent();
}

qint32 TFormCatalogue::id(const QTreeWidgetItem *noeud)
{
    // 0 stands for "no node", which is also what the callers pass on for "nothing chosen".
    return noeud ? noeud->data(ColTexte, RoleId).toInt() : 0;
}

// Rebuilds every node, so any node pointer taken before the call is dangling afterwards. A
// rubriqueChoisie of 0 selects nothing.
void TFormCatalogue::construitArbre(qint32 rubriqueChoisie)
{
    m_arbre->setUpdatesEnabled(false);
    m_arbre->clear();
    // The prestations of each rubric, in file order, found in one pass.
    QHash<qint32, QList<const Prestation *>> parRubrique;
    // The map holds pointers into the catalogue's list, so that list must not change before the
    // nodes are made. A prestation whose rubric ID matches no rubric gets no node, as only
    // existing rubrics are looked up.
    for (const Prestation &p : m_catalogue.prestations().prestations())
        parRubrique[p.rubrique].append(&p);
    QList<QTreeWidgetItem *> rubriques;
    QFont gras = m_arbre->font();
    gras.setBold(true);
    for (const Rubrique &r : m_catalogue.titres().rubriques()) {
        auto *noeud = new QTreeWidgetItem({r.nom});
        noeud->setData(ColTexte, RoleId, r.id);
        noeud->setFont(ColTexte, gras);
        for (const Prestation *p : parRubrique.value(r.id)) {
            // Rows have a uniform height, so line breaks become spaces in the cell; the tooltip
            // keeps the text as it is.
            auto *enfant = new QTreeWidgetItem(noeud, {QString(p->texte).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                                       util::texteMontant(p->prixHT()), p->unite, util::texteGeneral(p->quantite)});
            enfant->setData(ColTexte, RoleId, p->id);
            enfant->setData(ColTexte, RoleRubrique, r.id);
            enfant->setToolTip(ColTexte, p->texte);
            enfant->setTextAlignment(ColPrix, Qt::AlignRight | Qt::AlignVCenter);
            enfant->setTextAlignment(ColQuantite, Qt::AlignRight | Qt::AlignVCenter);
        }
        rubriques << noeud;
    }
    // The nodes join the tree before the loop below, because expanding an item or making it
    // current has no effect outside a tree.
    m_arbre->addTopLevelItems(rubriques);
    for (QTreeWidgetItem *noeud : std::as_const(rubriques))
        if (rubriqueChoisie && id(noeud) == rubriqueChoisie) {
            m_arbre->setCurrentItem(noeud);
            noeud->setExpanded(true);
        }
    m_arbre->setUpdatesEnabled(true);
    const bool rempli = !rubriques.isEmpty();
    m_btPrestations->setEnabled(rempli && !m_catalogue.lectureSeule());
    m_btExporter->setEnabled(rempli);
    m_btRubriques->setEnabled(!m_catalogue.lectureSeule());
}

qint32 TFormCatalogue::rubriqueSelectionnee() const
{
    const QTreeWidgetItem *noeud = m_arbre->currentItem();
    // A node can be current without being selected, for instance after Ctrl+click on it, so both
    // are checked.
    if (!noeud || !noeud->isSelected())
        return 0;
    return id(estRubrique(noeud) ? noeud : noeud->parent());
}

void TFormCatalogue::BtRubriquesClick()
{
    if (m_catalogue.lectureSeule())
        return;
    // The ID is read before the dialog runs and serves again after it, to reopen the same rubric
    // in the new tree.
    const qint32 rubrique = rubriqueSelectionnee();
    m_rubriques->setRubriqueChoisie(rubrique);
    m_rubriques->exec();
    construitArbre(rubrique);
}

void TFormCatalogue::BtPrestationsClick()
{
    const QTreeWidgetItem *noeud = m_arbre->currentItem();
    if (!noeud || !noeud->isSelected()) {
        Messagerie::courante().bip();
        Messagerie::courante().avertissement(QStringLiteral("Commencez par selectionner une rubrique ou une prestation."));
        return;
    }
    if (m_catalogue.lectureSeule())
        return;
    // A rubric node 4 gives (4, 0); prestation 12 under it gives (4, 12).
    m_prestations->prepare(rubriqueSelectionnee(), estRubrique(noeud) ? 0 : id(noeud));
    m_prestations->exec();
    // From here on noeud points to a deleted item. The first rubric becomes current so that the
    // buttons have a selection to work on.
    construitArbre();
    if (QTreeWidgetItem *premier = m_arbre->topLevelItem(0))
        m_arbre->setCurrentItem(premier);
}

void TFormCatalogue::BtExporterClick()
{
    emit exportDemande(m_catalogue.tableExport());
}

void TFormCatalogue::noeudActive(QTreeWidgetItem *noeud)
{
    if (!noeud)
        return;
    // The slots below read the current node rather than take one as an argument, so it must be set
    // first.
    m_arbre->setCurrentItem(noeud);
    if (estRubrique(noeud))
        BtRubriquesClick();
    else
        BtPrestationsClick();
}

void TFormCatalogue::showEvent(QShowEvent *event)
{
    // Spontaneous events come from the window system, as when a minimised window returns; they
    // must neither move the window nor repeat the error.
    if (!event->spontaneous()) {
        restaurePlacementInitial(this, QSize(760, 560));
        // Queued, so that the modal message opens from the event loop and not in the middle of the
        // show event.
        if (!m_erreurChargement.isEmpty())
            QMetaObject::invokeMethod(this, [this] { Messagerie::courante().erreur(m_erreurChargement); }, Qt::QueuedConnection);
    }
    QDialog::showEvent(event);
}

void TFormCatalogue::done(int resultat)
{
    // Saved before QDialog::done, which hides the window. Accepting, rejecting and closing all
    // come through here.
    sauvePlacement(this, true);
    QDialog::done(resultat);
}
