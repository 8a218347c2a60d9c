/*
 * Turns rows copied from a spreadsheet into document lines through a modal dialog.
 * TFormImport::importe passes the clipboard text to an ImportTableur, remplit shows its rows and
 * lays one drop-down per pasted column over the first table row, and importer hands the rows to
 * the document grid. The table model and the drop-downs share that ImportTableur: the model reads
 * rows from it by reference, the drop-downs write the chosen targets into it. Text must be added
 * before remplit runs, as the column count read there decides how many drop-downs exist.
 */
#include "UFormImport.h"

#include "core/Messagerie.h"
#include "core/ui/Placement.h"
#include "editing/DocumentEdite.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Light blue of the mapping row (BGR 16576469).
const QColor BleuCorrespondance(0xD5, 0xEF, 0xFC);
// Longer pastes show their progress.
const int RangeesAvecProgression = 2000;
} // namespace

// Row 0 is the mapping row (drop-downs placed over it), then one row per pasted row.
class ModeleImport : public QAbstractTableModel
{
public:
    // Keeps a reference rather than a copy, so text added later is visible here, but views learn
    // of it only through recharge.
    explicit ModeleImport(const ImportTableur &import, QObject *parent)
        : QAbstractTableModel(parent)
        , m_import(import)
    {
    }
    // The import changes without telling the model, so a full reset makes the views read the row
    // and column counts again. A reset also drops widgets set on indexes, hence remplit calls this
    // before placing the drop-downs.
    void recharge()
    {
        beginResetModel();
        endResetModel();
    }
    // Three pasted rows give four table rows; with nothing pasted the mapping row alone remains.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1 + int(m_import.rangees().size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_import.nbColonnes(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.row() == 0)
            return role == Qt::BackgroundRole ? QVariant(BleuCorrespondance) : QVariant();
        // Table row 1 shows pasted row 0, hence the shift by one.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return m_import.rangees().at(index.row() - 1).value(index.column());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Letters start again after Z: section 0 gives A, 25 gives Z, 26 gives A.
        if (orientation == Qt::Horizontal)
            return QString(QChar(u'A' + section % 26));
        return section == 0 ? QStringLiteral("Colonne") : QString::number(section);
    }

private:
    const ImportTableur &m_import;
};

TFormImport::TFormImport(TDocumentEdite &document, QWidget *parent)
    : QDialog(parent)
    , m_doc(document)
    , m_import(document.GridDoc())
{
    setObjectName(QStringLiteral("FormImport"));
    setWindowTitle(QStringLiteral("Ordival"));
    auto *v = new QVBoxLayout(this);
    auto *consigne = new QLabel(QStringLiteral("Collez les données copiées depuis un tableur, puis choisissez dans la ligne bleue "
                                               "la colonne du document qui reçoit chaque colonne (« Aucune » pour l'ignorer)."),
                                this);
    consigne->setObjectName(QStringLiteral("Label1"));
    consigne->setWordWrap(true);
    v->addWidget(consigne);
    m_modele = new ModeleImport(m_import, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("GridImport"));
    m_table->setAccessibleName(QStringLiteral("Lignes collées"));
    m_table->setModel(m_modele);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setDefaultSectionSize(24);
    m_table->horizontalHeader()->setDefaultSectionSize(150);
    m_table->setWordWrap(false);
    consigne->setBuddy(m_table);
    v->addWidget(m_table, 1);
    m_progression = new QProgressBar(this);
    m_progression->setObjectName(QStringLiteral("ProgressBar"));
    m_progression->setAccessibleName(QStringLiteral("Progression de l'importation"));
    m_progression->hide();
    v->addWidget(m_progression);
    auto *boutons = new QDialogButtonBox(this);
    m_importer = boutons->addButton(QStringLiteral("&Importer"), QDialogButtonBox::AcceptRole);
    m_importer->setObjectName(QStringLiteral("BtImporter"));
    m_importer->setDefault(true);
    QPushButton *annuler = boutons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    annuler->setObjectName(QStringLiteral("BtAnnuler"));
    v->addWidget(boutons);
    connect(m_importer, &QPushButton::clicked, this, &TFormImport::importer);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
}

int TFormImport::importe(int ligneCourante)
{
    m_ligneCourante = ligneCourante;
    // Only importer sets the count, so clearing it here makes a cancelled run return 0 even after
    // an earlier successful one.
    m_inserees = 0;
    const QMimeData *donnees = QApplication::clipboard()->mimeData();
    if (donnees && donnees->hasText())
        m_import.ajouteTexte(donnees->text());
    remplit();
    exec();
    return m_inserees;
}

void TFormImport::remplit()
{
    m_modele->recharge();
    for (int c = 0; c < m_import.nbColonnes(); ++c) {
        auto *choix = new QComboBox(m_table);
        choix->setObjectName(QStringLiteral("CbColonne%1").arg(c + 1));
        choix->setAccessibleName(QStringLiteral("Colonne du document pour la colonne %1").arg(c + 1));
        choix->addItems(m_import.cibles());
        // Set before the connection below, so showing the import's current target does not write
        // it back.
        choix->setCurrentText(m_import.cible(c));
        choix->setStyleSheet(QStringLiteral("QComboBox { background: %1; }").arg(BleuCorrespondance.name()));
        connect(choix, &QComboBox::currentTextChanged, this, [this, c](const QString &cible) { m_import.setCible(c, cible); });
        m_table->setIndexWidget(m_modele->index(0, c), choix);
    }
}

void TFormImport::importer()
{
    if (!m_import.aDesDonnees()) {
        Messagerie::courante().information(QStringLiteral("Pas de données"));
        reject();
        return;
    }
    const int n = int(m_import.rangees().size());
    // 1999 rows import without the bar, 2000 rows show it.
    const bool longue = n >= RangeesAvecProgression;
    if (longue) {
        m_progression->setRange(0, n);
        m_progression->show();
        // Events are processed during the import, so the button goes off to keep a second import
        // from starting inside the first.
        m_importer->setEnabled(false);
    }
    m_inserees = m_import.importe(m_doc.GridDoc(), m_ligneCourante, [this, longue](int faites) {
        if (!longue)
            return;
        m_progression->setValue(faites);
        // Lets the bar repaint while the import holds the event loop. User input is left waiting,
        // so a click on Annuler cannot close the dialog halfway through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    accept();
}

void TFormImport::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(860, 480));
    QDialog::showEvent(event);
}

void TFormImport::hideEvent(QHideEvent *event)
{
    // Accepting and cancelling both hide the dialog, so the placement is saved either way.
    sauvePlacement(this, true);
    QDialog::hideEvent(event);
}
