/*
 * Composes one document of a dossier, or all of them, into PDF files. lisArguments fills a
 * Demande, pdf loads the dossier and the shared PreparationDocument and collects the ids to treat,
 * and a single Rendu names, composes and writes the documents one after another. A document that
 * fails with a message is counted and the others go on; an ErreurDossier exception ends the run.
 */
#include "Commande.h"
#include "DocumentCli.h"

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
    // Exactly one of id and tous is set once lisArguments has returned an empty text; pdf relies
    // on it when it reads *d.id.
    std::optional<int> id;
    bool tous = false;
    QString sortie;
    OptionsComposition options;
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
        } else if (d.options.lis(a, i)) {
        } else if (!o.startsWith(QLatin1Char('-')) && d.dossier.isEmpty()) {
            d.dossier = o;
        } else {
            return QStringLiteral("argument inattendu : %1").arg(o);
        }
    }
    if (d.dossier.isEmpty())
        return QStringLiteral("pdf attend le chemin d'un dossier");
    // Equal means both or neither: --doc 3 --all gives true == true, no option gives false ==
    // false, and both cases are refused.
    if (d.id.has_value() == d.tous)
        return QStringLiteral("indiquez soit --doc ID, soit --all");
    if (d.sortie.isEmpty())
        return QStringLiteral("indiquez le fichier (ou le dossier avec --all) de sortie avec -o");
    return {};
}

// Builds the full path from the type, the number and the client, leaving out an empty number or
// client. "Facture", "12" and "Client" give "Facture 12 - Client.pdf" when nomPourFichier leaves
// the parts unchanged.
QString nomFichierDocument(const TDocumentEdite &d, const QString &client, const QString &dossier)
{
    QStringList parties{d.nomType()};
    if (!d.numero.trimmed().isEmpty())
        parties << d.numero.trimmed();
    QString base = TDMGestion::nomPourFichier(parties.join(QLatin1Char(' ')));
    if (!client.trimmed().isEmpty())
        base += QStringLiteral(" - ") + TDMGestion::nomPourFichier(client);
    QString nom = base + QStringLiteral(".pdf");
    // A name already taken on disk is passed over: the loop goes on to "(2)", "(3)" and so on
    // until one is free.
    for (int n = 2; QFileInfo::exists(QDir(dossier).filePath(nom)); ++n)
        nom = QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
    return QDir(dossier).filePath(nom);
}

// Writes the documents of one run with the same generator. It keeps references to the request, the
// preparation and the dossier, so these must outlive it.
class Rendu
{
public:
    Rendu(const Demande &demande, const PreparationDocument &preparation, const NoeudDossier &dossier)
        : m_demande(demande)
        , m_preparation(preparation)
        , m_dossier(dossier)
    {
    }

    // Composes one document as the preview does after an option change (page numbers "n/N")
    // and writes its PDF and its trace line. The message of a failure, or empty.
    QString ecrit(int id, const QString &chemin)
    {
        // A copy: composing never changes the user's settings.
        Reglages reglages = TDMFonction::instance().reglages;
        TDocumentEdite doc(reglages);
        EntreesEtat e;
        QString erreur;
        if (!m_preparation.prepare(id, doc, e, &erreur))
            return erreur;
        // Success is judged by an empty erreur, not by the page count.
        const int pages = ecritDocumentPdf(m_generateur, e, m_preparation.client(), chemin, &erreur).pages;
        if (!erreur.isEmpty())
            return erreur;
        sortie() << QDir::toNativeSeparators(chemin) << " : " << doc.nomType() << ' ' << doc.numero.trimmed() << ", " << pages
                 << (pages > 1 ? " pages" : " page") << '\n';
        return {};
    }

    // Chooses the file name for --all without preparing the document: only the type and the number
    // are copied into doc, just enough for nomFichierDocument. The id must come from this dossier,
    // otherwise doc keeps its initial type and number.
    QString nomFichier(int id) const
    {
        Reglages reglages = TDMFonction::instance().reglages;
        TDocumentEdite doc(reglages);
        for (const NoeudDocument &n : m_dossier.DocumentS())
            if (n.ID() == id) {
                doc.setTypeDocument(n.TypeDoc());
                doc.numero = n.Numero();
            }
        return nomFichierDocument(doc, m_preparation.client().nom, m_demande.sortie);
    }

private:
    const Demande &m_demande;
    const PreparationDocument &m_preparation;
    const NoeudDossier &m_dossier;
    TGenerateurEtat m_generateur;
};

int pdf(const QStringList &arguments)
{
    Demande d;
    if (const QString e = lisArguments(arguments, d); !e.isEmpty())
        return echec(e, 2);

    DocumentXml xml;
    QString erreur;
    if (!litDossier(xml, d.dossier, &erreur))
        return echec(erreur);
    const NoeudDossier dossier(xml);

    PreparationDocument preparation(d.options, dossier);
    if (!preparation.charge(&erreur))
        return echec(erreur);

    try {
        QList<std::pair<int, QString>> types;
        for (const NoeudDocument &n : dossier.DocumentS())
            if (d.tous || n.ID() == *d.id)
                types.append({n.ID(), n.TypeDoc()});
        // With --all a dossier without documents is no error: the loop below does nothing and the
        // code is 0.
        if (d.id && types.isEmpty())
            return echec(QStringLiteral("aucun document d'identifiant %1 dans ce dossier").arg(*d.id));
        if (d.id && !preparation.incompatibilite(*d.id).isEmpty())
            return echec(preparation.incompatibilite(*d.id), 2);
        if (d.tous && !QDir().mkpath(d.sortie))
            return echec(QStringLiteral("impossible de créer le dossier %1").arg(QDir::toNativeSeparators(d.sortie)));

        Rendu rendu(d, preparation, dossier);
        int echecs = 0;
        for (const auto &[id, type] : types) {
            // The name is sought just before the file is written, since nomFichierDocument looks
            // at the disk: two documents with the same type, number and client then get different
            // names. With --doc the path given to -o is used as it is.
            const QString chemin = d.tous ? rendu.nomFichier(id) : d.sortie;
            if (const QString e = rendu.ecrit(id, chemin); !e.isEmpty()) {
                erreurs() << "ordival-cli: " << e << Qt::endl;
                ++echecs;
            }
        }
        // With three documents and one failure, two PDFs are written, one message goes to
        // erreurs() and the code is 1.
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
                   "Options :\n")
        + OptionsComposition::aide() + QStringLiteral("\nCode de sortie : 0 réussite, 1 échec, 2 mauvais usage."),
    pdf,
});

} // namespace
