/*
 * Serves a read-only table of a dossier's documents to Qt views. remplit copies the values of each
 * document node into m_lignes, and data formats them on request, so the views never touch the
 * dossier itself. The copy does not follow later changes: remplit has to run again to show them,
 * and vide empties the table. Display texts take the currency and date format current at the time
 * of the call.
 */
#include "ListeDocuments.h"

#include "core/Formats.h"
#include "core/Utilitaires.h"
#include "DocumentsDossier.h"
#include "dossier/UnitDossierXML.h"

ListeDocuments::ListeDocuments(QObject *parent)
    : QAbstractTableModel(parent)
{
}

const QStringList &ListeDocuments::etats()
{
    static const QStringList e{
        QStringLiteral("Devis en cours"), QStringLiteral("Devis verifié"), QStringLiteral("Devis envoyé"),
        QStringLiteral("Attente de réponse"), QStringLiteral("Devis accepté"), QStringLiteral("Travaux en cours"),
        QStringLiteral("Facture a faire"), QStringLiteral("Attente de paiement"), QStringLiteral("Payé"),
        QStringLiteral("Dossier clos"),
    };
    return e;
}

void ListeDocuments::remplit(const NoeudDossier &dossier)
{
    // The rows change only between beginResetModel and endResetModel, so that attached views drop
    // their old indexes and read everything afresh.
    beginResetModel();
    m_lignes.clear();
    for (const NoeudDocument &d : dossier.DocumentS()) {
        Ligne l;
        // A document without a readable date or ID is still listed.
        try {
            // When Date() throws, the date stays invalid and data() shows a blank cell; in the
            // same way an unreadable ID stays 0.
            l.date = d.Date();
        } catch (const ErreurDossier &) {
        }
        try {
            l.id = d.ID();
        } catch (const ErreurDossier &) {
        }
        l.code = d.TypeDoc();
        l.numero = d.Numero();
        l.titre = d.Titre();
        l.ht = d.TotalHT();
        l.tva = d.TauxTVA();
        m_lignes.push_back(l);
    }
    endResetModel();
}

void ListeDocuments::vide()
{
    beginResetModel();
    m_lignes.clear();
    endResetModel();
}

int ListeDocuments::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell of this flat table and has no children, hence 0 here and in
    // columnCount.
    return parent.isValid() ? 0 : int(m_lignes.size());
}

int ListeDocuments::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NbColonnes;
}

QVariant ListeDocuments::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The row is not checked against m_lignes, so the index must come from this model and predate
    // no reset.
    const Ligne &l = m_lignes[size_t(index.row())];
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case ColNumero: case ColHT: case ColTVA: case ColTTC:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    const QString monnaie = Formats::courant().monnaie();
    // The tax rate is a percentage: a total before tax of 200 at 5.5 gives 200 * (1 + 0.055) = 211
    // with tax.
    switch (index.column()) {
    case ColDate: return l.date.isValid() ? l.date.date().toString(Formats::courant().formatDate()) : QString();
    case ColType: return documents::nomType(l.code);
    case ColNumero: return l.numero;
    case ColTitre: return l.titre;
    case ColHT: return util::texteMontant(l.ht).trimmed() + monnaie;
    case ColTVA: return util::texteGeneral(l.tva) + QLatin1Char('%');
    // Recomputed from what is stored: may differ by a cent from the editor's rounded total.
    case ColTTC: return util::texteMontant(l.ht * (1 + l.tva / 100)).trimmed() + monnaie;
    case ColCode: return l.code;
    case ColID: return l.id;
    }
    return {};
}

QVariant ListeDocuments::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The titles are indexed by section and must stay in the order of the Colonne enum.
    static const char16_t *titres[NbColonnes] = {u"Date", u"Type", u"N°", u"Titre", u"Total HT", u"TVA", u"Total TTC", u"Type", u"ID"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NbColonnes)
        return QString::fromUtf16(titres[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
