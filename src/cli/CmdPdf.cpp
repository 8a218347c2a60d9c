#include "Commande.h"

#include "core/UDmFonction.h"
#include "dossier/DocumentXml.h"
#include "dossier/UDmGestion.h"
#include "dossier/UnitDossierXML.h"
#include "editing/DocumentEdite.h"
#include "output/PageDeGarde.h"
#include "output/DocumentPdf.h"
#include "output/UGenerateurEtat.h"
#include "output/UnitStyle.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

namespace {

struct Demande
{
    QString dossier;
    std::optional<int> id;
    bool tous = false;
    QString sortie;
    std::optional<QString> titreImpression;
    bool prixMasques = false;
    bool prixNet = false;
    bool paye = false;
    bool enteteAlternatif = false;
};

// Reads the arguments; an error message when they are wrong.
QString lisArguments(const QStringList &a, Demande &d)
{
    for (int i = 0; i < a.size(); ++i) {
        const QString &o = a[i];
        const bool valeur = i + 1 < a.size();
        if (o == QLatin1String("--doc") && valeur) {
            bool ok = false;
            d.id = a[++i].toInt(&ok);
            if (!ok)
                return QStringLiteral("--doc attend un identifiant de document");
        } else if (o == QLatin1String("--all")) {
            d.tous = true;
        } else if ((o == QLatin1String("-o") || o == QLatin1String("--output")) && valeur) {
            d.sortie = a[++i];
        } else if (o == QLatin1String("--print-title") && valeur) {
            d.titreImpression = a[++i];
        } else if (o == QLatin1String("--hide-prices")) {
            d.prixMasques = true;
        } else if (o == QLatin1String("--net-prices")) {
            d.prixNet = true;
        } else if (o == QLatin1String("--paid")) {
            d.paye = true;
        } else if (o == QLatin1String("--alt-header")) {
            d.enteteAlternatif = true;
        } else if (!o.startsWith(QLatin1Char('-')) && d.dossier.isEmpty()) {
            d.dossier = o;
        } else {
            return QStringLiteral("argument inattendu : %1").arg(o);
        }
    }
    if (d.dossier.isEmpty())
        return QStringLiteral("pdf attend le chemin d'un dossier");
    if (d.id.has_value() == d.tous)
        return QStringLiteral("indiquez soit --doc ID, soit --all");
    if (d.sortie.isEmpty())
        return QStringLiteral("indiquez le fichier (ou le dossier avec --all) de sortie avec -o");
    return {};
}

// The style list as the program reads it; nothing is written: the built-in styles stand in
// for a missing file or a missing "STOT".
std::optional<TStyle> styles(const QString &cheminDatas, QString *erreur)
{
    TStyle s(cheminDatas + TStyle::nomFichier());
    if (QFileInfo::exists(s.fichier()) && !s.charge(erreur))
        return std::nullopt;
    for (const QString &avertissement : s.avertissements())
        erreurs() << "ordival-cli: " << avertissement << Qt::endl;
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

QString nomFichierDocument(const TDocumentEdite &d, const QString &client, const QString &dossier)
{
    QStringList parties{d.nomType()};
    if (!d.numero.trimmed().isEmpty())
        parties << d.numero.trimmed();
    QString base = TDMGestion::nomPourFichier(parties.join(QLatin1Char(' ')));
    if (!client.trimmed().isEmpty())
        base += QStringLiteral(" - ") + TDMGestion::nomPourFichier(client);
    QString nom = base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(QDir(dossier).filePath(nom)); ++n)
        nom = QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
    return QDir(dossier).filePath(nom);
}

class Rendu
{
public:
    Rendu(const Demande &demande, const NoeudDossier &dossier, const TStyle &styles, const PageDeGarde &entete)
        : m_demande(demande)
        , m_dossier(dossier)
        , m_styles(styles)
        , m_entete(entete)
        , m_client(FicheClient::depuis(dossier.Client()))
    {
    }

    // Composes one document as the preview does after an option change (page numbers "n/N")
    // and writes its PDF and its trace line. The message of a failure, or empty.
    QString ecrit(int id, const QString &chemin)
    {
        TDMFonction &f = TDMFonction::instance();
        // A copy: composing never changes the user's settings.
        Reglages reglages = f.reglages;
        TDocumentEdite doc(reglages);
        QString erreur;
        for (const NoeudDocument &n : m_dossier.DocumentS())
            if (n.ID() == id)
                doc.setTypeDocument(n.TypeDoc());
        if (!doc.ChargeDocument(m_dossier, id, &erreur))
            return erreur;
        doc.NormalisePrix();
        doc.CalculTotaux();

        const bool devis = doc.typeDocument() == QStringLiteral("DE");
        EntreesEtat e;
        e.document = &doc;
        e.champs = ChampsDocument(doc, m_client, reglages);
        e.entete = &m_entete;
        e.styles = &m_styles;
        e.reglages = reglages;
        e.cheminDatas = f.CheminDatas;
        e.cheminImages = f.CheminImages;
        e.options.prixMasques = m_demande.prixMasques && devis;
        e.options.prixNet = m_demande.prixNet;
        e.options.tamponPaye = m_demande.paye && !devis;
        e.options.enteteAlternatif = m_demande.enteteAlternatif;
        if (m_demande.titreImpression) {
            e.options.titreImpression = *m_demande.titreImpression;
            e.champs.setValeur(ChampsDocument::CodeTitreImpression, *m_demande.titreImpression);
        }

        const int pages = ecritDocumentPdf(m_generateur, e, m_client, chemin, &erreur).pages;
        if (!erreur.isEmpty())
            return erreur;
        sortie() << QDir::toNativeSeparators(chemin) << " : " << doc.nomType() << ' ' << doc.numero.trimmed() << ", " << pages
                 << (pages > 1 ? " pages" : " page") << '\n';
        return {};
    }

