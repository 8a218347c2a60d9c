/*
 * Lets the user edit the print styles held in m_styles, through a list, a set of entry fields and
 * a live sample line. Choosing a row copies its style into the fields, saisie() reads them back,
 * and valider() applies the pending operation, named by the base class's mode letter, before
 * refilling the list and saving the file. Rows and styles share the same indices, so the list has
 * to be rebuilt after a change to m_styles. When the style file cannot be set up, the window
 * becomes read-only and sauve() writes nothing.
 */
#include "UStyles.h"

#include "ControlesReglages.h"
#include "ListePolices.h"
#include "PastilleCouleur.h"
#include "core/Messagerie.h"
#include "output/PageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>

using controles::caseACocher;
using controles::etiquette;

namespace {
// Column numbers of the list, 0 to 3 and 9. Columns 4 to 8, the five attributes, have no name
// here. They must follow the order of the headings given to setColonnes() and of the texts from
// TStyle::ligneListe().
enum { ColCode, ColPolice, ColRetrait, ColCouleur, ColId = 9 };

} // namespace

TFormStyle::TFormStyle(const QString &chemin, QWidget *parent)
    : TFormTabRef(parent)
    , m_styles(chemin)
{
    setObjectName(QStringLiteral("FormStyle"));
    setWindowTitle(QStringLiteral("Gestion des styles"));
    setColonnes({QStringLiteral("Code"), QStringLiteral("Fonts"), QStringLiteral("Retrait"), QStringLiteral("Couleur"), QStringLiteral("Gras"),
                 QStringLiteral("Ital."), QStringLiteral("Soul."), QStringLiteral("Saut l."), QStringLiteral("Maj"), QStringLiteral("ID")});
    liste()->setObjectName(QStringLiteral("ListViewReglage"));
    liste()->setAccessibleName(QStringLiteral("Styles"));
    // The identifier stays in the model, as the last column, but is of no use to the reader.
    liste()->setColumnHidden(ColId, true);
    liste()->setColumnWidth(ColCode, 70);
    liste()->setColumnWidth(ColPolice, 170);
    liste()->setColumnWidth(ColRetrait, 70);
    liste()->setColumnWidth(ColCouleur, 90);
    // Runs over columns 4 to 8, from "Gras" to "Maj", which hold short marks and share one width.
    for (int c = ColCouleur + 1; c < ColId; ++c)
        liste()->setColumnWidth(c, 52);
    boutonAjouter()->setToolTip(QStringLiteral("Ajouter un élement à la liste"));
    boutonEditer()->setToolTip(QStringLiteral("Editer la ligne selectionnée"));
    boutonSupprimer()->setToolTip(QStringLiteral("Supprimer la ligne selectionnée"));
    // Lines take the first style of a code: the order is the file's, not the user's to change.
    boutonMonter()->hide();
    boutonDescendre()->hide();

    QWidget *z = zoneChamps();
    m_code = new QLineEdit(z);
    m_code->setObjectName(QStringLiteral("edt_Code"));
    m_code->setMaxLength(5);
    m_code->setMaximumWidth(90);
    // Brackets close the code in a line's label: a code holding one could never be found.
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\[\\]\\s]*")), m_code));
    // textEdited() comes from the user's typing only, so the setText() below does not call this
    // again. setText() sends the cursor to the end; putting it back lets a letter be inserted in
    // the middle of the code.
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int curseur = m_code->cursorPosition();
        m_code->setText(t.toUpper());
        m_code->setCursorPosition(curseur);
    });
    m_police = new QComboBox(z);
    m_police->setObjectName(QStringLiteral("cbbFonts"));
    m_police->setMinimumWidth(200);
    remplitPolices(m_police, QString());
    m_retrait = new QDoubleSpinBox(z);
    m_retrait->setObjectName(QStringLiteral("edt_retrait"));
    m_retrait->setDecimals(2);
    // Centimetres. setValue() clamps to this range, so a stored indent of 20 would show as 15 and
    // be saved so if the style is confirmed.
    m_retrait->setRange(0, 15);
    m_retrait->setSingleStep(0.25);
    m_retrait->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_retrait->setMaximumWidth(90);
    m_couleur = new PastilleCouleur(QStringLiteral("CouleurTexte"), QStringLiteral("Couleur du texte"), z);
    auto *choisir = new QPushButton(QStringLiteral("C&hoisir la couleur"), z);
    choisir->setObjectName(QStringLiteral("BtnCouleurTexte"));
    choisir->setAccessibleName(QStringLiteral("Choisir la couleur"));
    connect(choisir, &QPushButton::clicked, m_couleur, &PastilleCouleur::choisit);
    setTag(choisir, 2);
    setTag(m_couleur, 2);
    m_gras = caseACocher(z, QStringLiteral("&Gras"), QStringLiteral("chkGras"));
    m_italique = caseACocher(z, QStringLiteral("&Italique"), QStringLiteral("chkItalique"));
    m_souligne = caseACocher(z, QStringLiteral("Soulig&né"), QStringLiteral("chkSouligne"));
    m_saut = caseACocher(z, QStringLiteral("&Précédé d'un saut de ligne"), QStringLiteral("ChkSautLigne"));
    m_majuscule = caseACocher(z, QStringLiteral("Texte en ma&juscule"), QStringLiteral("chkUpper"));
    m_apercu = new QLabel(z);
    m_apercu->setObjectName(QStringLiteral("Apercu"));
    m_apercu->setMinimumHeight(34);
    m_apercu->setAutoFillBackground(true);
    // A white window colour, painted thanks to the automatic background fill, makes the sample
    // look like paper whatever the desktop theme.
    QPalette blanc = m_apercu->palette();
    blanc.setColor(QPalette::Window, Qt::white);
    m_apercu->setPalette(blanc);
    m_apercu->setFrameShape(QFrame::StyledPanel);

    auto *g = new QGridLayout(z);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(10);
    g->addWidget(etiquette(z, QStringLiteral("C&ode (5 carac maxi) :"), m_code), 0, 0);
    g->addWidget(m_code, 0, 1);
    g->addWidget(etiquette(z, QStringLiteral("Poli&ce :"), m_police), 0, 2);
    g->addWidget(m_police, 0, 3, 1, 2);
    g->addWidget(etiquette(z, QStringLiteral("&Retrait en cm :"), m_retrait), 1, 0);
    g->addWidget(m_retrait, 1, 1);
    auto *couleur = new QHBoxLayout;
    couleur->addWidget(m_couleur);
    couleur->addWidget(choisir);
    couleur->addStretch();
    g->addLayout(couleur, 1, 2, 1, 3);
    g->addWidget(m_gras, 2, 0);
    g->addWidget(m_italique, 2, 1);
    g->addWidget(m_souligne, 2, 2);
    g->addWidget(m_saut, 3, 0, 1, 2);
    g->addWidget(m_majuscule, 3, 2, 1, 2);
    g->addWidget(m_apercu, 4, 0, 1, 5);
    g->setColumnStretch(4, 1);

    // Connected only now that the fields and the sample all exist: majApercu() reads every one of
    // them through saisie(), and an earlier signal would meet a pointer not yet set.
    connect(m_code, &QLineEdit::textChanged, this, &TFormStyle::majApercu);
    connect(m_police, &QComboBox::currentTextChanged, this, &TFormStyle::majApercu);
    connect(m_retrait, &QDoubleSpinBox::valueChanged, this, &TFormStyle::majApercu);
    connect(m_couleur, &PastilleCouleur::couleurChoisie, this, &TFormStyle::majApercu);
    for (QCheckBox *c : {m_gras, m_italique, m_souligne, m_saut, m_majuscule})
        connect(c, &QCheckBox::toggled, this, &TFormStyle::majApercu);

    QString erreur;
    // The window still opens after a failure, but read-only: sauve() then gives up before touching
    // the file.
    if (!m_styles.cree(&erreur)) {
        Messagerie::courante().erreur(erreur);
        setLectureSeule(true);
    }
    remplitListe();
    resize(820, 560);
}

