/*
 * Runs a dialog that does two separate jobs. The first reads a table snapshot from a safety copy,
 * shows it in a read-only grid and, on request, hands its lines to the document being edited. The
 * table model holds the loaded snapshot between those two steps, and the recovery button stays
 * disabled until a load has succeeded. The target document is asked for through the documentOuvert
 * callback at the moment of recovery, so the dialog keeps no pointer to it. The second job writes
 * the PDF mode to the settings file and touches neither grid nor document.
 */
#include "UMaintenance.h"

#include "browse/ui/ModeleTableTexte.h"
#include "core/IniFile.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "core/ui/Placement.h"
#include "editing/DocumentEdite.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

TDMFonction &fonction()
{
    return TDMFonction::instance();
}

QPushButton *bouton(const QString &nom, const QString &texte, QWidget *parent)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    // The ampersand marks a keyboard shortcut in the visible text only; left in, it would be part
    // of the accessible name: "&Fermer" becomes "Fermer".
    b->setAccessibleName(QString(texte).remove(QLatin1Char('&')));
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter would then
    // click one of them. Here each action needs a deliberate click.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// A replaceable function rather than a direct call, so the file choice can be supplied without
// opening a dialog. A replacement must return an empty string for "cancelled", which is what
// BitBtn1Click tests. Being static, it is shared by every instance.
std::function<QString(QWidget *, const QString &)> TFormMaintenance::choisisCopie = [](QWidget *parent, const QString &depart) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Choisissez une copie de sécurité"), depart,
                                        QStringLiteral("Backup ORV (*.zzz)"));
};

TFormMaintenance::TFormMaintenance(QWidget *parent)
    : QDialog(parent)
    , m_modele(new ModeleTableTexte(this))
    , m_grille(new QTableView(this))
    , m_fichier(new QLabel(this))
{
    setObjectName(QStringLiteral("FormMaintenance"));
    setWindowTitle(QStringLiteral("Ecran de maintenance"));
    m_grille->setObjectName(QStringLiteral("GridBackup"));
    m_grille->setAccessibleName(QStringLiteral("Lignes de la copie de sécurité"));
    m_grille->setModel(m_modele);
    // The numbers of the line table: quantity, price, total and the progress columns.
    m_modele->setColonnesADroite({1, 3, 4, 5, 6, 7, 8});
    m_grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grille->setAlternatingRowColors(true);
    m_grille->verticalHeader()->setDefaultSectionSize(22);
    m_fichier->setObjectName(QStringLiteral("LbFichier"));
    m_fichier->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QPushButton *charger = bouton(QStringLiteral("BitBtn1"), QStringLiteral("charger un backup"), this);
    m_recuperer = bouton(QStringLiteral("BitBtn2"), QStringLiteral("REcuperer"), this);
    // BitBtn2Click does not check that a copy was loaded; this disabled state, lifted at the end
    // of charge, is what keeps the user from recovering an empty table.
    m_recuperer->setEnabled(false);
    QPushButton *versPdf = bouton(QStringLiteral("btnVersPDF"), QStringLiteral("Documents vers PDF"), this);
    // The property holds the same number as the lambda below passes to basculePdf. The click does
    // not read it, so the two values have to be changed together.
    versPdf->setProperty("Tag", 1);
    QPushButton *horsPdf = bouton(QStringLiteral("btnHorsPDF"), QStringLiteral("Annuler l'envoi vers PDF"), this);
    horsPdf->setProperty("Tag", 0);
    QPushButton *fermer = bouton(QStringLiteral("BtFermer"), QStringLiteral("&Fermer"), this);
    connect(charger, &QPushButton::clicked, this, &TFormMaintenance::BitBtn1Click);
    connect(m_recuperer, &QPushButton::clicked, this, &TFormMaintenance::BitBtn2Click);
    connect(versPdf, &QPushButton::clicked, this, [this] { basculePdf(1); });
    connect(horsPdf, &QPushButton::clicked, this, [this] { basculePdf(0); });
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);

    auto *groupe = new QGroupBox(QStringLiteral("Correction impression NB"), this);
    groupe->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QHBoxLayout(groupe);
    g->addWidget(versPdf);
    g->addWidget(horsPdf);
    auto *copie = new QHBoxLayout;
    copie->addWidget(charger);
    copie->addWidget(m_recuperer);
    copie->addWidget(m_fichier, 1);
    auto *bas = new QHBoxLayout;
    bas->addWidget(groupe);
    bas->addStretch();
    bas->addWidget(fermer, 0, Qt::AlignBottom);
    auto *v = new QVBoxLayout(this);
    v->addLayout(copie);
    v->addWidget(m_grille, 1);
    v->addLayout(bas);
}

