/*
 * Builds the table of numbered text fields that describe one document and its client, and gives
 * access to it by code. The constructor formats the values once, from the document, the client and
 * the settings. Readers then ask for a code, as the mail merge does with its subject and message;
 * later changes to the document do not reach a table already built.
 */
#include "UGenerateurEtat.h"

#include "core/Formats.h"
#include "core/Montants.h"
#include "dossier/UnitDossierXML.h"
#include "editing/DocumentEdite.h"

ClientEtat ClientEtat::depuis(const NoeudClient &c)
{
    ClientEtat e;
    e.titre = c.Titre();
    e.nom = c.Nom();
    e.adresse1 = c.Adresse1();
    e.adresse2 = c.Adresse2();
    e.adresse3 = c.Adresse3();
    e.codePostal = c.CodePostal();
    e.commune = c.Commune();
    e.telephone = c.Telephone();
    // The free field takes its content from the client's Fax entry; it comes out as field 8.
    e.libre = c.Fax();
    e.portable = c.Portable();
    e.mail = c.Mail();
    e.tva = c.TVA();
    return e;
}

ChampsDocument::ChampsDocument(const TDocumentEdite &d, const ClientEtat &c, const Reglages &r)
{
    // Trimming removes the joining space when one part is missing: an empty title with "Nom" gives
    // "Nom".
    m_valeurs[1] = (c.titre + QLatin1Char(' ') + c.nom).trimmed();
    m_valeurs[2] = c.adresse1;
    m_valeurs[3] = c.adresse2;
    m_valeurs[4] = c.adresse3;
    m_valeurs[5] = c.codePostal;
    m_valeurs[6] = c.commune;
    m_valeurs[7] = c.telephone;
    m_valeurs[8] = c.libre;
    m_valeurs[9] = c.portable;
    m_valeurs[10] = c.mail;
    // The label's own colon is not doubled ("TVA intra :" gives "TVA intra : FR...").
    if (!c.tva.trimmed().isEmpty()) {
        // A blank VAT number never gets here, so field 11 stays empty and no label stands alone. A
        // label without a final colon is joined as it is, with no space: "TVA" and "FR1" give
        // "TVA:FR1".
        const QString libelle = r.tvaIntra.trimmed();
        m_valeurs[11] = libelle.endsWith(QLatin1Char(':')) ? libelle + QLatin1Char(' ') + c.tva.trimmed()
                                                            : r.tvaIntra + QLatin1Char(':') + c.tva;
    }
    m_valeurs[12] = d.date.date().toString(Formats::courant().formatDate());
    // 13, the page number, is written while drawing.
    m_valeurs[14] = d.nomType();
    m_valeurs[15] = d.titre;
    m_valeurs[16] = d.numero;
    m_valeurs[17] = montants::texteMonnaie(d.GridTotal().montant(GrilleTotaux::TTC));
}

QString ChampsDocument::valeur(int code) const
{
    // Codes start at 1 and are used directly as indexes. One outside the range gives an empty
    // text, just like a field without a value.
    return code >= 1 && code <= Nombre ? m_valeurs[size_t(code)] : QString();
}

// Changes a field after construction, such as 13, which the constructor leaves empty. A code
// outside the range is ignored without notice.
void ChampsDocument::setValeur(int code, const QString &valeur)
{
    if (code >= 1 && code <= Nombre)
        m_valeurs[size_t(code)] = valeur;
}
