/*
 * Shows the outcome of a search in a grid with its total and count, and sends it to a spreadsheet
 * file, the clipboard or the print preview. affiche() fills the window and can be called again
 * with another result. The outputs start from colonnesAffichees(), so they follow the columns as
 * the user has moved them, and ask the model for its rows as displayed. Opening a row just emits
 * dossierChoisi, leaving the receiver to open the file. The print settings are shared by the
 * preview and the settings dialog through m_miseEnPage.
 */
#include "UResultatStat.h"

#include "ModeleResultat.h"
#include "ModeleTableTexte.h"
#include "core/ui/Placement.h"
#include "UExport.h"
#include "UImpressionGrille.h"
#include "browse/ExportTableur.h"
#include "core/IniFile.h"
#include "core/Messagerie.h"
#include "core/Montants.h"
#include "core/UDmFonction.h"
#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"
#include "core/ui/Placement.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
TDMFonction &fonction()
{
    return TDMFonction::instance();
}
} // namespace

// The print settings are read from the settings file once, here; later previews use m_miseEnPage
// as the user last changed it.
TFormResultatStat::TFormResultatStat(QWidget *parent)
    : QDialog(parent)
    , m_modele(new ModeleResultat(this))
    , m_miseEnPage(MiseEnPageTableau::lis(IniFile(fonction().cheminSettingsIni())))
{
    setObjectName(QStringLiteral("FormResultatStat"));
    setWindowTitle(QStringLiteral("Resultat de la recherche"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setMinimumSize(640, 320);

    m_grille = creeGrille(this, QStringLiteral("GridResultat"), QStringLiteral("Documents trouvés"), m_modele, {}, true, this);
    // Once columns can be dragged, a column's position on screen may differ from its number in the
    // model. Code that reads the header has to convert between the two.
    m_grille->horizontalHeader()->setSectionsMovable(true);
    // Lets eventFilter() see the Enter key before the grid handles it.
    m_grille->installEventFilter(this);
    connect(m_grille, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { ouvreLigne(i.row()); });

    auto *groupeTotal = new QGroupBox(QStringLiteral("Total TTC"), this);
    groupeTotal->setObjectName(QStringLiteral("GroupeTotal"));
    m_total = new QLabel(groupeTotal);
    m_total->setObjectName(QStringLiteral("LbMontantTTC"));
    m_total->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont grand = m_total->font();
    grand.setBold(true);
    // Scaled from the current font, so it follows the user's settings: 10 points become 12.
    grand.setPointSizeF(grand.pointSizeF() * 1.2);
    m_total->setFont(grand);
    auto *ht = new QHBoxLayout(groupeTotal);
    ht->addWidget(m_total);
    m_nombre = new QLabel(this);
    m_nombre->setObjectName(QStringLiteral("LbNombre"));

    QPushButton *exporter = bouton(QStringLiteral("&Tableur"), QStringLiteral("BtExport"), QStringLiteral("tableur"),
                                   QStringLiteral("Ecrit la liste dans un fichier de tableur"));
    QPushButton *copier = bouton(QStringLiteral("&Copier"), QStringLiteral("btn_Archive"), QStringLiteral("copier"),
                                 QStringLiteral("Copie la liste pour la coller dans un tableur"));
    QPushButton *imprimer = bouton(QStringLiteral("&Imprimer"), QStringLiteral("Btn_Desarchiver"), QStringLiteral("imprimante"),
                                   QStringLiteral("Aperçu avant impression de la liste"));
    QPushButton *configurer = bouton(QStringLiteral("&configurer"), QStringLiteral("AdvGlowButton1"), QStringLiteral("mise-en-page"),
                                     QStringLiteral("Mise en page de l'impression"));
    QPushButton *fermer = bouton(QStringLiteral("&Fermer"), QStringLiteral("BtAnnuler"), QStringLiteral("fermer"),
                                 QStringLiteral("Ferme le résultat"));
    connect(exporter, &QPushButton::clicked, this, &TFormResultatStat::BtExportClick);
    connect(copier, &QPushButton::clicked, this, &TFormResultatStat::btn_ArchiveClick);
    connect(imprimer, &QPushButton::clicked, this, &TFormResultatStat::Btn_DesarchiverClick);
    connect(configurer, &QPushButton::clicked, this, &TFormResultatStat::AdvGlowButton1Click);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);

    auto *bas = new QHBoxLayout;
    bas->setSpacing(4);
    bas->addWidget(groupeTotal);
    bas->addWidget(m_nombre);
    bas->addStretch();
    for (QPushButton *b : {exporter, copier, imprimer, configurer})
        bas->addWidget(b);
    bas->addSpacing(12);
    bas->addWidget(fermer);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(m_grille, 1);
    v->addLayout(bas);
}

QPushButton *TFormResultatStat::bouton(const QString &legende, const QString &nomObjet, const QString &icone, const QString &bulle)
{
    auto *b = new QPushButton(icones::icone(icone), legende, this);
    b->setObjectName(nomObjet);
    b->setAccessibleName(sansMnemonique(legende));
    b->setToolTip(bulle);
    b->setAutoDefault(false);
    b->setIconSize(QSize(20, 20));
    return b;
}

void TFormResultatStat::affiche(const ResultatRecherche &resultat)
{
    // A new result starts in the engine's order with the columns where the user chose them.
    QHeaderView *entete = m_grille->horizontalHeader();
    // Cleared before the new rows arrive, so that the sort chosen for the previous result is not
    // carried over to them.
    entete->setSortIndicator(-1, Qt::AscendingOrder);
    m_modele->setResultat(resultat);
    // Puts dragged columns back in model order, from the left; positions before c are already
    // settled. From 2, 0, 1 on screen, moving column 0 gives 0, 2, 1, then moving column 1 gives
    // 0, 1, 2.
    for (int c = 0; c < entete->count(); ++c)
        entete->moveSection(entete->visualIndex(c), c);
    prepareGrille(m_grille, resultat.table.largeurs, true);
    const Reglages &r = fonction().reglages;
    m_modele->setBandes(ProxyTriTexte::couleurReglage(r.Color1), ProxyTriTexte::couleurReglage(r.Color2), r.GrilleInterligne);
    m_total->setText(montants::texteMonnaie(resultat.totalTTC));
    m_total->setAccessibleName(QStringLiteral("Total TTC : ") + m_total->text());
    const qsizetype n = resultat.table.lignes.size();
    m_nombre->setText(n == 1 ? QStringLiteral("1 document") : QStringLiteral("%1 documents").arg(n));
    m_nombre->setAccessibleName(m_nombre->text());
    // Selecting the first row lets Enter open it straight away. An empty result has no row to
    // select.
    if (n > 0)
        m_grille->setCurrentIndex(m_modele->index(0, 0));
}

// Returns model column numbers in screen order, without the hidden ones. If the screen order is 2,
// 0, 1 and column 0 is hidden, the list is 2, 1.
QList<int> TFormResultatStat::colonnesAffichees() const
{
    const QHeaderView *entete = m_grille->horizontalHeader();
    QList<int> colonnes;
    for (int visuelle = 0; visuelle < entete->count(); ++visuelle) {
        const int c = entete->logicalIndex(visuelle);
        if (!entete->isSectionHidden(c))
            colonnes << c;
    }
    return colonnes;
}

// ligneVue is the row as displayed, which is what both the double click and Enter supply. A row
// without a file emits nothing.
void TFormResultatStat::ouvreLigne(int ligneVue)
{
    const QString fichier = m_modele->fichier(ligneVue);
    if (!fichier.isEmpty())
        emit dossierChoisi(fichier);
}

void TFormResultatStat::BtExportClick()
{
    // The table is built at the click, from the columns and rows as they stand then.
    TFormExport fenetre(m_modele->tableAffichee(colonnesAffichees()), this);
    fenetre.exec();
}

void TFormResultatStat::btn_ArchiveClick()
{
    QGuiApplication::clipboard()->setText(ExportTableur::texteTabule(m_modele->tableAffichee(colonnesAffichees())));
    Messagerie::courante().information(QStringLiteral("Données copiées. Faites un 'Coller' dans le logiciel de destination"));
}

void TFormResultatStat::Btn_DesarchiverClick()
{
    const QList<int> colonnes = colonnesAffichees();
    QSet<int> aDroite;
    // The print receives just the chosen columns, so right alignment is recorded by position in
    // that list and not by model number. With columns 4 and 2, of which 2 is aligned right, the
    // set holds 1.
    for (int i = 0; i < colonnes.size(); ++i)
        if (m_modele->aDroite(colonnes[i]))
            aDroite.insert(i);
    const ImpressionTableau impression(m_modele->textesAffiches(colonnes), aDroite, m_miseEnPage);
    // The same settings go to the table being printed and to the printer. Printer changes made
    // inside the preview end with it and do not alter m_miseEnPage.
    TFormApercuGrille apercu(impression, m_miseEnPage, this);
    apercu.exec();
}

void TFormResultatStat::AdvGlowButton1Click()
{
    TFormMiseEnPageGrille dialogue(m_miseEnPage, this);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    // The new settings apply to the next previews of this window even when the user does not ask
    // to keep them.
    m_miseEnPage = dialogue.miseEnPage();
    if (dialogue.aEnregistrer()) {
        // The file is loaded again just before writing, so the print settings are added to its
        // present content and not to what it held when the window was created.
        IniFile ini(fonction().cheminSettingsIni());
        m_miseEnPage.ecris(ini);
        QString erreur;
        // If saving fails, the user sees the error and the settings still apply in this window.
        if (!ini.save(&erreur))
            Messagerie::courante().erreur(erreur);
    }
}

void TFormResultatStat::showEvent(QShowEvent *event)
{
    // Skipped when the window system itself shows the window again, as after minimizing, so the
    // user's current size is kept.
    if (!event->spontaneous())
        restaurePlacementInitial(this, QSize(1320, 540));
    QDialog::showEvent(event);
}

// This window is reused from one search to the next, so its placement is saved each time the
// program or the user closes it. Being minimized can also hide it, but as a spontaneous event,
// which is left out.
void TFormResultatStat::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        sauvePlacement(this, true);
    QDialog::hideEvent(event);
}

bool TFormResultatStat::eventFilter(QObject *objet, QEvent *event)
{
    // Enter on a row opens its dossier, as a double click does.
    if (objet == m_grille && event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        // Both keys are tested because the main keyboard sends Key_Return and the numeric keypad
        // Key_Enter. Without a current row the key goes on to its usual handling.
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && m_grille->currentIndex().isValid()) {
            ouvreLigne(m_grille->currentIndex().row());
            // Returning true stops the key here, so neither the grid nor the dialog acts on it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(objet, event);
}
