/*
 * Edits the reminder list through the list-editing base window. chargeEtRemplit reads the file
 * into m_alertes and remplitListe copies the reminders into the table; clicListe takes a line back
 * from the table into the inputs, and valider writes the inputs to m_alertes.courant, applies the
 * operation and saves. The hidden columns carry what the inputs don't show, above all the code
 * that tells edits and deletions which reminder they act on. The due check may change the
 * reminders meanwhile, so the list is read again when the window becomes active outside an edit.
 */
#include "UAlerte.h"
#include "EchecListe.h"

#include "core/Formats.h"
#include "core/Messagerie.h"
#include "reminders/ClassAlerte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>

namespace {
const QString kTitre = QStringLiteral("Gestion des  Post  IT");

// The position of a text in the list matters: valider stores the current index as the reminder's
// value, so reordering the choices would change the meaning of saved reminders.
QComboBox *listeDeChoix(const QStringList &textes, const QString &nom, const QString &libelle, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nom);
    c->setAccessibleName(libelle);
    c->addItems(textes);
    return c;
}

// The buddy link lets the label's Alt shortcut move the focus to the field.
QLabel *etiquette(const QString &texte, QWidget *champ)
{
    auto *l = new QLabel(texte, champ->parentWidget());
    l->setBuddy(champ);
    return l;
}
} // namespace

// The base window must exist before the inputs, which are created inside its zoneChamps(). The
// members are built in the order of their declaration, so m_motif has to stay declared before
// m_moment to remain the first field.
TFormAlerte::TFormAlerte(TALERTE &alertes, QWidget *parent)
    : TFormTabRef(parent)
    , m_alertes(alertes)
    , m_motif(new QLineEdit(zoneChamps()))  // first: the field focused on add and edit
    , m_moment(zoneChamps(), QStringLiteral("dtpDateAlerte"), QStringLiteral("dtpTimeAlerte"))
{
    setObjectName(QStringLiteral("TheWinAlerte"));
    setWindowTitle(kTitre);
    setColonnes({QStringLiteral("Motif"), QStringLiteral("Date/ Heure"), QStringLiteral("Prévenir"), QStringLiteral("Rappel"),
                 QStringLiteral("CodeBail"), QStringLiteral("CodeUnique"), QStringLiteral("Bip")});
    QTableView *vue = liste();
    vue->setObjectName(QStringLiteral("ListViewReglage"));
    vue->setAccessibleName(QStringLiteral("Post-it"));
    const int largeurs[] = {300, 170, 120, 150};
    for (int c = 0; c < 4; ++c)
        vue->horizontalHeader()->resizeSection(c, largeurs[c]);
    // Columns 4 to 6 are hidden, not left out, because clicListe and the search for the selected
    // reminder read them.
    for (int c = ColCodeBail; c < NombreColonnes; ++c)
        vue->setColumnHidden(c, true);
    vue->horizontalHeader()->setStretchLastSection(false);
    vue->horizontalHeader()->setSectionResizeMode(ColMotif, QHeaderView::Stretch);
    boutonMonter()->hide();
    boutonDescendre()->hide();

    QWidget *zone = zoneChamps();
    m_motif->setObjectName(QStringLiteral("ED_Detail"));
    m_motif->setAccessibleName(QStringLiteral("Motif"));
    m_motif->setMaxLength(T_TABLE_ALERTE::LongueurMotif);
    m_prevenir = listeDeChoix(TALERTE::choixPrevenir(), QStringLiteral("cbbPrevenir"), QStringLiteral("Prévenir"), zone);
    m_rappel = listeDeChoix(TALERTE::choixRappel(), QStringLiteral("cbbRappel"), QStringLiteral("Rappel"), zone);
    m_alarme = new QCheckBox(QStringLiteral("Alarme sonore"), zone);
    m_alarme->setObjectName(QStringLiteral("chkAlarme"));
    m_alarme->setAccessibleName(m_alarme->text());

    auto *grille = new QGridLayout(zone);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setHorizontalSpacing(10);
    grille->addWidget(etiquette(QStringLiteral("&Motif"), m_motif), 0, 0);
    grille->addWidget(m_motif, 0, 1, 1, 5);
    grille->addWidget(etiquette(QStringLiteral("Date et &heure :"), date()), 1, 0);
    grille->addLayout(m_moment.rangee(), 1, 1);
    grille->addWidget(etiquette(QStringLiteral("&Prévenir"), m_prevenir), 1, 2);
    grille->addWidget(m_prevenir, 1, 3);
    grille->addWidget(etiquette(QStringLiteral("&Rappel"), m_rappel), 1, 4);
    grille->addWidget(m_rappel, 1, 5);
    grille->addWidget(m_alarme, 2, 1);
    grille->setColumnStretch(1, 1);

    setTabOrder(m_motif, date());
    setTabOrder(date(), heure());
    setTabOrder(heure(), m_prevenir);
    setTabOrder(m_prevenir, m_rappel);
    setTabOrder(m_rappel, m_alarme);
    resize(900, 520);
}

void TFormAlerte::showEvent(QShowEvent *event)
{
    // Loaded before the base handles the show, so the window appears with its lines already in
    // place.
    if (!event->spontaneous())
        chargeEtRemplit(true);
    TFormTabRef::showEvent(event);
    // Comes last, so the inputs end on the present minute whatever the steps before put in them.
    if (!event->spontaneous())
        m_moment.metMaintenant();
}

