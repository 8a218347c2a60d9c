/*
 * Keeps a one-column list of titles and lets the user pick one. The constructor reads the file
 * into the model, valider() changes the rows, and quandFerme() writes them back. A double-click
 * while browsing stores the row's title and accepts the dialog, which is how choisit() gets its
 * answer.
 */
#include "UTitresDocuments.h"

#include "catalogue/TitresDocuments.h"
#include "core/Messagerie.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TFormTitresDocuments::TFormTitresDocuments(const QString &chemin, QWidget *parent)
    : TFormTabRef(parent)
    , m_chemin(chemin)
{
    setObjectName(QStringLiteral("FormTitresDocuments"));
    setWindowTitle(QStringLiteral("Titres des documents (Sélection et Gestion) "));
    setColonnes({QStringLiteral("Titre des documents")});
    liste()->setObjectName(QStringLiteral("ListViewTitres"));
    liste()->setAccessibleName(QStringLiteral("Titre des documents"));
    liste()->horizontalHeader()->setStretchLastSection(true);

    auto *v = new QVBoxLayout(zoneChamps());
    v->setContentsMargins(0, 0, 0, 0);
    auto *consigne = new QLabel(QStringLiteral("Double-cliquez sur une ligne pour la sélectionner comme titre du document courant."), zoneChamps());
    consigne->setObjectName(QStringLiteral("Label1"));
    // Without this the instruction would be disabled and cleared along with the title field.
    exclutDesChamps(consigne);
    m_edition = new QLineEdit(zoneChamps());
    m_edition->setObjectName(QStringLiteral("Edition"));
    m_edition->setAccessibleName(QStringLiteral("Titre"));
    v->addWidget(consigne);
    v->addWidget(m_edition);

    QStringList lus;
    QString erreur;
    if (!titresDocuments::charge(m_chemin, lus, &erreur)) {
        Messagerie::courante().erreur(erreur);
        setLectureSeule(true);
    }
    for (const QString &t : std::as_const(lus))
        modeleStandard()->appendRow(new QStandardItem(t));
    // A double-click during an edit is ignored, since the window may not close then. The result is
    // stored before accept(), which ends the exec() that choisit() is waiting on.
    connect(liste(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (enEdition() || !i.isValid())
            return;
        m_resultat = i.siblingAtColumn(0).data().toString();
        accept();
    });
    resize(560, 460);
}

// The string is returned by value, as the window holding it is destroyed on return.
QString TFormTitresDocuments::choisit(const QString &chemin, QWidget *parent)
{
    TFormTitresDocuments fenetre(chemin, parent);
    fenetre.exec();
    return fenetre.resultat();
}

// Taken from the model in row order, so it includes every change validated so far.
QStringList TFormTitresDocuments::titres() const
{
    QStringList t;
    for (int i = 0; i < modele()->rowCount(); ++i)
        t << modele()->index(i, 0).data().toString();
    return t;
}

void TFormTitresDocuments::clicListe(int ligne)
{
    m_edition->setText(modele()->index(ligne, 0).data().toString());
}

void TFormTitresDocuments::valider()
{
    const QString texte = m_edition->text().trimmed();
    const int ligne = ligneMemorisee();
    QStandardItemModel *m = modeleStandard();
    // The remembered row is checked against both ends of the list: -1 or a row past the end
    // changes nothing.
    if (mode() == QLatin1Char('S') && ligne >= 0 && ligne < m->rowCount())
        m->removeRow(ligne);
    else if (mode() == QLatin1Char('A'))
        m->appendRow(new QStandardItem(texte));
    else if (mode() == QLatin1Char('E') && ligne >= 0 && ligne < m->rowCount())
        m->item(ligne)->setText(texte);
    TFormTabRef::valider();
}

void TFormTitresDocuments::quandFerme()
{
    // After a failed read the rows do not stand for the file's content, so they must not replace
    // it.
    if (lectureSeule())
        return;
    QString erreur;
    if (!titresDocuments::sauve(m_chemin, titres(), &erreur))
        Messagerie::courante().erreur(erreur);
}
