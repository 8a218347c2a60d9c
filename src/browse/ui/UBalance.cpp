/*
 * Shows a balance as a coloured tree of sections, with a calculator that can take its figures. The
 * constructor builds the widgets, then fills the tree, where an amount is stored both as text and
 * as a raw number. Double clicks, calculator buttons and typed keys edit the formula; a change of
 * its text starts the evaluation, which updates the result or shows the error mark. Numbers enter
 * the formula with the decimal separator of the current formats. The window's placement is
 * restored when it is shown and saved when it is done.
 */
#include "UBalance.h"

#include "UExport.h"
#include "core/Formats.h"
#include "core/Utilitaires.h"
#include "core/ui/Icones.h"
#include "core/ui/Placement.h"
#include "core/ui/Ruban.h"
#include "editing/UExpressions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Carries the number behind a cell's text, so that valeurCellule need not read it back from a text
// with currency or "%".
constexpr int RoleValeur = Qt::UserRole + 1;

QString texteMonnaie(double valeur)
{
    return util::texteMontant(valeur).trimmed() + QLatin1Char(' ') + Formats::courant().monnaie();
}

// The text of a balance cell: money with the currency, the rate as a plain number with "%".
QString texteCelluleBalance(int colonne, const QVariant &valeur)
{
    // Cells that hold no double, such as labels or empty ones, keep their plain text and get no
    // currency.
    if (valeur.typeId() != QMetaType::Double)
        return valeur.toString();
    const double v = valeur.toDouble();
    return colonne == Balance::colonneTaux ? util::texteGeneral(v) + QLatin1Char('%') : texteMonnaie(v);
}

// The section marks sit on the colour of their row, like the rest of it.
class ArbreBalance : public QTreeView
{
public:
    using QTreeView::QTreeView;

protected:
    // The fill must come before the base call, or it would cover the marks. The colour is taken
    // from column 1 of the same row, since remplit gives all cells of a row one background.
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override
    {
        const QVariant fond = index.siblingAtColumn(1).data(Qt::BackgroundRole);
        if (fond.canConvert<QBrush>())
            painter->fillRect(rect, fond.value<QBrush>());
        QTreeView::drawBranches(painter, rect, index);
    }
};

} // namespace

TFormBalance::TFormBalance(const Balance &balance, QWidget *parent)
    : QDialog(parent)
    , m_balance(balance)
    , m_modele(new QStandardItemModel(0, Balance::nombreColonnes, this))
    , m_grille(new ArbreBalance(this))
{
    // The recorded placement is looked up under this object name, so renaming the window loses the
    // size users had.
    setObjectName(QStringLiteral("FormBalance"));
    setWindowTitle(QStringLiteral("bilan du dossier"));
    setMinimumSize(760, 420);

    auto *outils = new QWidget(this);
    auto *rangee = new QHBoxLayout(outils);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(2);
    auto *grilleGroupe = new GroupeRuban(QStringLiteral("Grille"), outils);
    connect(grilleGroupe->ajouteBouton(QStringLiteral("Replier"), icones::icone(QStringLiteral("monter")), QStringLiteral("BT_Replier"),
                                       QStringLiteral("Replie toutes les sections")),
            &QToolButton::clicked, this, &TFormBalance::BT_ReplierClick);
    connect(grilleGroupe->ajouteBouton(QStringLiteral("Déplier"), icones::icone(QStringLiteral("descendre")), QStringLiteral("BT_Deplier"),
                                       QStringLiteral("Déplie toutes les sections")),
            &QToolButton::clicked, this, &TFormBalance::BT_DeplierClick);
    auto *exporter = new GroupeRuban(QStringLiteral("Exporter"), outils);
    connect(exporter->ajouteBouton(QStringLiteral("XLS"), icones::icone(QStringLiteral("tableur")), QStringLiteral("btn_Export"),
                                   QStringLiteral("Copie le bilan vers un tableur")),
            &QToolButton::clicked, this, &TFormBalance::btn_ExportClick);
    auto *calculatrice = new GroupeRuban(QStringLiteral(" Calculatrice"), outils);
    calculatrice->ajouteWidget(creeCalculatrice());
    rangee->addWidget(grilleGroupe);
    rangee->addWidget(exporter);
    rangee->addWidget(calculatrice);
    rangee->addStretch();

    m_grille->setObjectName(QStringLiteral("GridBalance"));
    m_grille->setAccessibleName(QStringLiteral("Bilan du dossier"));
    // The model is still empty here; remplit, at the end of the constructor, adds the rows and
    // then sets the column widths.
    m_grille->setModel(m_modele);
    m_grille->setHeaderHidden(true);
    m_grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grille->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grille->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The section marks sit in the narrow first column, as wide as one indentation step.
    m_grille->setIndentation(Balance::largeurs[0]);
    m_grille->setRootIsDecorated(true);
    m_grille->setUniformRowHeights(true);
    // A double click puts the cell's value into the formula, so it must not also fold or unfold
    // the section.
    m_grille->setExpandsOnDoubleClick(false);
    m_grille->setAllColumnsShowFocus(false);
    connect(m_grille, &QTreeView::doubleClicked, this, &TFormBalance::insereCellule);

    auto *fermer = new QPushButton(icones::icone(QStringLiteral("fermer")), QStringLiteral("&Fermer"), this);
    fermer->setObjectName(QStringLiteral("BtAnnuler"));
    fermer->setAccessibleName(QStringLiteral("Fermer"));
    // Otherwise Enter typed in the formula could press this button and close the window.
    fermer->setAutoDefault(false);
    // Goes through reject and so through done(), which saves the placement.
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(fermer);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(outils);
    v->addWidget(m_grille, 1);
    v->addLayout(bas);

    remplit();
}