// Rebuilds the whole list in the order of m_styles, so that row n is style n. clicListe(),
// supprimer() and valider() rely on this to go from a row to its style.
void TFormStyle::remplitListe()
{
    QStandardItemModel *m = modeleStandard();
    // Dropping the rows keeps the headings, which clearing the model would lose.
    m->setRowCount(0);
    for (const StyleLigne &s : m_styles.styles()) {
        QList<QStandardItem *> ligne;
        for (const QString &t : TStyle::ligneListe(s))
            ligne << new QStandardItem(t);
        // The colour's cell is written in the colour it describes. The row must hold at least four
        // texts for this index to exist.
        ligne[ColCouleur]->setForeground(couleurDepuisBgr(s.couleur));
        m->appendRow(ligne);
    }
}

// Empties the fields when the program shows the window. A spontaneous event comes from the window
// system, for instance on restoring a minimised window, and must not wipe an entry in progress.
void TFormStyle::showEvent(QShowEvent *event)
{
    TFormTabRef::showEvent(event);
    if (!event->spontaneous())
        videSaisie();
}

StyleLigne TFormStyle::saisie() const
{
    StyleLigne s;
    // The field turns only typed text into capitals; doing it again here covers text set by code.
    s.code = m_code->text().trimmed().toUpper();
    s.police = m_police->currentText().trimmed();
    s.retrait = m_retrait->value();
    s.couleur = m_couleur->couleur();
    s.gras = m_gras->isChecked();
    s.italique = m_italique->isChecked();
    s.souligne = m_souligne->isChecked();
    s.sautLigne = m_saut->isChecked();
    s.majuscule = m_majuscule->isChecked();
    return s;
}

