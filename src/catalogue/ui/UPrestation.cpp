/*
 * Edits the prestations of one rubric: a list above, entry fields below. The list holds only text,
 * so each action goes back to the catalogue through the id in the hidden ColId column. Selecting a
 * row fills the fields through clicListe(). valider() turns the fields into a Prestation, applies
 * the add, edit or delete named by the base class's mode, then rebuilds the list and saves.
 * prepare() has to come before the window is shown, because showEvent() is what uses its two ids.
 */
#include "UPrestation.h"

#include "catalogue/CataloguePrix.h"
#include "core/Formats.h"
#include "core/Messagerie.h"
#include "core/Utilitaires.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Model columns, in the order of the titles given to setColonnes() and of the texts from
// TPrestation::colonnesListe(). The constructor hides everything from ColRubrique on, so a column
// meant to be seen has to stand before it.
enum { ColTexte, ColPrix, ColUnite, ColRubrique, ColId, ColOctet, ColCodeT, ColQte, NbColonnes };
// Counted in QString characters, line breaks included; limiteTexte() cuts whatever goes beyond.
constexpr int LongueurSaisie = 255;

// A number in an input field: two decimals, no blank between thousands.
QString deuxDecimales(double valeur)
{
    // A local copy, so the option set next does not reach other users of the locale. With French
    // settings 1234.5 gives 1234,50.
    QLocale locale = Formats::courant().locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(valeur, 'f', 2);
}
} // namespace

// The catalogue is kept by reference and has to outlive the window. The base constructor has
// already made the list and the field area used here.
TFormPrestation::TFormPrestation(CataloguePrix &catalogue, QWidget *parent)
    : TFormTabRef(parent)
    , m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("FormPrestation"));
    setWindowTitle(QStringLiteral("Gestion des Prestations "));
    // The columns must exist before they are hidden or sized below.
    setColonnes({QStringLiteral("Texte"), QStringLiteral("Prix HT"), QStringLiteral("Unité"), QStringLiteral("FK titre"),
                 QStringLiteral("PK"), QStringLiteral("prestation"), QStringLiteral("CodeT"), QStringLiteral("Qte")});
    QTableView *l = liste();
    l->setObjectName(QStringLiteral("ListViewPrestation"));
    l->setAccessibleName(QStringLiteral("Prestations"));
    for (int c = ColRubrique; c < NbColonnes; ++c)
        l->setColumnHidden(c, true);
    // The base class stretches the last column; here the designation takes the spare width
    // instead.
    l->horizontalHeader()->setStretchLastSection(false);
    l->horizontalHeader()->setSectionResizeMode(ColTexte, QHeaderView::Stretch);
    l->setColumnWidth(ColPrix, 110);
    l->setColumnWidth(ColUnite, 60);
    creeChamps();
    resize(800, 600);
}

