/*
 * Edits the texts of the file as rows of a two-column list. The rows are the working copy:
 * remplitListe() builds them from the file when the window opens, valider() adds, replaces or
 * removes one according to the mode, and quandFerme() turns them back into entries, writes the
 * file and reloads the program's list. An entry is one string, a two-character family code
 * followed by the text; it is split on reading and joined again on writing.
 */
#include "UTexteMessage.h"

#include "catalogue/TextesConditions.h"
#include "core/Messagerie.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Holds the unaltered text of a row. The displayed text cannot be turned back into it, since a
// text may contain a pilcrow of its own; clicListe() and quandFerme() therefore read this role.
constexpr int roleTexte = Qt::UserRole + 1;
}

TFormTexteMessage::TFormTexteMessage(TextesConditions &textes, const QString &chemin, QWidget *parent)
    : TFormTabRef(parent)
    , m_textes(textes)
    , m_chemin(chemin)
{
    setObjectName(QStringLiteral("FormTexteMessage"));
    setWindowTitle(QStringLiteral("Conditions de ventes"));
    setColonnes({QStringLiteral("Famille"), QStringLiteral("Texte")});
    liste()->setObjectName(QStringLiteral("ListViewTexte"));
    liste()->setAccessibleName(QStringLiteral("Conditions de ventes"));
    liste()->horizontalHeader()->resizeSection(0, 110);

    auto *etiquette = new QLabel(QStringLiteral("Textes de conditions de ventes"), zoneChamps());
    m_texte = new QPlainTextEdit(zoneChamps());
    m_texte->setObjectName(QStringLiteral("MemoTexte"));
    m_texte->setAccessibleName(etiquette->text());
    // Tab leaves the field instead of putting a tab character into the text.
    m_texte->setTabChangesFocus(true);
    etiquette->setBuddy(m_texte);

    m_famille = new QGroupBox(QStringLiteral("Famille"), zoneChamps());
    m_famille->setObjectName(QStringLiteral("RgFamille"));
    m_famille->setAccessibleName(m_famille->title());
    auto *radios = new QVBoxLayout(m_famille);
    // The captions are also the family names: familleChoisie() returns them and choisitFamille()
    // compares them with the family column, so a caption changed here alone no longer matches.
    for (const char *nom : {"Facture", "Situation", "Devis"}) {
        auto *r = new QRadioButton(QString::fromLatin1(nom), m_famille);
        r->setObjectName(QStringLiteral("Rb") + r->text());
        r->setAccessibleName(r->text());
        radios->addWidget(r);
        m_choix.append(r);
    }
    radios->addStretch();
    // The buttons share a parent and so exclude one another; with one checked from the start, a
    // family is chosen even if the user touches none.
    m_choix.first()->setChecked(true);

    auto *colonneTexte = new QVBoxLayout;
    colonneTexte->setContentsMargins(0, 0, 0, 0);
    colonneTexte->addWidget(etiquette);
    colonneTexte->addWidget(m_texte);
    auto *rangee = new QHBoxLayout(zoneChamps());
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    rangee->addLayout(colonneTexte, 1);
    rangee->addWidget(m_famille);
    zoneChamps()->setMinimumHeight(150);
    resize(780, 560);
}

QString TFormTexteMessage::familleChoisie() const
{
    for (const QRadioButton *r : m_choix)
        if (r->isChecked())
            return r->text();
    return m_choix.first()->text();
}

// A name that matches no caption leaves the current choice as it is.
void TFormTexteMessage::choisitFamille(const QString &famille)
{
    for (QRadioButton *r : m_choix)
        if (r->text() == famille)
            r->setChecked(true);
}

void TFormTexteMessage::showEvent(QShowEvent *event)
{
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // Refilling then would drop the changes that are not yet in the file.
    if (!event->spontaneous())
        remplitListe();
    TFormTabRef::showEvent(event);
}

void TFormTexteMessage::remplitListe()
{
    QString erreur;
    if (!m_fichier.charge(m_chemin, &erreur))
        Messagerie::courante().erreur(erreur);
    QStandardItemModel *m = modeleStandard();
    // Removing the rows keeps the column titles, which clear() would also remove.
    m->removeRows(0, m->rowCount());
    for (const QString &entree : m_fichier.entrees()) {
        m->insertRow(m->rowCount());
        // An entry "XYabc" gives the code "XY" and the text "abc"; one of two characters or fewer
        // gives an empty text.
        ecritLigne(m->rowCount() - 1, TextesConditions::familleDuCode(entree.left(2)), entree.mid(2));
    }
}

// Serves new and existing rows alike, because setItem() deletes the item it replaces. A text
// "a\nb" is displayed as "a ¶ b".
void TFormTexteMessage::ecritLigne(int ligne, const QString &famille, const QString &texte)
{
    QStandardItemModel *m = modeleStandard();
    m->setItem(ligne, 0, new QStandardItem(famille));
    // The list shows each text on one line, its line breaks as pilcrows; the whole text
    // stays in the item and in its tooltip.
    auto *item = new QStandardItem(QString(texte).replace(QLatin1Char('\n'), QStringLiteral(" ¶ ")));
    item->setData(texte, roleTexte);
    item->setToolTip(texte);
    m->setItem(ligne, 1, item);
}

void TFormTexteMessage::clicListe(int ligne)
{
    const QStandardItemModel *m = modeleStandard();
    m_texte->setPlainText(m->item(ligne, 1)->data(roleTexte).toString());
    choisitFamille(m->item(ligne, 0)->text());
}

void TFormTexteMessage::valider()
{
    QStandardItemModel *m = modeleStandard();
    // Edit and delete act on the row remembered when they were chosen; at -1 neither changes a
    // row.
    const int ligne = ligneMemorisee();
    if (mode() == QLatin1Char('S') && ligne >= 0) {
        m->removeRow(ligne);
    } else if (mode() == QLatin1Char('A')) {
        m->insertRow(m->rowCount());
        ecritLigne(m->rowCount() - 1, familleChoisie(), m_texte->toPlainText());
    } else if (mode() == QLatin1Char('E') && ligne >= 0) {
        ecritLigne(ligne, familleChoisie(), m_texte->toPlainText());
    }
    TFormTabRef::valider();
}

void TFormTexteMessage::quandFerme()
{
    const QStandardItemModel *m = modeleStandard();
    QStringList entrees;
    for (int i = 0; i < m->rowCount(); ++i)
        entrees.append(TextesConditions::codeDeFamille(m->item(i, 0)->text()) + m->item(i, 1)->data(roleTexte).toString());
    m_fichier.setEntrees(entrees);
    QString erreur;
    if (!m_fichier.sauve(m_chemin, &erreur))
        Messagerie::courante().erreur(erreur);
    // The program's list is read from the file, not from the rows, so it follows what the file
    // holds even after a failed save.
    if (!m_textes.charge(m_chemin, &erreur))
        Messagerie::courante().erreur(erreur);
}