// Copies the style of the row into the fields; a row outside the list leaves them as they are.
// Nothing is changed in m_styles.
void TFormStyle::clicListe(int ligne)
{
    if (ligne < 0 || ligne >= m_styles.styles().size())
        return;
    const StyleLigne &s = m_styles.styles().at(ligne);
    m_code->setText(s.code);
    choisitPolice(m_police, s.police);
    m_retrait->setValue(s.retrait);
    m_couleur->setCouleur(s.couleur);
    m_gras->setChecked(s.gras);
    m_italique->setChecked(s.italique);
    m_souligne->setChecked(s.souligne);
    m_saut->setChecked(s.sautLigne);
    m_majuscule->setChecked(s.majuscule);
    // The setters signal only values that differ, and earlier signals drew the sample from
    // half-filled fields. This last call draws it from the complete style.
    majApercu();
}

// Redraws the sample from the fields as they stand, confirmed or not. It only reads the entries,
// so it can run on any of their signals.
void TFormStyle::majApercu()
{
    const StyleLigne s = saisie();
    // With no font chosen, as after videSaisie(), the sample uses the window's own font.
    QFont f(s.police.isEmpty() ? font().family() : s.police);
    f.setPointSize(10);
    f.setBold(s.gras);
    f.setItalic(s.italique);
    f.setUnderline(s.souligne);
    m_apercu->setFont(f);
    const QString texte = QStringLiteral("Exemple de ligne de désignation");
    m_apercu->setText(s.majuscule ? texte.toUpper() : texte);
    QPalette p = m_apercu->palette();
    p.setColor(QPalette::WindowText, couleurDepuisBgr(s.couleur));
    m_apercu->setPalette(p);
    // The indent as printed, in screen centimetres; a space before shows as a taller margin.
    const int retrait = int(s.retrait * logicalDpiX() / 2.54);
    m_apercu->setContentsMargins(4 + retrait, s.sautLigne ? 14 : 4, 4, 4);
    m_apercu->setAccessibleName(m_apercu->text());
}

void TFormStyle::ajouter()
{
    TFormTabRef::ajouter();
    videSaisie();
}

// Only opens the deletion, after refusing the two built-in styles; the style leaves m_styles in
// valider(), under the letter 'S'.
void TFormStyle::supprimer()
{
    const int ligne = ligneCourante();
    if (ligne >= 0 && ligne < m_styles.styles().size()) {
        // The code is taken from the stored style, not from the field, which the user may have
        // altered since the row was chosen.
        const QString code = m_styles.styles().at(ligne).code;
        if (code == TStyle::CodeTitre) {
            Messagerie::courante().information(QStringLiteral("Le Style * ne doit pas être supprimé."));
            return;
        }
        if (code == TStyle::CodeSousTotal) {
            Messagerie::courante().information(QStringLiteral("Le Style STOT ne doit pas être supprimé. Il permet de faire les sous totaux"));
            return;
        }
    }
    TFormTabRef::supprimer();
}