// Counts the rows of the last copy that loaded; a failed charge leaves the count as it was.
int TFormMaintenance::lignesChargees() const
{
    return m_modele->rowCount();
}

// The file is read completely before the window changes. On failure the message is shown and the
// previous table, file name and button state all stay in place.
bool TFormMaintenance::charge(const QString &chemin)
{
    QString erreur;
    const std::optional<TableSnapshot> table = TableSnapshot::lire(chemin, &erreur);
    if (!table) {
        Messagerie::courante().erreur(erreur);
        return false;
    }
    m_modele->setTable(*table);
    // Widths stored in the copy are kept between 30 and 600 pixels, so a column can neither vanish
    // nor fill the window: 12 becomes 30 and 900 becomes 600.
    for (int c = 0; c < table->largeurs.size(); ++c)
        m_grille->setColumnWidth(c, std::clamp(table->largeurs[c], 30, 600));
    // Amounts are never cut: their columns take at least the width of their longest cell.
    for (int c = 1; c < m_modele->columnCount(); ++c) {
        // The width must be remembered first, because resizeColumnToContents overwrites it. With
        // 80 stored and 110 needed the column gets 110; with 50 needed it stays at 80. This step
        // may go beyond the 600 limit above. Column 0 is left out of the loop.
        const int largeur = m_grille->columnWidth(c);
        m_grille->resizeColumnToContents(c);
        m_grille->setColumnWidth(c, std::max(largeur, m_grille->columnWidth(c)));
    }
    // Without stored widths, the first column is fitted to its contents but stops at 450 pixels,
    // so that one long text does not push the amounts out of view.
    if (table->largeurs.isEmpty()) {
        m_grille->resizeColumnToContents(0);
        m_grille->setColumnWidth(0, std::min(m_grille->columnWidth(0), 450));
    }
    const QString nom = QDir::toNativeSeparators(chemin);
    m_fichier->setText(nom);
    m_fichier->setAccessibleName(nom);
    m_recuperer->setEnabled(true);
    return true;
}

void TFormMaintenance::BitBtn1Click()
{
    const QString choisi = choisisCopie(this, fonction().CheminBackup);
    if (!choisi.isEmpty())
        charge(choisi);
}

void TFormMaintenance::BitBtn2Click()
{
    Messagerie &m = Messagerie::courante();
    if (!m.confirmationOuiNon(QStringLiteral("Un Document vierge est-il prêt pour recevoir la récupération")))
        return;
    // Fetched after the confirmation has closed, so the pointer is as recent as possible. Calling
    // an empty std::function would throw, hence the test; an unset callback counts as no open
    // dossier.
    TDocumentEdite *document = documentOuvert ? documentOuvert() : nullptr;
    if (!document) {
        m.information(QStringLiteral("Pas de dossier ouvert pour recevoir la récupération ! "));
        return;
    }
    // With a dossier open but no document shown, the lines would go nowhere.
    if (!document->edition()) {
        m.information(QStringLiteral("Pas de document affiché pour recevoir la récupération : ajoutez ou choisissez un document du dossier."));
        return;
    }
    // Only the lines are passed on; the column widths of the copy serve the grid of this window
    // alone.
    document->GridDoc().remplaceTextes(m_modele->table().lignes);
    m.information(QStringLiteral("Récupération effectuée"));
}

void TFormMaintenance::basculePdf(int tag)
{
    // Read at start-up only: the new mode holds from the next start.
    IniFile ini(fonction().cheminSettingsIni());
    // A tag of 1 turns the mode on; any other number turns it off.
    ini.setBool(QStringLiteral("GeneralSettingsORV"), QStringLiteral("VersPDF"), tag == 1);
    QString erreur;
    // The mode is announced as switched only once the save has succeeded; a failed save shows its
    // reason instead.
    if (!ini.save(&erreur)) {
        Messagerie::courante().erreur(erreur);
        return;
    }
    Messagerie::courante().information(QStringLiteral("Mode PDF basculé"));
}

void TFormMaintenance::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(900, 520));
    QDialog::showEvent(event);
}

void TFormMaintenance::done(int resultat)
{
    // Closing, Escape and the Fermer button all end in done, so the placement is saved in this one
    // spot. It comes first because QDialog::done hides the window.
    sauvePlacement(this, true);
    QDialog::done(resultat);
}