// Also creates the formula, result and error widgets that the other methods use without a null
// check, so it must run before any of them.
QWidget *TFormBalance::creeCalculatrice()
{
    auto *zone = new QWidget(this);
    auto *h = new QHBoxLayout(zone);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);

    auto *touches = new QGridLayout;
    touches->setSpacing(2);
    const QList<QStringList> rangees = {
        {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("/"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("<-")},
        {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("x"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("Clr")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral(".")},
    };
    for (int r = 0; r < rangees.size(); ++r) {
        for (int c = 0; c < rangees[r].size(); ++c) {
            // A copy for each button: the lambda below outlives the loop and captures it by value.
            const QString legende = rangees[r][c];
            auto *b = new QPushButton(legende, zone);
            b->setObjectName(QStringLiteral("BtCalc_") + legende);
            b->setAccessibleName(legende);
            // The formula keeps the focus, and its cursor, while the buttons are pressed.
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedSize(legende.size() > 1 ? 34 : 26, 22);
            connect(b, &QPushButton::clicked, this, [this, legende] { appuie(legende); });
            touches->addWidget(b, r, c);
            m_touches.append(b);
        }
    }
    h->addLayout(touches);

    auto *droite = new QGridLayout;
    droite->setVerticalSpacing(4);
    auto *titreFormule = new QLabel(QStringLiteral("Formule"), zone);
    m_formule = new QLineEdit(zone);
    m_formule->setObjectName(QStringLiteral("MemoFormule"));
    m_formule->setAccessibleName(titreFormule->text());
    m_formule->setMinimumWidth(220);
    // Sends the key presses of the formula through eventFilter before the field handles them.
    m_formule->installEventFilter(this);
    titreFormule->setBuddy(m_formule);
    connect(m_formule, &QLineEdit::textChanged, this, &TFormBalance::calcule);

    auto *titreResultat = new QLabel(QStringLiteral("Résultat"), zone);
    m_resultat = new QLineEdit(zone);
    m_resultat->setObjectName(QStringLiteral("EdtF_resultat"));
    m_resultat->setAccessibleName(titreResultat->text());
    m_resultat->setReadOnly(true);
    m_resultat->setAlignment(Qt::AlignRight);
    // Tab passes over the result, but a click still allows selecting and copying it.
    m_resultat->setFocusPolicy(Qt::ClickFocus);
    titreResultat->setBuddy(m_resultat);

    m_erreur = new QLabel(QStringLiteral("Erreur"), zone);
    m_erreur->setObjectName(QStringLiteral("LbErreur"));
    m_erreur->setAccessibleName(m_erreur->text());
    m_erreur->setStyleSheet(QStringLiteral("color: #C0392B; font-weight: bold;"));
    m_erreur->setVisible(false);

    droite->addWidget(titreFormule, 0, 0);
    droite->addWidget(m_formule, 0, 1, 1, 2);
    droite->addWidget(titreResultat, 1, 0);
    droite->addWidget(m_resultat, 1, 1);
    droite->addWidget(m_erreur, 1, 2);
    droite->setColumnStretch(1, 1);
    droite->setColumnMinimumWidth(2, 50);
    h->addLayout(droite);
    // Sets both the stored value and the text, so the field reads as a signed zero before any
    // formula is typed.
    montreResultat(0);
    return zone;
}

// Relies on the order of the lines: a header opens a top-level row, and the lines after it become
// its children until the next header. Each line's section must be a valid index into sections().
// The old rows are removed first, so a second call does not double the tree.
void TFormBalance::remplit()
{
    m_modele->removeRows(0, m_modele->rowCount());
    const QList<Balance::Section> &sections = m_balance.sections();
    QStandardItem *noeud = nullptr;
    for (const Balance::Ligne &ligne : m_balance.lignes()) {
        const Balance::Section &section = sections[ligne.section];
        const bool document = ligne.genre == Balance::Ligne::Genre::Document;
        const QColor fond = document ? section.couleurLigne : section.couleurEntete;
        QList<QStandardItem *> cellules;
        for (int c = 0; c < Balance::nombreColonnes; ++c) {
            const QVariant &v = ligne.cellules[size_t(c)];
            auto *item = new QStandardItem(texteCelluleBalance(c, v));
            // Set for numbers only; a missing role tells valeurCellule to fall back on the text.
            if (v.typeId() == QMetaType::Double)
                item->setData(v.toDouble(), RoleValeur);
            item->setBackground(fond);
            // The fixed colours of the sections need a dark text, whatever the theme.
            item->setForeground(QColor(20, 20, 20));
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Every line that is not a document is bold, not just the headers.
            if (!document) {
                QFont gras = item->font();
                gras.setBold(true);
                item->setFont(gras);
            }
            cellules.append(item);
        }
        if (ligne.genre == Balance::Ligne::Genre::Entete) {
            m_modele->appendRow(cellules);
            noeud = cellules.first();
        } else if (noeud) {
            noeud->appendRow(cellules);
        }
    }
    // Expanding comes before the widths because resizeColumnToContents ignores rows inside folded
    // sections.
    m_grille->expandAll();
    // The widths of the balance, widened where this font needs more room for the figures.
    m_grille->setColumnWidth(0, Balance::largeurs[0]);
    for (int c = 1; c < Balance::nombreColonnes; ++c) {
        const int prevue = Balance::largeurs[size_t(c)];
        m_grille->resizeColumnToContents(c);
        // The planned width is the floor and twice that the ceiling. For a planned 90, contents of
        // 70 give 78 and so 90, contents of 120 give 128, and contents of 250 are cut to 180.
        m_grille->setColumnWidth(c, std::clamp(m_grille->columnWidth(c) + 8, prevue, 2 * prevue));
    }
}

// Looks for the legend as shown on the button, so multiplication is "x" and not "*"; nullptr when
// no button has it.
QPushButton *TFormBalance::toucheCalculatrice(const QString &legende) const
{
    for (QPushButton *b : m_touches) {
        if (b->text() == legende)
            return b;
    }
    return nullptr;
}

// Uses isHidden because isVisible would also be false while the window itself is not shown, even
// with the error raised.
bool TFormBalance::enErreur() const
{
    return !m_erreur->isHidden();
}

void TFormBalance::BT_ReplierClick()
{
    m_grille->collapseAll();
}

void TFormBalance::BT_DeplierClick()
{
    m_grille->expandAll();
}

void TFormBalance::btn_ExportClick()
{
    TFormExport::exporteBalance(m_balance, this);
}

void TFormBalance::appuie(const QString &legende)
{
    if (legende == QLatin1String("<-")) {
        // The reset comes before setText, which triggers calcule. From "12" the result goes to 0
        // and then to the value of "1"; from "1" the formula becomes empty, calcule returns at
        // once and the 0 stays.
        montreResultat(0);
        m_erreur->setVisible(false);
        QString f = m_formule->text();
        // Removes the last character wherever the cursor is, and does nothing on an empty formula.
        f.chop(1);
        m_formule->setText(f);
    } else if (legende == QLatin1String("Clr")) {
        m_formule->clear();
        // Clearing the text does not reset the result, since calcule ignores an empty formula; it
        // has to be done here.
        montreResultat(0);
        m_erreur->setVisible(false);
    } else if (legende == QLatin1String("x")) {
        // The button shows "x", but the formula is written with "*".
        m_formule->insert(QStringLiteral("*"));
    } else if (legende == QLatin1String(".")) {
        m_formule->insert(QString(Formats::courant().separateurDecimal()));
    } else {
        m_formule->insert(legende);
    }
    m_formule->setFocus();
}

double TFormBalance::valeurCellule(const QModelIndex &index)
{
    const QVariant valeur = index.data(RoleValeur);
    return valeur.isValid() ? valeur.toDouble() : util::lectureSouple(index.data().toString());
}

QString TFormBalance::texteFormule(double valeur)
{
    QString t = QString::number(valeur, 'f', 10);
    // The point stops the trimming, so "100.0000000000" ends as "100." and then "100", keeping its
    // own zeros.
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A tiny negative value such as -0.00000000001 rounds to "-0.0000000000" and is trimmed to
    // "-0".
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), Formats::courant().separateurDecimal());
}

