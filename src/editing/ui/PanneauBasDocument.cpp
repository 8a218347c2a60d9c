/*
 * Builds the pane, folds and unfolds it, and passes the user's input to the document. The rate and
 * amount buttons ask for a value and hand it to the document's calculations, while the conditions
 * travel both ways between the text field and m_doc. creePanneauBas has to run before
 * setPanneauDeplie, which uses the widgets it creates. The conditions button steps through texts
 * given by texteConditionSuivant, with the position and the last text kept in members.
 */
#include "UFrameDocument.h"

// The editor's bottom pane: the sales conditions and the totals with their buttons.
#include "core/Formats.h"
#include "core/Messagerie.h"
#include "core/Montants.h"
#include "editing/DocumentEdite.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Folded, the pane has room for the title row alone; unfolded, it has to hold the totals table,
// which is 7 * 22 + 4 = 158 pixels high.
const int HauteurPlie = 40;
const int HauteurDeplie = 185;
} // namespace

QWidget *TFrameDocument::creePanneauBas()
{
    m_panneau = new QWidget(this);
    m_panneau->setObjectName(QStringLiteral("PanelBas"));
    auto *g = new QGridLayout(m_panneau);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);

    m_labelConditions = new QLabel(QStringLiteral("Conditions de ventes"), m_panneau);
    m_btConditions = new QPushButton(QStringLiteral("conditions >"), m_panneau);
    m_btConditions->setObjectName(QStringLiteral("BtConditions"));
    m_conditions = new QPlainTextEdit(m_panneau);
    m_conditions->setObjectName(QStringLiteral("memo_Message"));
    m_conditions->setAccessibleName(QStringLiteral("Conditions de ventes"));
    m_labelConditions->setBuddy(m_conditions);
    m_expander = new QToolButton(m_panneau);
    m_expander->setObjectName(QStringLiteral("BtExpanderBas"));
    m_expander->setAccessibleName(QStringLiteral("Déplier le panneau des conditions et des totaux"));
    m_expander->setText(QStringLiteral(">"));

    auto *gauche = new QVBoxLayout;
    auto *ligneTitre = new QHBoxLayout;
    ligneTitre->addWidget(m_expander);
    ligneTitre->addWidget(m_labelConditions);
    ligneTitre->addStretch();
    ligneTitre->addWidget(m_btConditions);
    gauche->addLayout(ligneTitre);
    gauche->addWidget(m_conditions, 1);
    g->addLayout(gauche, 0, 0);

    m_totaux = new QTableView(m_panneau);
    m_totaux->setObjectName(QStringLiteral("GridTotal"));
    m_totaux->setAccessibleName(QStringLiteral("Totaux du document"));
    // The model is set before the column widths, since the header has no sections to size until
    // then.
    m_totaux->setModel(&m_doc.GridTotal());
    m_totaux->horizontalHeader()->hide();
    m_totaux->verticalHeader()->hide();
    m_totaux->verticalHeader()->setDefaultSectionSize(22);
    const int montant = largeurMontant(m_totaux, 80);
    m_totaux->setColumnWidth(0, 120);
    m_totaux->setColumnWidth(1, 50);
    m_totaux->setColumnWidth(2, montant);
    m_totaux->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totaux->setSelectionMode(QAbstractItemView::NoSelection);
    m_totaux->setFocusPolicy(Qt::NoFocus);
    // The size is fixed to the sum of the columns and rows because both scroll bars are off:
    // anything beyond it could not be reached. An amount column of 80 gives 254. Changing a column
    // width or the row height means changing these sums too.
    m_totaux->setFixedWidth(120 + 50 + montant + 4);
    m_totaux->setFixedHeight(7 * 22 + 4);
    m_totaux->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totaux->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // "%" beside VAT, deposit, retention and prorata; an amount button beside the last three.
    auto *boutons = new QGridLayout;
    boutons->setSpacing(0);
    boutons->setContentsMargins(0, 2, 0, 0);
    const QString monnaie = Formats::courant().monnaie();
    // Indexed by the row number of GrilleTotaux, with empty strings for rows without buttons. The
    // positions have to match the enum values, or the buttons get the wrong object names.
    const QStringList noms{QString(), QStringLiteral("TVA"), QString(), QStringLiteral("Acomptes"), QStringLiteral("RetenueGarantie"), QStringLiteral("Prorata")};
    // The row number serves three times: as the button's row in the layout, as its index in noms,
    // and as the value captured by its click handler.
    for (int ligne : {int(GrilleTotaux::TVA), int(GrilleTotaux::Acomptes), int(GrilleTotaux::Retenue), int(GrilleTotaux::Prorata)}) {
        auto *p = new QToolButton(m_panneau);
        p->setObjectName(QStringLiteral("BtTaux") + noms[ligne]);
        p->setText(QStringLiteral("%"));
        p->setAccessibleName(QStringLiteral("Taux : ") + m_doc.GridTotal().libelle(GrilleTotaux::Ligne(ligne)).remove(QLatin1Char(':')).trimmed());
        p->setFixedSize(26, 22);
        boutons->addWidget(p, ligne, 0);
        m_commandesEdition << p;
        connect(p, &QToolButton::clicked, this, [this, ligne] { tauxTotaux(ligne); });
        // VAT has only a rate button, so the loop skips the amount button for it.
        if (ligne == GrilleTotaux::TVA)
            continue;
        auto *m = new QToolButton(m_panneau);
        m->setObjectName(QStringLiteral("BtMontant") + noms[ligne]);
        m->setText(monnaie);
        m->setAccessibleName(QStringLiteral("Montant : ") + m_doc.GridTotal().libelle(GrilleTotaux::Ligne(ligne)).remove(QLatin1Char(':')).trimmed());
        m->setFixedSize(34, 22);
        boutons->addWidget(m, ligne, 1);
        m_commandesEdition << m;
        connect(m, &QToolButton::clicked, this, [this, ligne] { montantTotaux(ligne); });
    }
    // Rows without a button also get the table's row height of 22; otherwise they would collapse
    // and the buttons would no longer stand beside their totals.
    for (int r = 0; r < GrilleTotaux::NbLignes; ++r)
        boutons->setRowMinimumHeight(r, 22);
    auto *ht = new QPushButton(QStringLiteral("HT"), m_panneau);
    ht->setObjectName(QStringLiteral("Bt_TtcToHt"));
    ht->setToolTip(QStringLiteral("Retrouver le HT à partir d'un TTC"));
    ht->setFixedWidth(60);
    boutons->addWidget(ht, GrilleTotaux::Reste, 0, 1, 2);
    m_commandesEdition << ht << m_btConditions << m_conditions;
    connect(ht, &QPushButton::clicked, this, &TFrameDocument::assistantHT);
    connect(m_btConditions, &QPushButton::clicked, this, &TFrameDocument::conditionsSuivantes);
    // The field separates lines with "\n" and the document stores "\r\n": "a\nb" is kept as
    // "a\r\nb". textChanged also fires when the program sets the text, so the document is written
    // then too.
    connect(m_conditions, &QPlainTextEdit::textChanged, this, [this] { m_doc.conditions = m_conditions->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); });
    connect(m_expander, &QToolButton::clicked, this, [this] { setPanneauDeplie(!m_deplie); });

    // Buttons and totals share one widget so that folding hides both with a single call.
    m_detailsPanneau = new QWidget(m_panneau);
    auto *droite = new QHBoxLayout(m_detailsPanneau);
    droite->setContentsMargins(0, 0, 0, 0);
    droite->setSpacing(2);
    droite->addLayout(boutons);
    droite->addWidget(m_totaux);
    g->addWidget(m_detailsPanneau, 0, 1, Qt::AlignTop);
    g->setColumnStretch(0, 1);
    // Comes last because it touches the expander, the conditions widgets and the details widget,
    // which must all exist by now.
    setPanneauDeplie(false);
    return m_panneau;
}

