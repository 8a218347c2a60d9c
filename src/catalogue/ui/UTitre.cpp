/*
 * Edits the rubrics of the price catalogue through a list whose hidden column carries each
 * rubric's id. For add, rename and delete the catalogue is changed first, then the list is
 * refilled from it and the file saved. A move goes the other way: the row moves in the list, and
 * the resulting order of ids is handed to the catalogue, to be written by the next validation or
 * on closing.
 */
#include "UTitre.h"

#include "catalogue/CataloguePrix.h"
#include "core/Messagerie.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Column positions; the titles given to setColonnes() and the items appended in remplitListe()
// must keep this order.
enum { ColNom, ColCode };
}

TFormTitre::TFormTitre(CataloguePrix &catalogue, QWidget *parent)
    : TFormTabRef(parent)
    , m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("FormTitre"));
    setWindowTitle(QStringLiteral("Gestion des  titres des rubriques du catalogue"));
    setColonnes({QStringLiteral("Rubriques"), QStringLiteral("CodeUnique")});
    liste()->setObjectName(QStringLiteral("ListViewTitre"));
    liste()->setAccessibleName(QStringLiteral("Rubriques"));
    // Hidden but still filled, because idLigne() finds the rubric of a row through it.
    liste()->setColumnHidden(ColCode, true);

    m_nom = new QLineEdit(zoneChamps());
    m_nom->setObjectName(QStringLiteral("EdNomRubrique"));
    m_nom->setMaxLength(Rubrique::CapaciteNom);
    m_nom->setAccessibleName(QStringLiteral("Nom de la rubrique"));
    m_code = new QLineEdit(zoneChamps());
    m_code->setObjectName(QStringLiteral("EdCode"));
    m_code->setReadOnly(true);
    m_code->setFocusPolicy(Qt::NoFocus);
    m_code->setMaximumWidth(90);
    m_code->setAccessibleName(QStringLiteral("code"));
    auto *formulaire = new QFormLayout(zoneChamps());
    formulaire->setContentsMargins(0, 0, 0, 0);
    formulaire->addRow(QStringLiteral("N&om de la rubrique :"), m_nom);
    formulaire->addRow(QStringLiteral("code"), m_code);
    resize(620, 460);
}

// A row outside the list gives 0, as an invalid index has no data to convert.
qint32 TFormTitre::idLigne(int ligne) const
{
    return modele()->index(ligne, ColCode).data().toInt();
}

void TFormTitre::remplitListe()
{
    QStandardItemModel *m = modeleStandard();
    m->setRowCount(0);
    for (const Rubrique &r : m_catalogue.titres().rubriques())
        m->appendRow({new QStandardItem(r.nom), new QStandardItem(QString::number(r.id))});
}

void TFormTitre::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        remplitListe();
        const bool modifiable = !m_catalogue.lectureSeule();
        for (QPushButton *b : {boutonAjouter(), boutonEditer(), boutonSupprimer(), boutonMonter(), boutonDescendre()})
            b->setVisible(modifiable);
    }
    TFormTabRef::showEvent(event);
    if (!event->spontaneous()) {
        // Row i is rubric i here, because remplitListe() has just filled the list in catalogue
        // order. An id of 0 selects nothing.
        const QList<Rubrique> &rubriques = m_catalogue.titres().rubriques();
        for (int i = 0; i < rubriques.size(); ++i)
            if (m_rubriqueChoisie && rubriques[i].id == m_rubriqueChoisie)
                selectionneLigne(i);
    }
}

void TFormTitre::clicListe(int ligne)
{
    m_nom->setText(modele()->index(ligne, ColNom).data().toString());
    m_code->setText(QString::number(idLigne(ligne)));
}

// An occupied rubric is refused before the delete mode is entered, so there is nothing to cancel.
// With no row selected the test is skipped and the common step is left to deal with it.
void TFormTitre::supprimer()
{
    const int ligne = ligneCourante();
    if (ligne >= 0 && m_catalogue.prestations().rubriqueOccupee(idLigne(ligne))) {
        Messagerie::courante().bip();
        Messagerie::courante().information(QStringLiteral("Suppression impossible, il reste des prestations pour cette rubrique"));
        return;
    }
    TFormTabRef::supprimer();
}

void TFormTitre::valider()
{
    const QString nom = m_nom->text().trimmed();
    // A delete needs no name. For add and edit, returning before the common step leaves the mode
    // and the entry as they are, so the user can correct the name.
    if (mode() != QLatin1Char('S') && nom.isEmpty()) {
        Messagerie::courante().bip();
        Messagerie::courante().avertissement(QStringLiteral("Donnez un nom à la rubrique."));
        m_nom->setFocus(Qt::OtherFocusReason);
        return;
    }
    const qint32 code = m_code->text().toInt();
    TTitre &titres = m_catalogue.titres();
    const auto refuse = [](const QString &message) {
        Messagerie::courante().bip();
        Messagerie::courante().erreur(message);
    };
    // The mode is tested before the call in each condition, so at most one operation runs on the
    // catalogue; a result of false brings up the message.
    if (mode() == QLatin1Char('A') && !titres.ajoute(nom))
        refuse(QStringLiteral("Erreur, enregistrement annulé"));
    else if (mode() == QLatin1Char('E') && !titres.renomme(code, nom))
        refuse(QStringLiteral("Erreur, modification annulée"));
    else if (mode() == QLatin1Char('S') && !titres.supprime(code))
        refuse(QStringLiteral("Erreur, suppression annulée"));
    // Refilled after a refusal too, so that the rows show what the catalogue really holds.
    remplitListe();
    sauve();
    TFormTabRef::valider();
}

bool TFormTitre::deplaceLigne(int de, int vers)
{
    if (!TFormTabRef::deplaceLigne(de, vers))
        return false;
    // The ids are read after the move: with rows 5, 9, 2, moving the last one up gives 5, 2, 9.
    QList<qint32> ids;
    for (int i = 0; i < modele()->rowCount(); ++i)
        ids << idLigne(i);
    m_catalogue.titres().reordonne(ids);
    return true;
}

void TFormTitre::sauve()
{
    // Rubrics that could not be read are not written back over their file.
    if (m_catalogue.titres().illisible())
        return;
    QString erreur;
    if (!m_catalogue.titres().sauve(&erreur))
        Messagerie::courante().erreur(erreur);
}

void TFormTitre::quandFerme()
{
    sauve();
}