// The sign is always written, with "+" for zero. fabs keeps a negative amount from bringing a
// second minus.
QString TFormBalance::texteResultat(double valeur)
{
    return (valeur < 0 ? QLatin1Char('-') : QLatin1Char('+')) + util::texteMontant(std::fabs(valeur)).trimmed();
}

void TFormBalance::insereCellule(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_formule->insert(texteFormule(valeurCellule(index)));
    m_formule->setFocus();
}

// Runs at each change of the formula, so also on half-typed ones. On an error the last good result
// stays beside the mark; an empty formula leaves result and mark as they are.
void TFormBalance::calcule()
{
    const QString texte = m_formule->text().trimmed();
    if (texte.isEmpty())
        return;
    TExpression expression;
    // Evaluation only follows a successful analysis; the error code tested below covers both
    // steps.
    if (expression.Analyse(texte))
        expression.Evalue();
    const long double valeur = expression.Valeur();
    // Tested after the conversion to double, so a long double too large for a double becomes
    // infinite and counts as an error too.
    if (expression.CodeErreur() != 0 || !std::isfinite(double(valeur))) {
        m_erreur->setVisible(true);
        return;
    }
    m_erreur->setVisible(false);
    montreResultat(double(valeur));
}

// Keeps the number itself next to its formatted text; the two change only together, here.
void TFormBalance::montreResultat(double valeur)
{
    m_valeur = valeur;
    m_resultat->setText(texteResultat(valeur));
}