// The title and the expander stay visible when folded, so the pane can be opened again. m_deplie
// is what the expander's click inverts.
void TFrameDocument::setPanneauDeplie(bool deplie)
{
    m_deplie = deplie;
    m_panneau->setFixedHeight(deplie ? HauteurDeplie : HauteurPlie);
    m_expander->setText(deplie ? QStringLiteral("v") : QStringLiteral(">"));
    m_btConditions->setVisible(deplie);
    m_conditions->setVisible(deplie);
    m_detailsPanneau->setVisible(deplie);
}

// Restarts the sequence for the given type and remembers the text that conditionsSuivantes
// compares with later. Without a provider the result is a null string.
QString TFrameDocument::premiereCondition(const QString &type)
{
    m_positionConditions = 0;
    m_conditionRetenue = texteConditionSuivant ? texteConditionSuivant(m_positionConditions, type) : QString();
    return m_conditionRetenue;
}

// Moves to another text and writes it to the document, replacing whatever the user typed in the
// field. Does nothing without a provider.
void TFrameDocument::conditionsSuivantes()
{
    if (!texteConditionSuivant)
        return;
    const QString texte = texteConditionSuivant(m_positionConditions, m_doc.typeDocument());
    // A null string means there is no further text, and the last one is retained; an empty but
    // non-null string counts as a text.
    if (!texte.isNull())
        m_conditionRetenue = texte;
    const QString affiche = m_conditions->toPlainText();
    // Compares on a copy with "\n" line ends, as the field gives them, so the retained text keeps
    // its "\r\n". Equality means the click would change nothing: with texts A and B and B on show,
    // a null answer leaves B retained, and the restart gives A.
    if (QString(m_conditionRetenue).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) == affiche) {
        // After the last text of the type, start again from the first.
        m_positionConditions = 0;
        const QString premier = texteConditionSuivant(m_positionConditions, m_doc.typeDocument());
        if (!premier.isNull())
            m_conditionRetenue = premier;
    }
    // The document is written before afficheEntete is called, so that the display starts from the
    // new text.
    m_doc.conditions = m_conditionRetenue;
    afficheEntete();
}

