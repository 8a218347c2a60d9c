/*
 * Shows the trace of produced documents in a sortable table and lets the user add, edit, delete
 * and export its lines. remplitGrille copies the lines of m_traces into a standard model, and the
 * m_tri proxy sits between that model and the view, so row numbers taken from the view are proxy
 * rows. Edits and deletions therefore go by code, and the export goes by the list index stored in
 * each row. valider applies the change to m_traces, refills the table and saves. Unlike the
 * reminder window, this one does not read the file itself but shows the list as it was handed
 * over.
 */
#include "UCourrier.h"
#include "EchecListe.h"

#include "browse/ui/UExport.h"
#include "core/Messagerie.h"
#include "core/ui/BarreRecherche.h"
#include "core/ui/Icones.h"
#include "reminders/ClassCourrier.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>

namespace {
const QString kTitre = QStringLiteral("Trace des documents produits");
// What a header click sorts by: the moment itself, the motif, the code as a number.
constexpr int roleTri = Qt::UserRole + 1;
// The place of the row's line in the trace list.
constexpr int roleIndex = Qt::UserRole + 2;
} // namespace

TFormCourrier::TFormCourrier(TCourrier &traces, QWidget *parent)
    : TFormTabRef(parent)
    , m_traces(traces)
    , m_tri(new QSortFilterProxyModel(this))
    , m_motif(new QLineEdit(zoneChamps()))  // first: the field focused on add and edit
    , m_moment(zoneChamps(), QStringLiteral("dtpDateCourrier"), QStringLiteral("dtpTimeCourrier"))
{
    setObjectName(QStringLiteral("FormCourrier"));
    setWindowTitle(kTitre);
    auto *source = new QStandardItemModel(0, NombreColonnes, this);
    source->setHorizontalHeaderLabels({QStringLiteral("Date/Heure"), QStringLiteral("Motif/Opération"), QStringLiteral("Code")});
    m_tri->setSourceModel(source);
    // Sorting on stored values instead of texts puts 15/12/2024 before 02/01/2025 and code 9
    // before code 10.
    m_tri->setSortRole(roleTri);
    m_tri->setSortLocaleAware(true);
    setModele(m_tri);

    QTableView *grille = liste();
    grille->setObjectName(QStringLiteral("SG_Traces"));
    grille->setAccessibleName(kTitre);
    grille->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView *entete = grille->horizontalHeader();
    entete->setSortIndicatorShown(true);
    entete->setSectionsClickable(true);
    grille->setSortingEnabled(true);
    // List order until the user clicks a header.
    entete->setSortIndicator(-1, Qt::AscendingOrder);
    // Measured with the grid's font so a full date and time fits: a text of 120 pixels gives 144,
    // while one of 100 gives 124 and the minimum of 129 applies.
    const int largeurDate = grille->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 24;
    entete->resizeSection(ColDateHeure, std::max(129, largeurDate));
    entete->resizeSection(ColMotif, 542);
    grille->setColumnHidden(ColCode, true);
    boutonMonter()->hide();
    boutonDescendre()->hide();

    m_exporter = new QPushButton(icones::icone(QStringLiteral("tableur")), QStringLiteral("E&xporter"), this);
    m_exporter->setObjectName(QStringLiteral("BtnExporter"));
    m_exporter->setToolTip(QStringLiteral("Exporter les lignes vers un tableur (.xlsx)"));
    m_exporter->setIconSize(QSize(16, 16));
    ajouteBouton(m_exporter, 1);
    exporte = [this](const TableTypee &table) {
        TFormExport fenetre(table, this);
        fenetre.exec();
    };
    // `exporte` is looked up at the click, so a function assigned to it later is the one called.
    connect(m_exporter, &QPushButton::clicked, this, [this] { exporte(tableAffichee()); });

    QWidget *zone = zoneChamps();
    m_motif->setObjectName(QStringLiteral("ED_Motif"));
    m_motif->setAccessibleName(QStringLiteral("Info"));
    m_motif->setMaxLength(T_TABLE_COURRIER::LongueurMotif);
    m_recherche = new BarreRecherche(grille, zone);
    exclutDesChamps(m_recherche);

    auto *info = new QLabel(QStringLiteral("&Info"), zone);
    info->setBuddy(m_motif);
    auto *quand = new QLabel(QStringLiteral("&Date et heure"), zone);
    quand->setBuddy(date());
    auto *g = new QGridLayout(zone);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(10);
    g->addWidget(m_recherche, 0, 0, 1, 2);
    g->setRowMinimumHeight(1, 6);
    g->addWidget(info, 2, 0);
    g->addWidget(m_motif, 2, 1);
    g->addWidget(quand, 3, 0);
    g->addLayout(m_moment.rangee(), 3, 1);
    g->setColumnStretch(1, 1);
    setTabOrder(m_motif, date());
    setTabOrder(date(), heure());
    resize(900, 560);
}

