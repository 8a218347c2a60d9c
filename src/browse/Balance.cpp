/*
 * Turns one dossier into rows grouped by section, working out VAT and totals on the way. The
 * constructor sorts the documents into lists by type code, then ajouteSection appends each list's
 * heading, document and total rows to m_lignes and its row range to m_sections. Sections come in a
 * fixed order, whatever the order in the dossier. Row ranges and section numbers are taken from
 * the current list sizes, so rows and sections may only be appended.
 */
#include "Balance.h"

#include "core/Formats.h"
#include "dossier/UnitDossierXML.h"

namespace {

// The balance still shows a document whose date does not read, with its date cell empty.
template <class Noeud>
QString texteDate(const Noeud &n)
{
    try {
        return n.Date().date().toString(Formats::courant().formatDate());
    } catch (const ErreurDossier &) {
        return {};
    }
}

} // namespace

// Filled by position in the constructor, so the field order must match the braces there. An
// imported quote gives only the first five values; its deposits, retention and prorata stay 0.
struct Balance::Valeurs
{
    QString titre;
    QString numero;
    QString date;
    double ht = 0;
    double taux = 0;
    double acomptes = 0;
    double retenue = 0;
    double prorata = 0;
};

Balance::Balance(const NoeudDossier &dossier, const QString &libelleRetenue, const QString &libelleProrata)
    : m_libelleRetenue(libelleRetenue)
    , m_libelleProrata(libelleProrata)
{
    QList<Valeurs> importes, devis, factures, situations;
    for (const NoeudImportation importation : dossier.ImportationS())
        importes.append({importation.Titre(), {}, texteDate(importation), importation.HTProjet(), importation.TauxTVAProjet()});
    for (const NoeudDocument document : dossier.DocumentS()) {
        const QString type = document.TypeDoc();
        QList<Valeurs> *liste = type == QLatin1String("DE") ? &devis
                              : type == QLatin1String("FA") ? &factures
                              : type == QLatin1String("SI") ? &situations
                                                            : nullptr;
        // A type code other than DE, FA or SI has no section: the document is left out of the rows
        // and of the totals.
        if (!liste)
            continue;
        liste->append({document.Titre(), document.Numero(), texteDate(document), document.TotalHT(), document.TauxTVA(),
                       document.Acomptes(), document.RetenueMontant(), document.ProrataMontant()});
    }
    if (!importes.isEmpty())
        ajouteSection({QStringLiteral("Devis Importé(s)"), QStringLiteral("Total devis importé(s)"), QColor(255, 255, 157),
                       QColor(255, 255, 210)},
                      importes, false);
    // Added even without any quote, unlike the other sections, so a balance has at least this
    // heading and a zero total.
    ajouteSection({QStringLiteral("DEVIS"), QStringLiteral("Total des devis"), QColor(184, 204, 228), QColor(219, 229, 241)},
                  devis, true);
    if (!factures.isEmpty())
        ajouteSection({QStringLiteral("FACTURE(S)"), QStringLiteral("Total des factures"), QColor(204, 192, 218),
                       QColor(229, 224, 236), true},
                      factures, true);
    if (!situations.isEmpty())
        ajouteSection({QStringLiteral("SITUATION(S)"), QStringLiteral("Total des situations"), QColor(230, 185, 184),
                       QColor(242, 221, 220), true},
                      situations, true);
}

void Balance::ajouteSection(const Section &modele, const QList<Valeurs> &documents, bool avecNumero)
{
    Section section = modele;
    // The position this section takes once it is appended at the end; its rows carry it as their
    // link back.
    const int indice = int(m_sections.size());
    section.premiereLigne = int(m_lignes.size());

    Ligne entete{Ligne::Genre::Entete, indice, {}};
    entete.cellules[1] = section.nom;
    if (avecNumero)
        entete.cellules[2] = QStringLiteral("N°");
    const QStringList titres{QStringLiteral("Date"), QStringLiteral("HT"), QStringLiteral("Taux"), QStringLiteral("TVA"),
                             QStringLiteral("TTC"), QStringLiteral("Acpt"), m_libelleRetenue, m_libelleProrata};
    // titres starts at column 3, hence c - 3. Quotes stop at column 7 (TTC), which leaves cells 8
    // to 10 invalid in all their rows.
    const int derniere = section.facturation ? 10 : 7;
    for (int c = 3; c <= derniere; ++c)
        entete.cellules[c] = titres[c - 3];
    m_lignes.append(entete);

    std::array<double, nombreColonnes> sommes{};
    for (const Valeurs &v : documents) {
        Ligne l{Ligne::Genre::Document, indice, {}};
        const double tva = v.taux * v.ht / 100;
        // Indexed by grid column; the four zeros stand for the mark and text columns, which the
        // loop skips. With ht 1000 and taux 20, tva is 200 and column 7 gets 1200.
        const std::array<double, nombreColonnes> chiffres{0, 0, 0, 0, v.ht, v.taux, tva, tva + v.ht, v.acomptes, v.retenue, v.prorata};
        l.cellules[1] = v.titre;
        l.cellules[2] = v.numero;
        l.cellules[3] = v.date;
        for (int c = 4; c <= derniere; ++c) {
            l.cellules[c] = chiffres[c];
            sommes[c] += chiffres[c];
        }
        m_lignes.append(l);
    }

    Ligne total{Ligne::Genre::Total, indice, {}};
    total.cellules[1] = section.libelleTotal;
    // Rates don't add up: two documents at 20 would show 40, so that cell stays invalid.
    for (int c = 4; c <= derniere; ++c)
        if (c != colonneTaux)
            total.cellules[c] = sommes[c];
    m_lignes.append(total);

    section.derniereLigne = int(m_lignes.size()) - 1;
    m_sections.append(section);
}

std::optional<Balance> Balance::depuisFichier(const QString &chemin, const QString &libelleRetenue,
                                              const QString &libelleProrata, QString *erreur)
{
    DocumentXml xml;
    if (!chargeDossier(xml, chemin, erreur))
        return std::nullopt;
    try {
        // The nodes are read during construction, so their exceptions surface here. The result
        // keeps copied texts and numbers, not nodes, and can outlive xml.
        return Balance(NoeudDossier(xml), libelleRetenue, libelleProrata);
    } catch (const ErreurDossier &e) {
        if (erreur)
            *erreur = e.message();
        return std::nullopt;
    }
}

TableTypee Balance::table() const
{
    TableTypee t;
    for (int c = 1; c < nombreColonnes; ++c)
        t.largeurs << largeurs[c];
    // Column 0 is dropped, so grid column c lands at index c - 1, as in the widths above.
    for (const Ligne &l : m_lignes)
        t.lignes.append(QList<QVariant>(l.cellules.begin() + 1, l.cellules.end()));
    return t;
}
