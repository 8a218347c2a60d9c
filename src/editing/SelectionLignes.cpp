/*
 * Lists the quotes and imported projects of a dossier as sources, formats their lines for display,
 * and inserts chosen lines into the edited document. The selection functions only read the
 * dossier; appliqueTaux and InsertionLignes change the document. All insertions pass through the
 * private insere, which moves the current line along, so the order of the calls decides the order
 * in the table. Totals are left to the caller after insertion.
 */
#include "SelectionLignes.h"

#include "DocumentEdite.h"
#include "core/Formats.h"
#include "core/UDmFonction.h"
#include "core/Utilitaires.h"
#include "dossier/UnitDossierXML.h"

#include <algorithm>
#include <cmath>

namespace {

// Works for any node with a Date(), here documents and importations. The text is assigned only
// once the date has been read, so a failed read leaves it empty.
QString dateCourte(const auto &noeud)
{
    QString texte;
    operationDossier([&] { texte = noeud.Date().toString(Formats::courant().formatDate()); });
    return texte;
}

QString texteQuantite(const QString &unite, double quantite)
{
    // TDMFonction formats the quantity when its instance exists, otherwise the plain util version
    // does.
    return TDMFonction::existe() ? TDMFonction::instance().texteQuantite(unite, quantite) : util::texteQuantite(unite, quantite);
}

QStringList rangee(const QString &libelle, const QString &quantite, const QString &unite, double prix, double total, bool zeros)
{
    const QString monnaie = Formats::courant().monnaie();
    QStringList r{libelle, quantite, unite};
    // A hidden amount still adds two empty cells, its own and the currency's, so a row has seven
    // cells in either mode.
    r << (zeros || prix != 0 ? QStringList{util::texteMontant(prix), monnaie} : QStringList{QString(), QString()});
    r << (zeros || total != 0 ? QStringList{util::texteMontant(total), monnaie} : QStringList{QString(), QString()});
    return r;
}

std::optional<double> nonNul(double v)
{
    return v != 0 ? std::optional<double>(v) : std::nullopt;
}

} // namespace

namespace selection {

QList<SourceDevis> devis(const NoeudDossier &dossier, int idEdite)
{
    QList<SourceDevis> liste;
    for (const NoeudDocument &d : dossier.DocumentS()) {
        if (d.TypeDoc() != QStringLiteral("DE"))
            continue;
        SourceDevis s;
        // A quote without a readable ID cannot be told from the edited document: left out.
        if (!operationDossier([&] { s.id = d.ID(); }) || s.id == idEdite)
            continue;
        const QString taux = d.TauxTVATexte();
        s.taux = util::lectureSouple(taux.trimmed());
        // Rates are compared as whole hundredths to avoid floating-point mismatches: 5.5 becomes
        // 550 and 20 becomes 2000.
        s.taux100 = int(std::lround(s.taux * 100));
        s.texte = QStringLiteral("Devis du : ") + dateCourte(d) + QStringLiteral(" (TVA : ") + taux + QStringLiteral("%) ") + d.Titre();
        liste << s;
    }
    return liste;
}

QList<SourceImportation> importations(const NoeudDossier &dossier)
{
    QList<SourceImportation> liste;
    for (const NoeudImportation &i : dossier.ImportationS()) {
        SourceImportation s;
        // Unlike a quote, an importation or rubric whose ID cannot be read stays in the list, with
        // ID 0.
        operationDossier([&] { s.id = i.ID(); });
        s.texte = QStringLiteral("Importation du devis du : ") + dateCourte(i) + QStringLiteral(" (TVA : ") + i.TauxTVAProjetTexte()
            + QStringLiteral("%) ") + i.Titre();
        for (const NoeudRubrique &r : i.Rubriques()) {
            SourceImportation::Rubrique rubrique;
            operationDossier([&] { rubrique.id = r.ID(); });
            rubrique.libelle = r.Libelle();
            s.rubriques << rubrique;
        }
        liste << s;
    }
    return liste;
}

QList<QStringList> lignesDevis(const NoeudDocument &devis)
{
    QList<QStringList> lignes;
    for (const NoeudLigneDoc &l : devis.LignesDoc()) {
        const double quantite = l.Quantite();
        const double prix = l.PU();
        const QString unite = l.Unite();
        // Zero quantities, prices and totals show as blank cells, so a title line shows its label
        // alone.
        lignes << rangee(l.Libelle(), quantite != 0 ? texteQuantite(unite, quantite) : QString(), unite, prix, quantite * prix, false);
    }
    return lignes;
}

QList<QStringList> lignesRubriqueImportee(const NoeudRubrique &rubrique)
{
    QList<QStringList> lignes;
    for (const NoeudLigneImport &l : rubrique.Lignes()) {
        const double quantite = l.Quantite();
        const double prix = l.PU();
        const QString unite = l.Unite();
        // Here zeros are shown, matching insereRubriqueImportee, which keeps them in the document.
        lignes << rangee(l.Libelle(), texteQuantite(unite, quantite), unite, prix, quantite * prix, true);
    }
    return lignes;
}

QString questionTaux(const TDocumentEdite &document, const SourceDevis &source)
{
    // A document without a rate counts as 0 %, so a quote at 20 % gives 0 against 2000 and the
    // question is asked.
    const int tauxDocument = int(std::lround(document.GridTotal().taux(GrilleTotaux::TVA).value_or(0) * 100));
    if (tauxDocument == source.taux100)
        return {};
    return QStringLiteral("Souhaitez-vous appliquer le même taux de TVA (") + util::texteGeneral(source.taux) + QStringLiteral("%) pour votre ")
        + document.nomType() + QLatin1Char(' ');
}

void appliqueTaux(TDocumentEdite &document, double taux)
{
    // The rate has to be set before CalculTotaux, which works out the totals again.
    document.GridTotal().setTaux(GrilleTotaux::TVA, taux);
    document.CalculTotaux();
}

} // namespace selection