// `ligne` is a row as displayed, after sorting, not a place in the trace list.
qint32 TFormCourrier::codeLigne(int ligne) const
{
    return modele()->index(ligne, ColCode).data().toInt();
}

void TFormCourrier::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        // The read-only state is set at each show, as the list may have been loaded again since
        // the last one.
        setLectureSeule(m_traces.lectureSeule());
        setWindowTitle(m_traces.lectureSeule() ? kTitre + QStringLiteral(" (lecture seule)") : kTitre);
        remplitGrille();
    }
    TFormTabRef::showEvent(event);
    if (!event->spontaneous())
        m_moment.metMaintenant();
}

void TFormCourrier::remplitGrille()
{
    auto *m = static_cast<QStandardItemModel *>(m_tri->sourceModel());
    m->removeRows(0, m->rowCount());
    const QList<T_TABLE_COURRIER> &lignes = m_traces.lignes();
    for (int i = 0; i < lignes.size(); ++i) {
        const T_TABLE_COURRIER &l = lignes.at(i);
        auto *quand = new QStandardItem(TCourrier::texteDateHeure(l.dateHeure));
        quand->setData(l.dateHeure, roleTri);
        // Only the date cell carries the index, so tableAffichee has to read it from that column.
        // It is valid until m_traces changes, which is why valider refills the table after each
        // operation.
        quand->setData(i, roleIndex);
        auto *motif = new QStandardItem(l.motif);
        motif->setData(l.motif, roleTri);
        motif->setToolTip(l.motif);
        auto *code = new QStandardItem(QString::number(l.code));
        code->setData(l.code, roleTri);
        m->appendRow({quand, motif, code});
    }
}

void TFormCourrier::clicListe(int ligne)
{
    // The moment comes from the sort value, a real date and time, and not from the displayed text.
    m_moment.setValeur(modele()->index(ligne, ColDateHeure).data(roleTri).toDateTime());
    m_motif->setText(modele()->index(ligne, ColMotif).data().toString());
    m_code = codeLigne(ligne);
}

void TFormCourrier::ajouter()
{
    TFormTabRef::ajouter();
    // Set only when the base really entered the edit, so a refused add leaves the inputs alone.
    if (enEdition())
        m_moment.metMaintenant();
}

void TFormCourrier::supprimer()
{
    // The codes are noted before the base starts the deletion. Codes are kept and not rows, since
    // rows shift with each line removed and with sorting.
    m_aSupprimer.clear();
    for (const QModelIndex &i : liste()->selectionModel()->selectedRows())
        m_aSupprimer.append(codeLigne(i.row()));
    TFormTabRef::supprimer();
}

void TFormCourrier::valider()
{
    const QChar m = mode();
    if (!enEdition())
        return;
    // Blanks alone count as empty. Returning here leaves the edit open for the user to complete; a
    // deletion needs no motif and passes.
    if (m != QLatin1Char('S') && m_motif->text().trimmed().isEmpty()) {
        Messagerie::courante().avertissement(QStringLiteral("Veuillez saisir un motif"));
        return;
    }
    T_TABLE_COURRIER &c = m_traces.courant;
    c.motif = m_motif->text();
    c.dateHeure = m_moment.valeur();
    if (m == QLatin1Char('A')) {
        if (!m_traces.ajoute())
            signaleEchecListe(m);
    } else if (m == QLatin1Char('E')) {
        // The code kept by clicListe tells metAJour which line to overwrite.
        c.code = m_code;
        if (!m_traces.metAJour())
            signaleEchecListe(m);
    } else {
        // Every selected row; each one not found is told.
        for (qint32 code : std::as_const(m_aSupprimer)) {
            c.code = code;
            if (!m_traces.supprime())
                signaleEchecListe(m);
        }
        // Emptied so that these codes cannot be deleted again by a later confirmation.
        m_aSupprimer.clear();
    }
    // Refilled even when an operation failed, and before the save, so the table matches the list
    // in memory whatever happens to the file.
    remplitGrille();
    QString erreur;
    if (!m_traces.sauve(&erreur))
        Messagerie::courante().erreur(erreur);
    TFormTabRef::valider();
}

void TFormCourrier::quandFerme()
{
    QString erreur;
    // After a failed load the list in memory does not reflect the file, so nothing is written on
    // closing.
    if (!m_traces.lectureSeule() && !m_traces.sauve(&erreur))
        Messagerie::courante().erreur(erreur);
}

TableTypee TFormCourrier::tableAffichee() const
{
    QList<T_TABLE_COURRIER> lignes;
    // Follows the proxy's order, so the export is sorted like the screen: rows holding indexes 2,
    // 0 and 1 give those lines in that order. value returns an empty record, where at would stop
    // the program, if an index were out of range.
    for (int l = 0; l < m_tri->rowCount(); ++l)
        lignes.append(m_traces.lignes().value(m_tri->index(l, ColDateHeure).data(roleIndex).toInt()));
    return TCourrier::table(lignes);
}