void TFormPrestation::creeChamps()
{
    const auto champ = [this](const char *nom, const QString &accessible) {
        auto *e = new QLineEdit(zoneChamps());
        e->setObjectName(QLatin1String(nom));
        e->setAccessibleName(accessible);
        return e;
    };
    m_code = champ("EdCode", QStringLiteral("code"));
    // Read-only, but more than a display: valider() reads the record's id back from this field.
    m_code->setReadOnly(true);
    m_code->setFocusPolicy(Qt::NoFocus);
    m_code->setMaximumWidth(90);
    m_texte = new QPlainTextEdit(zoneChamps());
    m_texte->setObjectName(QStringLiteral("MemoTexte"));
    m_texte->setAccessibleName(QStringLiteral("Description de la Prestation"));
    // Without this, Tab would type a tab character instead of moving to the rubric.
    m_texte->setTabChangesFocus(true);
    m_texte->setMinimumHeight(70);
    m_texte->setMaximumHeight(110);  // the list keeps the room
    // The text box would keep Return for itself, so eventFilter() has to see the key first.
    m_texte->installEventFilter(this);
    // Runs on typing and pasting, and also when clicListe() loads a stored text.
    connect(m_texte, &QPlainTextEdit::textChanged, this, &TFormPrestation::limiteTexte);
    m_rubrique = new QComboBox(zoneChamps());
    m_rubrique->setObjectName(QStringLiteral("CbRubrique"));
    m_rubrique->setAccessibleName(QStringLiteral("Fait parti de la rubrique"));
    m_prix = champ("EdPrix", QStringLiteral("Prix unitaire"));
    m_quantite = champ("EdQuantite", QStringLiteral("Quantité par defaut"));
    for (QLineEdit *nombre : {m_prix, m_quantite}) {
        nombre->setAlignment(Qt::AlignRight);
        nombre->setMaximumWidth(130);
        // What is typed stays as typed: a price of four decimals is kept whole.
        nombre->installEventFilter(this);
    }
    m_monnaie = new QLabel(Formats::courant().monnaie(), zoneChamps());
    m_monnaie->setObjectName(QStringLiteral("LabelMonnaie"));
    m_unite = champ("EdUnite", QStringLiteral("Unité (de vente)"));
    m_unite->setMaxLength(Prestation::CapaciteUnite);
    m_unite->setMaximumWidth(60);

    auto *prix = new QHBoxLayout;
    prix->addWidget(m_prix);
    prix->addWidget(m_monnaie);
    prix->addStretch();
    // The buttons hold A, E, S, M, D, V, N and F as their keys.
    auto *f = new QFormLayout(zoneChamps());
    f->setContentsMargins(0, 0, 0, 0);
    f->addRow(QStringLiteral("code"), m_code);
    // The field labels use R, U, P, T and Q, which leaves the button keys free.
    f->addRow(QStringLiteral("Desc&ription de la Prestation"), m_texte);
    f->addRow(QStringLiteral("Fait parti de la r&ubrique"), m_rubrique);
    // The same literal is searched for below to find this label, so the two must change together.
    f->addRow(QStringLiteral("&Prix unitaire"), prix);
    f->addRow(QStringLiteral("Unité (de ven&te)"), m_unite);
    f->addRow(QStringLiteral("&Quantité par defaut"), m_quantite);
    // For m_prix, labelForField() finds nothing, since its row holds a layout; the search by text
    // below handles it.
    for (QWidget *w : {static_cast<QWidget *>(m_texte), static_cast<QWidget *>(m_rubrique), static_cast<QWidget *>(m_prix),
                       static_cast<QWidget *>(m_unite), static_cast<QWidget *>(m_quantite)})
        if (auto *etiquette = qobject_cast<QLabel *>(f->labelForField(w)))
            etiquette->setBuddy(w);
    // The label of the price row is beside a layout, not a field.
    for (QLabel *etiquette : zoneChamps()->findChildren<QLabel *>())
        if (etiquette->text() == QStringLiteral("&Prix unitaire"))
            etiquette->setBuddy(m_prix);
    // The quantity field is created before the unit field but laid out after it; the explicit
    // order makes Tab follow the layout.
    setTabOrder(m_texte, m_rubrique);
    setTabOrder(m_rubrique, m_prix);
    setTabOrder(m_prix, m_unite);
    setTabOrder(m_unite, m_quantite);
}

// Only remembers the ids. On a window already visible they take effect at its next showing.
void TFormPrestation::prepare(qint32 rubrique, qint32 prestation)
{
    m_rubriqueChoisie = rubrique;
    m_prestationChoisie = prestation;
}

// Each item carries its rubric id as data, which findData() and currentData() rely on. With no
// rubric at all, currentData() converts to 0 and valider() refuses an addition.
void TFormPrestation::remplitRubriques()
{
    m_rubrique->clear();
    for (const Rubrique &r : m_catalogue.titres().rubriques())
        m_rubrique->addItem(r.nom, r.id);
}

// An id that is not in the box leaves the current choice as it is.
void TFormPrestation::choisitRubrique(qint32 rubrique)
{
    const int i = m_rubrique->findData(rubrique);
    if (i >= 0)
        m_rubrique->setCurrentIndex(i);
}