    QString nomFichier(int id) const
    {
        Reglages reglages = TDMFonction::instance().reglages;
        TDocumentEdite doc(reglages);
        for (const NoeudDocument &n : m_dossier.DocumentS())
            if (n.ID() == id) {
                doc.setTypeDocument(n.TypeDoc());
                doc.numero = n.Numero();
            }
        return nomFichierDocument(doc, m_client.nom, m_demande.sortie);
    }

private:
    const Demande &m_demande;
    const NoeudDossier &m_dossier;
    const TStyle &m_styles;
    const PageDeGarde &m_entete;
    FicheClient m_client;
    TGenerateurEtat m_generateur;
};

int pdf(const QStringList &arguments)
{
    Demande d;
    if (const QString e = lisArguments(arguments, d); !e.isEmpty())
        return echec(e, 2);

    DocumentXml xml;
    QString erreur;
    QString avertissement;
    if (!chargeDossier(xml, d.dossier, &erreur, &avertissement))
        return echec(erreur);
    if (!avertissement.isEmpty())
        erreurs() << "ordival-cli: " << avertissement << Qt::endl;
    const NoeudDossier dossier(xml);

    const TDMFonction &f = TDMFonction::instance();
    PageDeGarde entete;
    const QString fichierPage = f.CheminDatas + (d.enteteAlternatif ? PageDeGarde::nomFichierAlternatif() : PageDeGarde::nomFichier());
    if (!entete.charge(fichierPage, &erreur)) {
        if (d.enteteAlternatif)
            return echec(erreur);
        erreurs() << "ordival-cli: " << erreur << " Les documents sont composés sans en-tête." << Qt::endl;
    }
    for (const QString &avertissement : entete.avertissements())
        erreurs() << "ordival-cli: " << avertissement << Qt::endl;
    const std::optional<TStyle> listeStyles = styles(f.CheminDatas, &erreur);
    if (!listeStyles)
        return echec(erreur);
    if (d.paye && !QFileInfo(f.CheminImages + QStringLiteral("paye.bmp")).isFile())
        erreurs() << "ordival-cli: le tampon PAYÉ n'est pas disponible (" << QDir::toNativeSeparators(f.CheminImages)
                  << "paye.bmp est absent)." << Qt::endl;

    try {
        QList<std::pair<int, QString>> types;
        for (const NoeudDocument &n : dossier.DocumentS())
            if (d.tous || n.ID() == *d.id)
                types.append({n.ID(), n.TypeDoc()});
        if (d.id && types.isEmpty())
            return echec(QStringLiteral("aucun document d'identifiant %1 dans ce dossier").arg(*d.id));
        if (d.id && d.prixMasques && types.first().second != QStringLiteral("DE"))
            return echec(QStringLiteral("--hide-prices ne vaut que pour un devis"), 2);
        if (d.id && d.paye && types.first().second == QStringLiteral("DE"))
            return echec(QStringLiteral("--paid ne vaut que pour une facture ou une situation"), 2);
        if (d.tous && !QDir().mkpath(d.sortie))
            return echec(QStringLiteral("impossible de créer le dossier %1").arg(QDir::toNativeSeparators(d.sortie)));

        Rendu rendu(d, dossier, *listeStyles, entete);
        int echecs = 0;
        for (const auto &[id, type] : types) {
            const QString chemin = d.tous ? rendu.nomFichier(id) : d.sortie;
            if (const QString e = rendu.ecrit(id, chemin); !e.isEmpty()) {
                erreurs() << "ordival-cli: " << e << Qt::endl;
                ++echecs;
            }
        }
        return echecs == 0 ? 0 : 1;
    } catch (const ErreurDossier &e) {
        return echec(e.message());
    }
}

const Commande::Enregistrement enregistrement({
    QStringLiteral("pdf"),
    QStringLiteral("compose un document (ou tous ceux d'un dossier) en PDF"),
    QStringLiteral("Usage : ordival-cli pdf DOSSIER --doc ID -o FICHIER.pdf [options]\n"
                   "        ordival-cli pdf DOSSIER --all -o DOSSIER_SORTIE [options]\n\n"
                   "Compose le document d'identifiant ID du fichier dossier DOSSIER comme l'aperçu\n"
                   "(numéros de page « n/N »), avec la page d'en-tête, les styles et les réglages\n"
                   "du programme, écrit le PDF et ajoute la ligne « Génération d'un PDF » à la\n"
                   "trace des documents produits.\n"
                   "Avec --all, un PDF par document, nommé d'après le type, le numéro et le client.\n\n"
                   "Options :\n"
                   "  --print-title TEXTE  titre imprimé à la place de Devis/Facture/Situation (ex. Avoir)\n"
                   "  --hide-prices        masque les prix (devis seulement)\n"
                   "  --net-prices         « Prix Net » : les prix s'entendent sans TVA ; le total\n"
                   "                       (« Total TTC ») est le total HT, acompte, retenue, prorata\n"
                   "                       et reste à régler se comptent sur ce total\n"
                   "  --paid               tampon PAYÉ (factures et situations ; Images/paye.bmp)\n"
                   "  --alt-header         page d'en-tête PageDeGarde2.xml\n\n"
                   "Code de sortie : 0 réussite, 1 échec, 2 mauvais usage."),
    pdf,
});

} // namespace