bool TFormAlerte::event(QEvent *event)
{
    // Back from the reminder display (which may have deleted or snoozed one) or from
    // another program: the list shows the file as it is now.
    if (event->type() == QEvent::WindowActivate && isVisible() && !enEdition())
        chargeEtRemplit(false);
    return TFormTabRef::event(event);
}

void TFormAlerte::chargeEtRemplit(bool signale)
{
    const int ligne = ligneCourante();
    const qint32 selection = ligne >= 0 ? modele()->index(ligne, ColCodeUnique).data().toInt() : 0;
    QString erreur;
    if (!m_alertes.charge(&erreur) && signale)
        Messagerie::courante().erreur(erreur);
    setLectureSeule(m_alertes.lectureSeule());
    // Built from the constant title, so the read-only mark is not added twice and goes away once
    // the file can be read.
    setWindowTitle(m_alertes.lectureSeule() ? kTitre + QStringLiteral(" (lecture seule)") : kTitre);
    remplitListe();
    for (int l = 0; selection > 0 && l < modele()->rowCount(); ++l)
        if (modele()->index(l, ColCodeUnique).data().toInt() == selection)
            selectionneLigne(l);
}

void TFormAlerte::remplitListe()
{
    QStandardItemModel *m = modeleStandard();
    // Removing the rows, rather than clearing the model, keeps the headers and the column widths.
    m->removeRows(0, m->rowCount());
    for (const T_TABLE_ALERTE &a : m_alertes.alertes()) {
        QList<QStandardItem *> ligne;
        ligne << new QStandardItem(a.motif);
        auto *moment = new QStandardItem(Formats::courant().texteDateHeure(a.dateHeure));
        // The moment itself goes with the displayed text, so clicListe gets it back without
        // parsing a date.
        moment->setData(a.dateHeure, Qt::UserRole);
        // The cells must follow the order of the Colonne values, by which the other methods read
        // them.
        ligne << moment << new QStandardItem(TALERTE::textePrevenir(a.prevenir))
              << new QStandardItem(TALERTE::texteRappel(a.rappel)) << new QStandardItem(QString::number(a.codeBail))
              << new QStandardItem(QString::number(a.code)) << new QStandardItem(a.bip ? QStringLiteral("1") : QStringLiteral("0"));
        ligne.first()->setToolTip(a.motif);
        m->appendRow(ligne);
    }
}

void TFormAlerte::clicListe(int ligne)
{
    const QAbstractItemModel *m = modele();
    const auto cellule = [&](int colonne) { return m->index(ligne, colonne); };
    m_motif->setText(cellule(ColMotif).data().toString());
    m_moment.setValeur(cellule(ColDateHeure).data(Qt::UserRole).toDateTime());
    // findText gives -1 for a text that is not among the choices; the first choice is then taken
    // instead of an empty box.
    m_prevenir->setCurrentIndex(std::max(0, m_prevenir->findText(cellule(ColPrevenir).data().toString())));
    m_rappel->setCurrentIndex(std::max(0, m_rappel->findText(cellule(ColRappel).data().toString())));
    m_codeBail = cellule(ColCodeBail).data().toInt();
    m_code = cellule(ColCodeUnique).data().toInt();
    m_alarme->setChecked(cellule(ColBip).data().toString() == QLatin1String("1"));
}

void TFormAlerte::ajouter()
{
    TFormTabRef::ajouter();
    // The base may have refused to start the edit, for which the inputs must stay as they are.
    if (!enEdition())
        return;
    // Forgets the value kept from the last line shown, which does not belong to a new reminder.
    m_codeBail = 0;
    m_moment.metMaintenant();
}

void TFormAlerte::supprimer()
{
    const int ligne = ligneCourante();
    // Takes the code from the selected line itself, because valider deletes by m_code and that may
    // still hold the code of another line.
    if (ligne >= 0)
        m_code = modele()->index(ligne, ColCodeUnique).data().toInt();
    TFormTabRef::supprimer();
}

void TFormAlerte::valider()
{
    // Read once at the start, since the base's valider, called last, ends the operation.
    const QChar m = mode();
    T_TABLE_ALERTE &c = m_alertes.courant;
    c.motif = m_motif->text();
    c.dateHeure = m_moment.valeur();
    c.codeBail = m == QLatin1Char('A') ? 0 : m_codeBail;
    c.rappel = m_rappel->currentIndex();
    c.prevenir = m_prevenir->currentIndex();
    c.bip = m_alarme->isChecked();
    // Worked out from the warning choice and the moment just stored, so changing either one also
    // moves the next reminder.
    c.prochainRappel = TALERTE::prochainRappel(c.prevenir, c.dateHeure);
    bool fait = true;
    if (m == QLatin1Char('A')) {
        fait = m_alertes.ajoute();
    } else if (m == QLatin1Char('E') || m == QLatin1Char('S')) {
        // An edit or a deletion finds its reminder by this code; an add leaves the code to ajoute.
        c.code = m_code;
        fait = m == QLatin1Char('E') ? m_alertes.metAJour() : m_alertes.supprime();
    }
    if (!fait)
        signaleEchecListe(m);
    // Also done after a failure, so the table again shows what the list really holds.
    remplitListe();
    sauve();
    TFormTabRef::valider();
}

void TFormAlerte::sauve()
{
    // A list that is read-only must not replace the file on disk, not even when the window closes.
    if (m_alertes.lectureSeule())
        return;
    QString erreur;
    if (!m_alertes.sauve(&erreur))
        Messagerie::courante().erreur(erreur);
}

void TFormAlerte::quandFerme()
{
    sauve();
}
