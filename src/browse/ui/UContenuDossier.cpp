/*
 * Shows the rows of a TableSnapshot in a modal window, with the number of documents written under
 * the grid. The constructor builds the grid on an empty table; remplit() then replaces the model's
 * content, and montre() fills the window before running it. The overloads that take a path read
 * the snapshot first and pass it to the snapshot overloads, so a failed read leaves the former
 * rows and title in place and the window unopened.
 */
#include "UContenuDossier.h"

#include "ModeleTableTexte.h"
#include "browse/ContenuDossier.h"
#include "core/Messagerie.h"
#include "core/ui/Placement.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

TFormContenuDossier::TFormContenuDossier(QWidget *parent)
    : QDialog(parent)
    , m_modele(new ModeleTableTexte(this))
    , m_resume(new QLabel(this))
{
    setObjectName(QStringLiteral("FormContenuDossier"));
    setWindowTitle(QStringLiteral("Contenu du dossier"));
    setMinimumSize(420, 180);

    QSet<int> aDroite;
    for (int c = 0; c < contenudossier::NombreColonnes; ++c) {
        if (contenudossier::aDroite(c))
            aDroite.insert(c);
    }
    m_modele->setColonnesADroite(aDroite);
    // Must come before creeGrille(), which is given the column widths of the model's current
    // table.
    m_modele->setTable(contenudossier::tableVide());
    // A right click closes the window, as a click beside the list does.
    m_grille = creeGrille(this, QStringLiteral("GridContenu"), QStringLiteral("Documents du dossier"), m_modele, m_modele->table().largeurs, false, this);

    m_resume->setObjectName(QStringLiteral("LbResume"));
    m_resume->setForegroundRole(QPalette::PlaceholderText);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(m_grille, 1);
    v->addWidget(m_resume);
}

const TableSnapshot &TFormContenuDossier::table() const
{
    return m_modele->table();
}

bool TFormContenuDossier::remplit(const QString &chemin, const QString &client)
{
    QString erreur;
    const std::optional<TableSnapshot> table = contenudossier::lis(chemin, &erreur);
    if (!table) {
        Messagerie::courante().erreur(erreur);
        return false;
    }
    remplit(*table, client);
    return true;
}

void TFormContenuDossier::remplit(const TableSnapshot &table, const QString &client)
{
    m_modele->setTable(table);
    // The widths depend on the snapshot, so they are adjusted again at each filling.
    ajusteLargeurs(m_grille, table);
    setWindowTitle(contenudossier::titre(client));
    const qsizetype n = table.lignes.size();
    m_resume->setText(n == 0 ? QStringLiteral("Aucun document") : n == 1 ? QStringLiteral("1 document") : QStringLiteral("%1 documents").arg(n));
    m_resume->setAccessibleName(m_resume->text());
}

bool TFormContenuDossier::montre(const QString &chemin, const QString &client)
{
    if (!remplit(chemin, client))
        return false;
    exec();
    return true;
}

void TFormContenuDossier::montre(const TableSnapshot &table, const QString &client)
{
    remplit(table, client);
    exec();
}

void TFormContenuDossier::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(860, 320));
    QDialog::showEvent(event);
}

void TFormContenuDossier::done(int resultat)
{
    // QDialog sends accept(), reject() and the close button through done(), so the placement is
    // saved however the window is closed.
    sauvePlacement(this, true);
    QDialog::done(resultat);
}

void TFormContenuDossier::mousePressEvent(QMouseEvent *event)
{
    // Any mouse button closes the window, as does a click on a child widget that ignores the
    // press, such as the summary label.
    QDialog::mousePressEvent(event);
    accept();
}

bool TFormContenuDossier::eventFilter(QObject *objet, QEvent *event)
{
    // Mouse presses in a table go to its viewport, not to the view itself. Left clicks pass on, so
    // cells can still be selected.
    if (objet == m_grille->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        accept();
        return true;
    }
    return QDialog::eventFilter(objet, event);
}