// Carries out the pending operation: 'A' adds, 'E' updates, 'S' deletes. A missing code or font,
// or a changed built-in code, returns early and leaves the operation open for correction. A
// refusal by m_styles is reported, then the list is refilled and the operation ends as usual.
void TFormStyle::valider()
{
    Messagerie &m = Messagerie::courante();
    const QChar lettre = mode();
    StyleLigne s = saisie();
    // A deletion depends on the chosen row alone, so the entries need not be complete.
    if (lettre != QLatin1Char('S')) {
        if (s.code.isEmpty()) {
            m.bip();
            m.avertissement(QStringLiteral(" Vous n'avez pas saisi de code"));
            m_code->setFocus();
            return;
        }
        if (s.police.isEmpty()) {
            m.bip();
            m.avertissement(QStringLiteral(" Vous n'avez pas saisi de police de caractères"));
            m_police->setFocus();
            return;
        }
    }
    const int ligne = ligneMemorisee();
    // Null when the remembered row is no style; updating or deleting then fails with a message.
    // The pointer leads into the list that the operations below modify, so it must not be read
    // after them.
    const StyleLigne *ancien = ligne >= 0 && ligne < m_styles.styles().size() ? &m_styles.styles().at(ligne) : nullptr;
    // Title lines and sub-totals find their style by these codes: they keep them.
    if (lettre == QLatin1Char('E') && ancien && (ancien->code == TStyle::CodeTitre || ancien->code == TStyle::CodeSousTotal)
        && s.code != ancien->code) {
        // The old code is put back in the field, so confirming again goes through with the other
        // changes.
        m.information(QStringLiteral("Le code du style %1 ne peut pas être changé.").arg(ancien->code));
        m_code->setText(ancien->code);
        return;
    }
    // saisie() knows no identifier: the one of the style being changed is carried over, so that
    // the record keeps its identity.
    s.identifiant = ancien ? ancien->identifiant : 0;
    // The operations take no argument: they work on this current record, which must be complete
    // before they are called.
    m_styles.courant = s;
    // The conditions themselves perform the operation; the bodies run only on failure. The letter
    // is tested first, so just one of the three calls can take place.
    if (lettre == QLatin1Char('A') && !m_styles.ajoute()) {
        m.bip();
        m.erreur(QStringLiteral("Erreur, enregistrement annulé"));
    } else if (lettre == QLatin1Char('E') && (!ancien || !m_styles.metAJour())) {
        m.bip();
        m.erreur(QStringLiteral("Erreur, modification annulée"));
    } else if (lettre == QLatin1Char('S') && (!ancien || !m_styles.supprime())) {
        m.bip();
        m.erreur(QStringLiteral("Erreur, suppression annulée"));
    }
    remplitListe();
    // A failed save shows its own message, and the confirmation goes on: the change stays in
    // memory and is written with the next save.
    sauve();
    // The base class finishes the operation last; its mode and remembered row were read above,
    // before it could change them.
    TFormTabRef::valider();
    videSaisie();
}

void TFormStyle::annuler()
{
    TFormTabRef::annuler();
    videSaisie();
}

// The fields the common emptying does not know: the font, the colour (back to black).
void TFormStyle::videSaisie()
{
    // No entry selected means an empty font name, which valider() refuses for an addition or a
    // change.
    m_police->setCurrentIndex(-1);
    m_couleur->setCouleur(0);
    majApercu();
}

// False has two meanings: silently, when the window is read-only, or after an error message, when
// the writing failed.
bool TFormStyle::sauve()
{
    if (lectureSeule())
        return false;
    QString erreur;
    if (m_styles.sauve(&erreur))
        return true;
    Messagerie::courante().erreur(erreur);
    return false;
}

// Saves once more on closing, which gives a change whose earlier save failed another chance. The
// result is not used, so a failure does not hold the window open.
void TFormStyle::quandFerme()
{
    sauve();
}