// Passes the row's present rate to the prompt, or 0 when it has none. If no value comes back, the
// document is left alone.
void TFrameDocument::tauxTotaux(int ligne)
{
    const auto l = GrilleTotaux::Ligne(ligne);
    if (const std::optional<double> v = demandeValeur(QStringLiteral("Pourcentage"), QStringLiteral("%"), m_doc.GridTotal().taux(l).value_or(0)))
        m_doc.CalculPourcentage(l, *v);
}

// The counterpart of tauxTotaux for a fixed amount, handed to CalculMontant instead of
// CalculPourcentage.
void TFrameDocument::montantTotaux(int ligne)
{
    const auto l = GrilleTotaux::Ligne(ligne);
    if (const std::optional<double> v = demandeValeur(QStringLiteral("Montant"), Formats::courant().monnaie(), m_doc.GridTotal().montant(l)))
        m_doc.CalculMontant(l, *v);
}

void TFrameDocument::assistantHT()
{
    if (!m_doc.edition())
        return;
    // The document can refuse before the user is asked for anything; a non-empty answer is the
    // reason, shown as it is.
    const QString refus = m_doc.debutAssistantHT();
    if (!refus.isEmpty()) {
        Messagerie::courante().information(refus);
        return;
    }
    if (const std::optional<double> v = demandeValeur(QStringLiteral("Entrez le TTC"), Formats::courant().monnaie(), 0)) {
        // The amount is applied at the current row, and celluleModifiee goes out only once a value
        // was given.
        m_doc.assistantHT(*v, rangCourant());
        emit celluleModifiee();
    }
}

int TFrameDocument::largeurMontant(const QWidget *vue, int largeur)
{
    // The width given, unless the largest amount of the display pattern needs more in the
    // view's font: an amount is never cut.
    const int marges = 2 * (vue->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue) + 1) + 4;
    // With a focus margin of 2, marges is 2 * 3 + 4 = 10: an amount 95 pixels wide then needs 105,
    // which wins over a given width of 80.
    return std::max(largeur, vue->fontMetrics().horizontalAdvance(montants::texteMonnaie(999999999.99)) + marges);
}
