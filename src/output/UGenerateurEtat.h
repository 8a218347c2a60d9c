#pragma once
#include "core/Reglages.h"
#include "editing/FicheClient.h"

#include <QString>
#include <array>

class NoeudClient;
class PageDeGarde;
class PageSink;
class TDocumentEdite;
class TStyle;


// The seventeen document fields (codes 1 to 17), filled from the editor and the client
// header before each composition; the header page's "Champ" elements and the mail merge
// read them by code.
class ChampsDocument
{
public:
    static constexpr int Nombre = 17;
    static constexpr int CodeNumeroPage = 13;
    static constexpr int CodeTitreImpression = 14;

    ChampsDocument() = default;
    ChampsDocument(const TDocumentEdite &document, const FicheClient &client, const Reglages &reglages);

    // Empty outside 1..17.
    QString valeur(int code) const;
    void setValeur(int code, const QString &valeur);

private:
    std::array<QString, Nombre + 1> m_valeurs;
};

// The preview window's output options.
struct OptionsEtat
{
    bool prixMasques = false;     // quotes only
    bool tamponPaye = false;      // invoices and progress invoices, when paye.bmp exists
    // "Prix Net": the prices are printed as net prices, without VAT: the first total reads
    // "Total TTC:" with the total before tax, no VAT row, and deposits, retention, prorata
    // and the amount due are reckoned on that total.
    bool prixNet = false;
    // The text of the title band (the print title combo); empty: the document kind.
    QString titreImpression;
    bool enteteAlternatif = false; // PageDeGarde2.xml instead of PageDeGarde.xml
};

// Everything one composition reads. The document must have had its prices normalised and
// its totals computed (NormalisePrix, CalculTotaux) by the caller.
struct EntreesEtat
{
    const TDocumentEdite *document = nullptr;
    ChampsDocument champs;
    // The header page; when null it is read from cheminDatas (PageDeGarde.xml or
    // PageDeGarde2.xml as the options say).
    const PageDeGarde *entete = nullptr;
    const TStyle *styles = nullptr;   // null: every line in the document font
    Reglages reglages;
    QString cheminDatas;              // CheminDatas, with its final "/"
    QString cheminImages;             // CheminImages, with its final "/"
    OptionsEtat options;
    // Pages found by the previous composition; 0 shows page numbers alone, N shows "n/N".
    int pagesPrecedentes = 0;
};

struct ResultatEtat
{
    int pages = 0;
    // A header "Texte" read "Votre entreprise": the company details are still to be filled in.
    bool entrepriseACompleter = false;
    // Why the header page could not be read (nothing of it was drawn), or empty.
    QString erreurEntete;
};

// The page composition: draws the open document, page after page, into a page sink.
// One instance serves a preview window for its whole life: the height of the last
// designation drawn carries over from one composition to the next.
class TGenerateurEtat
{
public:
    ResultatEtat Genere(const EntreesEtat &entrees, PageSink &sink);

    int hauteurDerniereDesignation() const { return m_hauteurDesignation; }

    static constexpr int UnitesParCm = 34;

private:
    int m_hauteurDesignation = 0;
};

// The file name of the header page the options ask for ("PageDeGarde.xml" or "PageDeGarde2.xml").
QString fichierEntete(const OptionsEtat &options);