InsertionLignes::InsertionLignes(TDocumentEdite &document, int ligneCourante)
    : m_document(document)
    , m_courante(std::clamp(ligneCourante, 0, document.GridDoc().rowCount() - 1))
{
}

void InsertionLignes::insere(const LigneDocument &ligne)
{
    GrilleDocument &grille = m_document.GridDoc();
    const bool blanche = grille.ligne(m_courante).libelle.trimmed().isEmpty();
    const int rang = blanche ? m_courante : m_courante + 1;
    grille.insertRows(rang, 1);
    grille.changeLigne(rang, ligne);
    m_courante = rang;
    ++m_nombre;
}

void InsertionLignes::insereValeurs(const QString &libelle, double quantite, const QString &unite, double prix)
{
    const GrilleDocument &grille = m_document.GridDoc();
    LigneDocument l = grille.ligneVide();
    l.libelle = libelle;
    // A zero is stored as no value, which leaves the cell blank; the same goes for the price and,
    // after the calculation, the total.
    l.quantite = nonNul(quantite);
    l.unite = unite;
    l.prix = nonNul(prix);
    grille.recalculeLigne(l);
    if (l.total == 0.0)
        l.total.reset();
    insere(l);
}

void InsertionLignes::insereTitre(const QString &libelle)
{
    insereValeurs(libelle, 0, QString(), 0);
}

void InsertionLignes::insereLigneListe(const QStringList &cellules)
{
    // Only the first four cells are read; the shown total is ignored and computed again. value()
    // returns an empty text for a missing cell, so a short row is accepted.
    insereValeurs(cellules.value(0), util::lectureSouple(cellules.value(1)), cellules.value(2), util::lectureSouple(cellules.value(3)));
}

void InsertionLignes::insereDevis(const NoeudDocument &devis)
{
    // Takes the figures from the stored nodes, not from the texts of lignesDevis, so display
    // rounding does not enter the document.
    for (const NoeudLigneDoc &l : devis.LignesDoc())
        insereValeurs(l.Libelle(), l.Quantite(), l.Unite(), l.PU());
}

void InsertionLignes::insereRubriqueImportee(const NoeudRubrique &rubrique)
{
    // Inserted first, so that the title becomes the current line and the rubric's lines follow it.
    insereTitre(rubrique.Libelle());
    const GrilleDocument &grille = m_document.GridDoc();
    for (const NoeudLigneImport &n : rubrique.Lignes()) {
        LigneDocument l = grille.ligneVide();
        l.libelle = n.Libelle();
        // Assigned directly, without nonNul, so that a quantity or price of 0 remains a real
        // value.
        l.quantite = n.Quantite();
        l.unite = n.Unite();
        l.prix = n.PU();
        grille.recalculeLigne(l);
        // The project's lines keep their figures, and their progress cells, even at 0.
        if (grille.situation() && !l.total) {
            // Reached only when recalculeLigne left the total empty; explicit zeros fill the cells
            // that would otherwise be blank.
            l.total = 0.0;
            l.montantSituation = 0.0;
            l.barre = 0;
        }
        insere(l);
    }
}
