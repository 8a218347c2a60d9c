/*
 * Runs the supplier directory window: each showing reads the file, fills the grid and offers the
 * inputs for editing, and closing writes back what changed. The grid is filled in the directory's
 * order, so a row number is also the card's index in m_repertoire, without any translation. An
 * edit goes from the inputs through saisie() to the directory, and the whole grid is then rebuilt
 * from it. A failed read sets m_illisible, which hides the add button and blocks the save.
 */
#include "UFormFichierFournisseurs.h"

#include "ChampsRepertoire.h"
#include "browse/ui/PlacementInitial.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>

namespace {
using R = RepertoireFournisseurs;
} // namespace

TFormFichierfournisseurs::TFormFichierfournisseurs(QWidget *parent)
    : TFormTabRef(parent)
    , m_repertoire(TDMFonction::instance().CheminDatas)
{
    setObjectName(QStringLiteral("FormFichierfournisseurs"));
    setWindowTitle(QStringLiteral("Répertoire Fournisseurs"));
    setColonnes(R::colonnes());
    QTableView *l = liste();
    l->setObjectName(QStringLiteral("ListViewReglage"));
    l->setAccessibleName(QStringLiteral("Fournisseurs"));
    l->horizontalHeader()->setStretchLastSection(false);
    l->setColumnWidth(R::Nom, 343);
    l->setColumnWidth(R::Telephone, 120);
    l->setColumnWidth(R::Portable, 120);
    // The eight fields from Adresse1 to TVA stay in the model but out of sight, leaving name,
    // telephone and mobile. This relies on those three coming first in Champ.
    for (int c = R::Adresse1; c < R::NbChamps; ++c)
        l->setColumnHidden(c, true);
    boutonMonter()->hide();
    boutonDescendre()->hide();
    creeChamps();
    resize(760, 560);
}

void TFormFichierfournisseurs::creeChamps()
{
    const auto champ = [this](const char *nom, const QString &libelle) { return champRepertoire(zoneChamps(), QLatin1String(nom), libelle); };
    // The slots are filled one by one below, one for each value of Champ. saisie() and clicListe()
    // use them without a null test, so a field added to Champ needs its input here.
    m_champs.resize(R::NbChamps);
    m_champs[R::Nom] = champ("Ed_Nomfournisseur", QStringLiteral("Nom du fournisseur"));
    m_champs[R::Telephone] = champ("Ed_Tel", QStringLiteral("Tel"));
    m_champs[R::Portable] = champ("Ed_Port", QStringLiteral("Portable"));
    m_champs[R::Adresse1] = champ("Ed_AdrFourn1", QStringLiteral("Adresse"));
    m_champs[R::Adresse2] = champ("Ed_AdrFourn2", QStringLiteral("Adresse, suite"));
    m_champs[R::Adresse3] = champ("Ed_AdrFourn3", QStringLiteral("Adresse, fin"));
    m_champs[R::CodePostal] = champ("Ed_CP_Fourn", QStringLiteral("Code postal"));
    m_champs[R::Commune] = champ("Ed_CommuneFourn", QStringLiteral("Commune"));
    m_champs[R::Libre] = champ("Ed_Libre", QStringLiteral("Libre"));
    m_champs[R::Mail] = champ("Ed_Mail", QStringLiteral("Mail"));
    m_champs[R::TVA] = champ("ed_TVA", QStringLiteral("TVA"));

    // The buttons hold A, E, S, V, N and F as their keys.
    auto *gauche = new QFormLayout;
    gauche->addRow(QStringLiteral("N&om du fournisseur"), m_champs[R::Nom]);
    gauche->addRow(QStringLiteral("Te&l"), m_champs[R::Telephone]);
    gauche->addRow(QStringLiteral("&Portable"), m_champs[R::Portable]);
    gauche->addRow(QStringLiteral("&Mail"), m_champs[R::Mail]);
    gauche->addRow(QStringLiteral("Li&bre"), m_champs[R::Libre]);
    gauche->addRow(QStringLiteral("TVA"), m_champs[R::TVA]);

    QGroupBox *adresse = groupeAdresse(zoneChamps(), {m_champs[R::Adresse1], m_champs[R::Adresse2], m_champs[R::Adresse3]},
                                       m_champs[R::CodePostal], m_champs[R::Commune]);

    auto *rangee = new QHBoxLayout(zoneChamps());
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    rangee->addLayout(gauche, 1);
    rangee->addWidget(adresse, 1);

    QWidget *avant = m_champs[R::Nom];
    for (int c : {R::Telephone, R::Portable, R::Mail, R::Libre, R::TVA, R::Adresse1, R::Adresse2, R::Adresse3, R::CodePostal,
                  R::Commune}) {
        // Follows the layout: down the left column to the VAT number, then through the address
        // group.
        setTabOrder(avant, m_champs[c]);
        avant = m_champs[c];
    }
}

