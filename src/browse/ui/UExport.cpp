/*
 * Writes tables to .xlsx files by two routes that share ExportTableur::ecrit() and
 * util::ouvreDocument(). exporteListe() works without a window of its own: it confirms, asks for a
 * path, writes the rows in their displayed order and opens the result. TFormExport holds a copy of
 * a prepared table and a current path, which starts at the default name, may be replaced through
 * choisitFichier and is used when the export button is clicked. On both routes a failed writing
 * shows its message and nothing is opened.
 */
#include "UExport.h"

#include "ModeleTableTexte.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "core/ui/Icones.h"
#include "core/ui/Placement.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

bool exporteListe(const QString &question, const ProxyTriTexte &liste,
                  const std::function<QString(const QString &dossier)> &choisitFichier)
{
    if (!Messagerie::courante().confirmationOuiNon(question))
        return false;
    const QString exports = TDMFonction::instance().CheminExports;
    QDir().mkpath(exports);
    // A missing chooser counts as a cancelled one: both give an empty path, and nothing is
    // written.
    QString chemin = choisitFichier ? choisitFichier(exports) : QString();
    if (chemin.isEmpty())
        return false;
    // "liste" becomes "liste.xlsx" and "liste.XLSX" is kept, while "liste.xls" becomes
    // "liste.xls.xlsx".
    if (!chemin.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        chemin += QStringLiteral(".xlsx");
    // Works on a copy: columns and other settings come from the source model, and the rows are
    // replaced by the proxy's, so the source keeps its own order.
    TableSnapshot table = liste.source().table();
    table.lignes = liste.lignesDansLOrdre();
    QString erreur;
    if (!ExportTableur::ecrit(chemin, ExportTableur::depuisSnapshot(table), {}, &erreur)) {
        Messagerie::courante().erreur(erreur);
        return false;
    }
    util::ouvreDocument(chemin);
    return true;
}

TFormExport::TFormExport(const TableTypee &table, QWidget *parent)
    : QDialog(parent)
    , m_table(table)
    , m_ouvrir(new QCheckBox(QStringLiteral("Ouvrir le document à l'issue"), this))
    , m_choix(new QCheckBox(QStringLiteral("Définir le nom et l'emplacement"), this))
    , m_emplacement(new QLabel(this))
    , m_progression(new QProgressBar(this))
    , m_executer(new QPushButton(icones::icone(QStringLiteral("tableur")), QStringLiteral("&Exporter"), this))
{
    setObjectName(QStringLiteral("FormExport"));
    setWindowTitle(QStringLiteral("Exportation au format XLS"));
    setMinimumWidth(440);

    m_ouvrir->setObjectName(QStringLiteral("Cb_Show"));
    m_ouvrir->setAccessibleName(m_ouvrir->text());
    m_ouvrir->setChecked(true);
    m_choix->setObjectName(QStringLiteral("CB_Choix"));
    m_choix->setAccessibleName(m_choix->text());
    m_choix->setChecked(true);

    auto *titreEmplacement = new QLabel(QStringLiteral("Emplacement par défaut"), this);
    m_emplacement->setObjectName(QStringLiteral("Lbemplacement"));
    m_emplacement->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_emplacement->setWordWrap(true);
    titreEmplacement->setBuddy(m_emplacement);

    auto *avancement = new QLabel(QStringLiteral("Avancement"), this);
    m_progression->setObjectName(QStringLiteral("ProgressBar1"));
    m_progression->setAccessibleName(avancement->text());
    m_progression->setValue(0);
    avancement->setBuddy(m_progression);

    m_executer->setObjectName(QStringLiteral("Bt_Executer"));
    m_executer->setAccessibleName(QStringLiteral("Exporter"));
    m_executer->setToolTip(QStringLiteral("Executer l'exportation"));
    m_executer->setDefault(true);
    connect(m_executer, &QPushButton::clicked, this, &TFormExport::Bt_ExecuterClick);

    auto *formulaire = new QFormLayout;
    formulaire->addRow(titreEmplacement, m_emplacement);
    formulaire->addRow(avancement, m_progression);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(m_executer);
    auto *v = new QVBoxLayout(this);
    v->addWidget(m_ouvrir);
    v->addWidget(m_choix);
    v->addSpacing(6);
    v->addLayout(formulaire);
    v->addStretch();
    v->addLayout(bas);

    // A public member, so a caller can put another chooser in its place. value(0) gives an empty
    // string if the dialog returns no file, the same answer as a cancel.
    choisitFichier = [this](const QString &dossier) {
        QFileDialog dialogue(this, QStringLiteral("Enregistrer au format XSL"), dossier, QStringLiteral("Fichier XLSX (Excel) (*.xlsx)"));
        dialogue.setAcceptMode(QFileDialog::AcceptSave);
        dialogue.setDefaultSuffix(QStringLiteral("xlsx"));
        return dialogue.exec() == QDialog::Accepted ? dialogue.selectedFiles().value(0) : QString();
    };
    // Gives chemin() a value before the window is first shown. Folder and name are joined as they
    // are, so CheminExports has to end with a separator.
    setChemin(TDMFonction::instance().CheminExports + ExportTableur::nomParDefaut());
}

int TFormExport::exporteBalance(const Balance &balance, QWidget *parent)
{
    TFormExport fenetre(ExportTableur::depuisBalance(balance), parent);
    // exec() returns Accepted only after a successful writing, since Bt_ExecuterClick() calls
    // accept() at its very end; closing the window gives 2.
    return fenetre.exec() == QDialog::Accepted ? 1 : 2;
}

int TFormExport::exporteCatalogue(const TableTypee &catalogue, QWidget *parent)
{
    TFormExport fenetre(catalogue, parent);
    return fenetre.exec() == QDialog::Accepted ? 1 : 2;
}

void TFormExport::setChemin(const QString &chemin)
{
    m_chemin = chemin;
    m_emplacement->setText(QDir::toNativeSeparators(chemin));
    m_emplacement->setAccessibleName(m_emplacement->text());
}

void TFormExport::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(460, 200));
    // A path chosen during an earlier showing is dropped here, so each opening starts from the
    // default file and an empty bar.
    setChemin(TDMFonction::instance().CheminExports + ExportTableur::nomParDefaut());
    m_progression->setValue(0);
    QDialog::showEvent(event);
}

