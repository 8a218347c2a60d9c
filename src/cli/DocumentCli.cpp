/*
 * Turns command-line options and one dossier into the entries a composition needs. The options are
 * read first, then a PreparationDocument is built on them and the dossier; charge must succeed
 * before prepare is called for each document, since prepare uses the styles it stored. Warnings go
 * to stderr and let the work continue, while failures come back as false or nullopt with a message
 * for the caller.
 */
#include "DocumentCli.h"

#include "Commande.h"
#include "core/UDmFonction.h"
#include "dossier/DocumentXml.h"
#include "editing/DocumentEdite.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

bool litDossier(DocumentXml &xml, const QString &chemin, QString *erreur)
{
    QString avertissement;
    if (!chargeDossier(xml, chemin, erreur, &avertissement))
        return false;
    // Reported only when the load succeeded; on failure the caller has the reason in erreur.
    if (!avertissement.isEmpty())
        erreurs() << "ordival-cli: " << avertissement << Qt::endl;
    return true;
}

// Leaves i on the last item consumed, so the caller still steps past it: with "--print-title
// Avoir" at 0 and 1, i ends at 1. A "--print-title" with nothing after it matches no branch and
// returns false.
bool OptionsComposition::lis(const QStringList &a, int &i)
{
    const QString &o = a[i];
    if (o == QLatin1String("--print-title") && i + 1 < a.size())
        titreImpression = a[++i];
    else if (o == QLatin1String("--hide-prices"))
        prixMasques = true;
    else if (o == QLatin1String("--net-prices"))
        prixNet = true;
    else if (o == QLatin1String("--paid"))
        paye = true;
    else if (o == QLatin1String("--alt-header"))
        enteteAlternatif = true;
    else
        return false;
    return true;
}

QString OptionsComposition::aide()
{
    return QStringLiteral("  --print-title TEXTE  titre imprimé à la place de Devis/Facture/Situation (ex. Avoir)\n"
                          "  --hide-prices        masque les prix (devis seulement)\n"
                          "  --net-prices         « Prix Net » : les prix s'entendent sans TVA ; le total\n"
                          "                       (« Total TTC ») est le total HT, acompte, retenue, prorata\n"
                          "                       et reste à régler se comptent sur ce total\n"
                          "  --paid               tampon PAYÉ (factures et situations ; Images/paye.bmp)\n"
                          "  --alt-header         page d'en-tête PageDeGarde2.xml\n");
}

std::optional<TStyle> stylesDocument(const QString &cheminDatas, QString *erreur)
{
    TStyle s(cheminDatas + TStyle::nomFichier());
    // A missing file is not an error, but one that exists and cannot be read is.
    if (QFileInfo::exists(s.fichier()) && !s.charge(erreur))
        return std::nullopt;
    for (const QString &avertissement : s.avertissements())
        erreurs() << "ordival-cli: " << avertissement << Qt::endl;
    // The title style is supplied only when the list is empty, so this test comes before the
    // subtotal is added; the subtotal is supplied whenever it is missing.
    if (!s.existe(TStyle::CodeTitre) && s.styles().isEmpty()) {
        s.courant = StyleLigne::titre();
        s.ajoute();
    }
    if (!s.existe(TStyle::CodeSousTotal)) {
        s.courant = StyleLigne::sousTotal();
        s.ajoute();
    }
    return s;
}

// Options and dossier are kept by reference: both must outlive this object. The client is read
// here, before charge.
PreparationDocument::PreparationDocument(const OptionsComposition &options, const NoeudDossier &dossier)
    : m_options(options)
    , m_dossier(dossier)
    , m_client(FicheClient::depuis(dossier.Client()))
{
}

bool PreparationDocument::charge(QString *erreur)
{
    const TDMFonction &f = TDMFonction::instance();
    const QString fichierPage = f.CheminDatas + (m_options.enteteAlternatif ? PageDeGarde::nomFichierAlternatif() : PageDeGarde::nomFichier());
    QString e;
    if (!m_entete.charge(fichierPage, &e)) {
        // A header page asked for by option must load; without the usual one, documents are still
        // composed, after a warning.
        if (m_options.enteteAlternatif) {
            if (erreur)
                *erreur = e;
            return false;
        }
        erreurs() << "ordival-cli: " << e << " Les documents sont composés sans en-tête." << Qt::endl;
    }
    for (const QString &avertissement : m_entete.avertissements())
        erreurs() << "ordival-cli: " << avertissement << Qt::endl;
    m_styles = stylesDocument(f.CheminDatas, erreur);
    if (!m_styles)
        return false;
    if (m_options.paye && !QFileInfo(f.CheminImages + QStringLiteral("paye.bmp")).isFile())
        erreurs() << "ordival-cli: le tampon PAYÉ n'est pas disponible (" << QDir::toNativeSeparators(f.CheminImages)
                  << "paye.bmp est absent)." << Qt::endl;
    return true;
}

QString PreparationDocument::typeDocument(int id) const
{
    for (const NoeudDocument &n : m_dossier.DocumentS())
        if (n.ID() == id)
            return n.TypeDoc();
    return {};
}

// An unknown id has an empty type and so counts as not being a quote: --hide-prices is refused for
// it, --paid is not.
QString PreparationDocument::incompatibilite(int id) const
{
    const bool devis = typeDocument(id) == QStringLiteral("DE");
    if (m_options.prixMasques && !devis)
        return QStringLiteral("--hide-prices ne vaut que pour un devis");
    if (m_options.paye && devis)
        return QStringLiteral("--paid ne vaut que pour une facture ou une situation");
    return {};
}

bool PreparationDocument::prepare(int id, TDocumentEdite &doc, EntreesEtat &e, QString *erreur) const
{
    const TDMFonction &f = TDMFonction::instance();
    doc.setTypeDocument(typeDocument(id));
    if (!doc.ChargeDocument(m_dossier, id, erreur))
        return false;
    doc.NormalisePrix();
    doc.CalculTotaux();

    const bool devis = doc.typeDocument() == QStringLiteral("DE");
    // The entries point to doc and to this object's header and styles, so both must stay alive
    // while e is in use.
    e.document = &doc;
    e.reglages = f.reglages;
    e.champs = ChampsDocument(doc, m_client, e.reglages);
    e.entete = &m_entete;
    e.styles = &*m_styles;
    e.cheminDatas = f.CheminDatas;
    e.cheminImages = f.CheminImages;
    // The document's kind is applied again here, so an option that does not fit is dropped even if
    // incompatibilite was not consulted.
    e.options.prixMasques = m_options.prixMasques && devis;
    e.options.prixNet = m_options.prixNet;
    e.options.tamponPaye = m_options.paye && !devis;
    e.options.enteteAlternatif = m_options.enteteAlternatif;
    // Tests whether the option was given, not its text: an empty title still replaces the usual
    // one.
    if (m_options.titreImpression) {
        e.options.titreImpression = *m_options.titreImpression;
        e.champs.setValeur(ChampsDocument::CodeTitreImpression, *m_options.titreImpression);
    }
    return true;
}