// Rebuilds the rows in catalogue order. seule narrows the list to one prestation and 0 lifts that
// filter: (3, 7) lists prestation 7 alone, provided it belongs to rubric 3.
void TFormPrestation::remplitListe(qint32 rubrique, qint32 seule)
{
    // deplaceLigne() reorders this rubric, whatever the combo box shows by then.
    m_rubriqueListee = rubrique;
    QStandardItemModel *m = modeleStandard();
    // Drops the rows but keeps the columns and their titles, which clear() would remove.
    m->setRowCount(0);
    for (const Prestation &p : m_catalogue.prestations().prestations()) {
        if (p.rubrique != rubrique || (seule && p.id != seule))
            continue;
        QList<QStandardItem *> ligne;
        for (const QString &texte : TPrestation::colonnesListe(p))
            ligne << new QStandardItem(texte);
        // A designation on several lines shows on one; the whole text is in its tooltip.
        ligne[ColTexte]->setText(QString(p.texte).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        ligne[ColTexte]->setToolTip(p.texte);
        for (int c : {ColPrix, ColQte})
            ligne[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m->appendRow(ligne);
    }
}

// The id travels with its row when rows are moved. Gives 0 for a row that does not exist.
qint32 TFormPrestation::idLigne(int ligne) const
{
    return modele()->index(ligne, ColId).data().toInt();
}

void TFormPrestation::showEvent(QShowEvent *event)
{
    // Spontaneous events come from the window system, such as a restore after minimizing, and must
    // not rebuild the list during an edit.
    if (!event->spontaneous()) {
        remplitRubriques();
        choisitRubrique(m_rubriqueChoisie);
        remplitListe(m_rubriqueChoisie, m_prestationChoisie);
        const bool modifiable = !m_catalogue.lectureSeule();
        for (QPushButton *b : {boutonAjouter(), boutonEditer(), boutonSupprimer(), boutonMonter(), boutonDescendre()})
            b->setVisible(modifiable);
    }
    // The base step clears the selection and empties the fields, so the single prepared prestation
    // can only be selected after it. That selection then calls clicListe().
    TFormTabRef::showEvent(event);
    if (!event->spontaneous() && m_prestationChoisie && modele()->rowCount() == 1)
        selectionneLigne(0);
}

// Reads the record from the catalogue, not from the cells, where the designation has lost its line
// breaks. An unknown id leaves the fields untouched.
void TFormPrestation::clicListe(int ligne)
{
    const Prestation *p = m_catalogue.prestations().cherche(idLigne(ligne));
    if (!p)
        return;
    m_code->setText(QString::number(p->id));
    m_texte->setPlainText(p->texte);
    choisitRubrique(p->rubrique);
    // Exact value and displayed text are remembered together; valider() compares the field with
    // that text to tell whether the user changed it.
    m_prixExact = p->prix;
    m_prixAffiche = deuxDecimales(p->prixHT());
    m_prix->setText(m_prixAffiche);
    m_unite->setText(p->unite);
    m_quantiteExacte = p->quantite;
    m_quantiteAffichee = deuxDecimales(p->quantite);
    m_quantite->setText(m_quantiteAffichee);
}

// Replaces line breaks by spaces when they are not allowed, then cuts at the end. Inserting into
// the middle of a full text therefore drops its last characters, not the new ones.
void TFormPrestation::limiteTexte()
{
    QString texte = m_texte->toPlainText();
    QString voulu = m_sautsDeLigne ? texte : QString(texte).replace(QLatin1Char('\n'), QLatin1Char(' '));
    voulu.truncate(LongueurSaisie);
    if (voulu == texte)
        return;
    QTextCursor curseur = m_texte->textCursor();
    // A caret at 300 in a pasted text cut to 255 goes to 255. Replacing a break by a space keeps
    // the length, so the caret stays put.
    const int position = std::min<int>(curseur.position(), int(voulu.size()));
    // The text now meets the limits, so the rewrite need not call this slot again.
    const QSignalBlocker bloque(m_texte);
    m_texte->setPlainText(voulu);
    // setPlainText() sends the caret back to the start, hence the new cursor.
    curseur = m_texte->textCursor();
    curseur.setPosition(position);
    m_texte->setTextCursor(curseur);
}

// Returning true swallows the key; the other keys go on to the field.
bool TFormPrestation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return TFormTabRef::eventFilter(watched, event);
    auto *touche = static_cast<QKeyEvent *>(event);
    // Without line breaks in designations, Return validates as in every other field.
    if (watched == m_texte && !m_sautsDeLigne && (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter)) {
        valider();
        return true;
    }
    // Backspace, arrows and Ctrl combinations carry no printable text and pass through.
    if ((watched == m_prix || watched == m_quantite) && !touche->text().isEmpty() && touche->text().at(0).isPrint()) {
        const QChar c = touche->text().at(0);
        // Comma and point both enter the current decimal separator, so the keypad's point works
        // too.
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            static_cast<QLineEdit *>(watched)->insert(Formats::courant().separateurDecimal());
            return true;
        }
        // Judges one character at a time; the number as a whole is only read in valider().
        if (!c.isDigit() && c != QLatin1Char('-')) {
            Messagerie::courante().bip();
            return true;
        }
    }
    return TFormTabRef::eventFilter(watched, event);
}

