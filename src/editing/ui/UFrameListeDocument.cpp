/*
 * Builds a fixed-height band with a header row above a table of the dossier's documents, and
 * switches it between an empty, disabled state and a filled one. The rows live in one
 * ListeDocuments model: the count label, the row search and the code and ID sent by documentChoisi
 * are read from it. The constructor ends in the empty state, remplit enables the band, and vide
 * collapses and disables it again. Folding changes only the table's visibility, the band's height
 * and the arrow, so the rows survive it.
 */
#include "UFrameListeDocument.h"

#include "core/SiteWeb.h"
#include "core/Utilitaires.h"
#include "editing/ListeDocuments.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>

namespace {
// The folded height is 31 pixels, since only the header row stays visible.
const int HauteurPlie = 23 + 8;
const int HauteurDeplie = 160;
} // namespace

TFrameListeDocument::TFrameListeDocument(QWidget *parent)
    : QWidget(parent)
    , m_modele(new ListeDocuments(this))
{
    setObjectName(QStringLiteral("TheFrameListeDocument"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 2, 6, 2);
    v->setSpacing(2);
    auto *h = new QHBoxLayout;
    m_expander = new QToolButton(this);
    m_expander->setObjectName(QStringLiteral("BtExpanderListe"));
    m_expander->setAccessibleName(QStringLiteral("Déplier la liste des documents"));
    auto *titre = new QLabel(QStringLiteral("Nombre de documents"), this);
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    m_nombre = new QLabel(QStringLiteral("()"), this);
    m_nombre->setObjectName(QStringLiteral("LabelNombreDocuments"));
    m_nombre->setAccessibleName(m_nombre->text());
    auto *labelEtat = new QLabel(QStringLiteral("Etat du dossier :"), this);
    m_etat = new QComboBox(this);
    m_etat->setObjectName(QStringLiteral("CbEtat"));
    m_etat->setEditable(true);
    m_etat->addItems(ListeDocuments::etats());
    m_etat->setMinimumWidth(200);
    m_etat->setAccessibleName(QStringLiteral("Etat du dossier"));
    labelEtat->setBuddy(m_etat);
    auto *labelSite = new QLabel(QStringLiteral("Retrouvez-nous sur :"), this);
    m_lien = new QLabel(siteweb::adresse(), this);
    m_lien->setObjectName(QStringLiteral("LienSite"));
    m_lien->setAccessibleName(siteweb::adresse());
    m_lien->setCursor(Qt::PointingHandCursor);
    m_lien->setStyleSheet(QStringLiteral("color: palette(link);"));
    // A QLabel has no clicked signal, so hover and clicks on the link reach this class through
    // eventFilter.
    m_lien->installEventFilter(this);
    h->addWidget(m_expander);
    h->addWidget(titre);
    h->addWidget(m_nombre);
    h->addSpacing(24);
    h->addWidget(labelEtat);
    h->addWidget(m_etat);
    h->addStretch();
    h->addWidget(labelSite);
    h->addWidget(m_lien);
    v->addLayout(h);

    m_liste = new QTableView(this);
    m_liste->setObjectName(QStringLiteral("ListeDocuments"));
    m_liste->setAccessibleName(QStringLiteral("Documents du dossier"));
    m_liste->setModel(m_modele);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->verticalHeader()->hide();
    m_liste->verticalHeader()->setDefaultSectionSize(22);
    m_liste->setShowGrid(false);
    m_liste->setAlternatingRowColors(true);
    // One width per model column, in column order. The loop bound 7 must follow the size of this
    // array, and the two hidden columns still take up a slot in it.
    const int largeurs[] = {80, 70, 80, 260, 90, 60, 100};
    for (int c = 0; c < 7; ++c)
        m_liste->setColumnWidth(c, largeurs[c]);
    m_liste->setColumnHidden(ListeDocuments::ColCode, true);
    m_liste->setColumnHidden(ListeDocuments::ColID, true);
    m_liste->horizontalHeader()->setStretchLastSection(false);
    v->addWidget(m_liste, 1);

    connect(m_expander, &QToolButton::clicked, this, [this] { setDeplie(!m_deplie); });
    connect(m_liste, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (!i.isValid())
            return;
        const ListeDocuments::Ligne &l = m_modele->ligne(i.row());
        emit documentChoisi(l.code, l.id);
    });
    // Activating a row, for example with Enter, re-emits clicked, so the keyboard goes through the
    // same lambda and the same documentChoisi signal as the mouse.
    connect(m_liste, &QTableView::activated, m_liste, &QTableView::clicked);
    // Must come last: vide touches the list, the expander, the combo box and the count label,
    // whose pointers have no initial value before they are created above.
    vide();
}

// Keeps the flag, the table, the height and the arrow in step; changing one of them elsewhere
// would desynchronise the toggle, which relies on m_deplie alone.
void TFrameListeDocument::setDeplie(bool deplie)
{
    m_deplie = deplie;
    m_liste->setVisible(deplie);
    setFixedHeight(deplie ? HauteurDeplie : HauteurPlie);
    m_expander->setText(deplie ? QStringLiteral("v") : QStringLiteral(">"));
}

// Leaves the fold state and the status text as they are, so after vide the caller still has to
// give the status through setEtat. A dossier with three documents shows "(3)" and one without
// documents "(0)", unlike the "()" of no dossier.
void TFrameListeDocument::remplit(const NoeudDossier &dossier)
{
    m_modele->remplit(dossier);
    m_nombre->setText(QStringLiteral("(%1)").arg(m_modele->rowCount()));
    // The accessible name is a separate copy of the text, so it has to be set again at each change
    // of the count or screen readers would announce the old one.
    m_nombre->setAccessibleName(m_nombre->text());
    m_expander->setEnabled(true);
    m_etat->setEnabled(true);
    m_liste->clearSelection();
}

void TFrameListeDocument::vide()
{
    setDeplie(false);
    m_expander->setEnabled(false);
    m_etat->setEnabled(false);
    m_etat->setEditText(QString());
    m_modele->vide();
    m_nombre->setText(QStringLiteral("()"));
    m_nombre->setAccessibleName(m_nombre->text());
}

void TFrameListeDocument::setEtat(const QString &etat)
{
    m_etat->setEditText(etat);
}

// The box is editable, so this may be text typed by the user or given to setEtat that is not among
// ListeDocuments::etats().
QString TFrameListeDocument::etat() const
{
    return m_etat->currentText();
}

int TFrameListeDocument::nombreDocuments() const
{
    return m_modele->rowCount();
}

// selectRow does not emit clicked, which is why documentChoisi stays silent here. An ID found in
// no row leaves the current selection as it was.
void TFrameListeDocument::selectionne(int id)
{
    for (int r = 0; r < m_modele->rowCount(); ++r)
        if (m_modele->ligne(r).id == id)
            m_liste->selectRow(r);
}

bool TFrameListeDocument::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_lien) {
        // Enter and Leave only change the underline and then go on to the base class; a button
        // release is consumed by the return below.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont f = m_lien->font();
            f.setUnderline(event->type() == QEvent::Enter);
            m_lien->setFont(f);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const bool ctrl = static_cast<QMouseEvent *>(event)->modifiers() & Qt::ControlModifier;
            util::ouvreAdresseWeb(ctrl ? siteweb::page(QStringLiteral("/TeamViewerQS_fr.exe")) : siteweb::adresse());
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}