void TFormExport::done(int resultat)
{
    // Runs for a finished export and for a closed window alike.
    sauvePlacement(this, true);
    QDialog::done(resultat);
}

void TFormExport::Bt_ExecuterClick()
{
    const bool ouvrir = m_ouvrir->isChecked();
    const QString exports = TDMFonction::instance().CheminExports;
    QDir().mkpath(exports);
    if (m_choix->isChecked() && choisitFichier) {
        QString choisi = choisitFichier(exports);
        // An empty answer leaves m_chemin as it was, and the export goes on to the path shown in
        // the window.
        if (!choisi.isEmpty()) {
            if (!choisi.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
                choisi += QStringLiteral(".xlsx");
            setChemin(choisi);
        }
    }
    m_progression->setValue(0);
    QString erreur;
    const bool ecrit = ExportTableur::ecrit(m_chemin, m_table, [this](qint64 fait, qint64 total) {
        // The maximum is set before the value because QProgressBar ignores a value outside its
        // range. The total is known only once the writer reports it.
        m_progression->setMaximum(int(total));
        m_progression->setValue(int(fait));
    }, &erreur);
    if (!ecrit) {
        // The window stays, so that another place can be chosen.
        Messagerie::courante().erreur(erreur);
        return;
    }
    if (ouvrir)
        util::ouvreDocument(m_chemin);
    // Reached only when the file is written; this is what makes exporteBalance() and
    // exporteCatalogue() answer 1.
    accept();
}