void TFormPrestation::valider()
{
    if (!enEdition())
        return;
    // Deleting needs no designation. In the other modes an empty one stops here, with the edit
    // still open and the input kept.
    const bool suppression = mode() == QLatin1Char('S');
    if (!suppression && m_texte->toPlainText().trimmed().isEmpty()) {
        Messagerie::courante().bip();
        Messagerie::courante().avertissement(QStringLiteral("Décrivez la prestation."));
        m_texte->setFocus(Qt::OtherFocusReason);
        return;
    }
    Prestation p;
    // ajouter() has emptied the field, which gives 0. When editing or deleting it is the selected
    // row's id, which cannot change meanwhile because the list is disabled.
    p.id = m_code->text().toInt();
    p.rubrique = m_rubrique->currentData().toInt();
    p.texte = m_texte->toPlainText().left(Prestation::CapaciteTexte);
    // The remembered text counts only when editing. After a row at 12,3456 was shown, typing 12,35
    // for a new prestation must store 12,35 and not that row's price.
    p.prix = mode() == QLatin1Char('E') && m_prix->text() == m_prixAffiche ? m_prixExact
                                                                            : Prestation::prixStocke(util::lectureSouple(m_prix->text()));
    p.unite = m_unite->text();
    // Same rule as the price: a stored 0.333 shows as 0,33 and stays 0.333 if the field is left
    // alone.
    p.quantite = mode() == QLatin1Char('E') && m_quantite->text() == m_quantiteAffichee ? m_quantiteExacte
                                                                                        : util::lectureSouple(m_quantite->text());
    TPrestation &prestations = m_catalogue.prestations();
    // Only reports. After a refusal the code below still rebuilds the list from the catalogue and
    // ends the edit.
    const auto refuse = [](const QString &message) {
        Messagerie::courante().bip();
        Messagerie::courante().erreur(message);
    };
    // A rubric of 0 is refused without calling ajoute().
    if (mode() == QLatin1Char('A') && (!p.rubrique || !prestations.ajoute(p)))
        refuse(QStringLiteral("Erreur, enregistrement annulé"));
    else if (mode() == QLatin1Char('E') && !prestations.metAJour(p))
        refuse(QStringLiteral("Erreur, modification annulée"));
    else if (suppression && !prestations.supprime(p.id))
        refuse(QStringLiteral("Erreur, suppression annulée"));
    // The list follows the combo box, so a prestation moved to another rubric is shown there among
    // its new neighbours.
    const qint32 rubrique = m_rubrique->currentData().toInt();
    remplitListe(rubrique);
    sauve();
    // Comes after the work above because it resets the mode and empties the fields.
    TFormTabRef::valider();
    choisitRubrique(rubrique);
}

// The base class moves the row, then the ids read from top to bottom give the new order: moving
// row 2 of 5, 8, 9 to row 1 passes 5, 9, 8. A list narrowed to one prestation has no move to
// offer, so a partial order is not sent.
bool TFormPrestation::deplaceLigne(int de, int vers)
{
    if (!TFormTabRef::deplaceLigne(de, vers))
        return false;
    QList<qint32> ids;
    for (int i = 0; i < modele()->rowCount(); ++i)
        ids << idLigne(i);
    m_catalogue.prestations().reordonneRubrique(m_rubriqueListee, ids);
    return true;
}

// Writes nothing while the prestations report illisible(), so this window does not replace the
// file then. A failed write is shown to the user and goes no further.
void TFormPrestation::sauve()
{
    if (m_catalogue.prestations().illisible())
        return;
    QString erreur;
    if (!m_catalogue.prestations().sauve(&erreur))
        Messagerie::courante().erreur(erreur);
}

// Catches reorderings, which deplaceLigne() leaves unsaved until a validation or the closing.
void TFormPrestation::quandFerme()
{
    sauve();
}