// m_champs is indexed by Champ, so walking it gives the fields in the order that ajoute() and
// remplace() expect.
QStringList TFormFichierfournisseurs::saisie() const
{
    QStringList s;
    for (const QLineEdit *e : m_champs)
        s << e->text();
    return R::normalise(s);
}

// Rebuilds the grid from the directory and leaves no row selected. Rows must keep the directory's
// order, because clicListe() and valider() use the row number directly as a card index.
void TFormFichierfournisseurs::remplitListe()
{
    QStandardItemModel *m = modeleStandard();
    // Removing the rows keeps the column headers, which clear() would drop.
    m->setRowCount(0);
    for (const QStringList &f : m_repertoire.fiches()) {
        QList<QStandardItem *> ligne;
        for (const QString &champ : f)
            ligne << new QStandardItem(champ);
        m->appendRow(ligne);
    }
    selectionneLigne(-1);
}

// Reads the file again at each showing by the program, not when the window system merely restores
// the window, which would throw away cards changed since the opening.
void TFormFichierfournisseurs::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        QString erreur;
        m_illisible = !m_repertoire.charge(&erreur);
        if (m_illisible)
            Messagerie::courante().erreur(erreur);
        remplitListe();
        // Set in both directions, since the same window may be shown again after the file has
        // become readable.
        boutonAjouter()->setVisible(!m_illisible);
    }
    TFormTabRef::showEvent(event);
    if (!event->spontaneous())
        restaurePlacementInitial(this, QSize(760, 560));
}

// A row outside the list gives an empty card, which blanks all the inputs.
void TFormFichierfournisseurs::clicListe(int ligne)
{
    const QStringList f = m_repertoire.fiches().value(ligne);
    for (int c = 0; c < R::NbChamps; ++c)
        m_champs[c]->setText(f.value(c));
}

// Applies the edit by mode: S removes, A adds, E replaces. Adding and replacing may move a card to
// its place by name, hence the full rebuild of the grid.
void TFormFichierfournisseurs::valider()
{
    // Read before remplitListe(), which changes the selection.
    const int ligne = ligneMemorisee();
    if (mode() == QLatin1Char('S'))
        m_repertoire.supprime(ligne);
    else if (mode() == QLatin1Char('A'))
        m_repertoire.ajoute(saisie());
    else if (mode() == QLatin1Char('E'))
        m_repertoire.remplace(ligne, saisie());
    remplitListe();
    TFormTabRef::valider();
}

// In Qt, accept() and reject() both end here, so an edit is given up whichever way the dialog is
// closed. This happens before the base class closes the window.
void TFormFichierfournisseurs::done(int resultat)
{
    // This window may be closed during an edit: the edit is given up.
    if (enEdition())
        annuler();
    TFormTabRef::done(resultat);
}

// After a failed read the cards in memory do not stand for the file, so saving them would
// overwrite the real content.
void TFormFichierfournisseurs::quandFerme()
{
    QString erreur;
    if (!m_illisible && !m_repertoire.sauveSiModifie(&erreur))
        Messagerie::courante().erreur(erreur);
}
