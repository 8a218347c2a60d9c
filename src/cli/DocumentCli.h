#pragma once
// What "pdf" and "mail" share: the composition options of the command line, and a document
// of a dossier made ready for the composition as the preview makes it.
#include "dossier/UnitDossierXML.h"
#include "editing/FicheClient.h"
#include "output/PageDeGarde.h"
#include "output/UGenerateurEtat.h"
#include "output/UnitStyle.h"

#include <QStringList>
#include <memory>
#include <optional>

class DocumentXml;
class TDocumentEdite;

// Reads a dossier file for a command; a warning about it goes to stderr. False with the
// message when it cannot be read.
bool litDossier(DocumentXml &xml, const QString &chemin, QString *erreur);

struct OptionsComposition
{
    std::optional<QString> titreImpression;
    bool prixMasques = false;
    bool prixNet = false;
    bool paye = false;
    bool enteteAlternatif = false;

    // Reads the option at a[i] (and its value); false when it is not one of these.
    bool lis(const QStringList &a, int &i);
    static QString aide();
};

// The style list as the program reads it; nothing is written: the built-in styles stand in
// for a missing file or a missing "STOT".
std::optional<TStyle> stylesDocument(const QString &cheminDatas, QString *erreur);

// The header page, the styles and the client of one dossier, read once for all its documents.
class PreparationDocument
{
public:
    PreparationDocument(const OptionsComposition &options, const NoeudDossier &dossier);
    // Reads the header page and the styles; false with the message when they cannot be.
    bool charge(QString *erreur);

    // Loads document `id` into `doc` (prices normalised, totals computed) and fills the
    // composition's entries with the options.
    bool prepare(int id, TDocumentEdite &doc, EntreesEtat &entrees, QString *erreur) const;
    // The document's type code, or empty when the dossier has no document `id`.
    QString typeDocument(int id) const;
    // The options that do not fit the document's kind, or empty.
    QString incompatibilite(int id) const;

    const FicheClient &client() const { return m_client; }

private:
    const OptionsComposition &m_options;
    const NoeudDossier &m_dossier;
    FicheClient m_client;
    PageDeGarde m_entete;
    std::optional<TStyle> m_styles;
};