void TFormBalance::showEvent(QShowEvent *event)
{
    // The size applies only when no width is recorded for this window.
    restaurePlacementInitial(this, QSize(1060, 600));
    QDialog::showEvent(event);
    m_formule->setFocus();
}

void TFormBalance::done(int resultat)
{
    // Must precede QDialog::done, which hides the window, so that the placement is read while it
    // is still up.
    sauvePlacement(this, true);
    QDialog::done(resultat);
}

// With a comma as separator, a typed "." is replaced by "," and a typed "a" by "A": the wanted
// character is inserted and true drops the original key. A character that needs no change goes on
// to the field as usual.
bool TFormBalance::eventFilter(QObject *objet, QEvent *event)
{
    // Typed keys go in upper case, and either separator becomes the decimal one.
    if (objet == m_formule && event->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(event);
        const QString texte = touche->text();
        // Ctrl and Alt combinations are left alone so that shortcuts keep working; keys without a
        // printable character, such as arrows or Backspace, pass through as well.
        if (texte.size() == 1 && texte[0].isPrint() && !(touche->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar c = texte[0];
            const QChar voulu = (c == QLatin1Char(',') || c == QLatin1Char('.')) ? Formats::courant().separateurDecimal() : c.toUpper();
            if (voulu != c) {
                m_formule->insert(QString(voulu));
                return true;
            }
        }
    }
    return QDialog::eventFilter(objet, event);
}
