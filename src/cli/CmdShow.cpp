/*
 * Prints one dossier, its client and its documents with lines and totals, as text or JSON. Each
 * document is loaded through TDocumentEdite, so the figures shown come from the grids of that
 * class and not straight from the XML. Text is written as the documents are loaded, whereas JSON
 * is gathered in an array and written once at the end. Loading works on a copy of the settings.
 * The command is registered with Commande by the constant at the end.
 */
#include "Commande.h"

#include "core/Montants.h"
#include "core/UDmFonction.h"
#include "dossier/DocumentXml.h"
#include "dossier/UnitDossierXML.h"
#include "editing/DocumentEdite.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
QJsonValue nombre(std::optional<double> v)
{
    // An empty cell becomes null and not 0, so a reader can tell a missing quantity or rate from
    // one that is really zero.
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonValue entier(std::optional<int> v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonObject client(const NoeudClient &c)
{
    // The names in this table become the JSON keys, so renaming one changes the output format.
    // Their order here has no effect on the output, since QJsonObject keeps its keys sorted.
    const std::pair<const char *, QString> champs[] = {
        {"Nom", c.Nom()}, {"Titre", c.Titre()}, {"Adresse1", c.Adresse1()}, {"Adresse2", c.Adresse2()},
        {"Adresse3", c.Adresse3()}, {"CodePostal", c.CodePostal()}, {"Commune", c.Commune()},
        {"Telephone", c.Telephone()}, {"Portable", c.Portable()}, {"Fax", c.Fax()}, {"Mail", c.Mail()},
        {"TVA", c.TVA()}, {"Etat", c.Etat()},
    };
    QJsonObject o;
    for (const auto &[nom, valeur] : champs)
        o.insert(QLatin1String(nom), valeur);
    return o;
}

QJsonObject document(const TDocumentEdite &d)
{
    const GrilleDocument &g = d.GridDoc();
    const bool si = g.situation();
    QJsonArray lignes;
    for (const LigneDocument &l : g.lignes()) {
        // Progress figures are given only for a progress statement, and there only on lines where
        // barre has a value. Otherwise the three keys stay present with null, which keeps every
        // line object the same shape.
        const bool avancement = si && l.barre.has_value();
        lignes.append(QJsonObject{
            {QStringLiteral("label"), l.libelle},
            {QStringLiteral("quantity"), nombre(l.quantite)},
            {QStringLiteral("unit"), l.unite},
            {QStringLiteral("price"), nombre(l.prix)},
            {QStringLiteral("total"), nombre(l.total)},
            {QStringLiteral("progress"), avancement ? entier(l.avance) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("progress_amount"), avancement ? nombre(l.montantSituation) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("progress_before"), avancement ? entier(l.avanceDebut) : QJsonValue(QJsonValue::Null)},
        });
    }
    const GrilleTotaux &t = d.GridTotal();
    // Amounts are plain numbers, while rates are optional and may be null. The rows are named
    // through the GrilleTotaux constants, so they do not depend on how the grid displays them.
    const QJsonObject totaux{
        {QStringLiteral("ht"), t.montant(GrilleTotaux::HT)},
        {QStringLiteral("tva_rate"), nombre(t.taux(GrilleTotaux::TVA))},
        {QStringLiteral("tva"), t.montant(GrilleTotaux::TVA)},
        {QStringLiteral("ttc"), t.montant(GrilleTotaux::TTC)},
        {QStringLiteral("deposit_rate"), nombre(t.taux(GrilleTotaux::Acomptes))},
        {QStringLiteral("deposit"), t.montant(GrilleTotaux::Acomptes)},
        {QStringLiteral("retention_rate"), nombre(t.taux(GrilleTotaux::Retenue))},
        {QStringLiteral("retention"), t.montant(GrilleTotaux::Retenue)},
        {QStringLiteral("prorata_rate"), nombre(t.taux(GrilleTotaux::Prorata))},
        {QStringLiteral("prorata"), t.montant(GrilleTotaux::Prorata)},
        {QStringLiteral("due"), t.montant(GrilleTotaux::Reste)},
    };
    return QJsonObject{
        {QStringLiteral("id"), d.idDocument},
        {QStringLiteral("type"), d.typeDocument()},
        {QStringLiteral("account"), d.typeCompte},
        {QStringLiteral("number"), d.numero},
        {QStringLiteral("title"), d.titre},
        {QStringLiteral("date"), d.date.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("conditions"), d.conditions},
        {QStringLiteral("lines"), lignes},
        {QStringLiteral("totals"), totaux},
    };
}

void texte(QTextStream &o, const TDocumentEdite &d)
{
    o << d.nomType() << " n° " << d.numero << " du " << d.date.toString(QStringLiteral("dd/MM/yyyy")) << " (ID " << d.idDocument << ")\n";
    o << "Titre : " << d.titre << '\n';
    const GrilleDocument &g = d.GridDoc();
    // Outside progress statements the columns from ColAvance onwards are left out. This relies on
    // the common columns coming before ColAvance in the grid.
    const int colonnes = g.situation() ? GrilleDocument::NbColonnes : GrilleDocument::ColAvance;
    // Row -1 stands for the header, so titles and data go through the same width rules and stay
    // aligned.
    for (int r = -1; r < g.rowCount(); ++r) {
        QStringList cellules;
        for (int c = 0; c < colonnes; ++c) {
            if (c == GrilleDocument::ColBarre)
                continue;
            QString t = r < 0 ? g.headerData(c, Qt::Horizontal).toString() : g.data(g.index(r, c)).toString();
            // A label may span several lines; its line breaks become blanks so that each grid row
            // takes one line of output.
            t.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // The first column is cut or padded to exactly 48 characters. The others are padded on
            // the left to 6 or 14 but never cut, so a long amount shifts the row instead of losing
            // digits.
            cellules << (c == 0 ? t.left(48).leftJustified(48) : t.rightJustified(c == GrilleDocument::ColUnite ? 6 : 14));
        }
        o << "  " << cellules.join(QLatin1Char(' ')).trimmed() << '\n';
    }
    const GrilleTotaux &t = d.GridTotal();
    for (int r = 0; r < GrilleTotaux::NbLignes; ++r)
        o << "  " << t.data(t.index(r, 0)).toString().leftJustified(22) << t.data(t.index(r, 1)).toString().rightJustified(10)
          << t.data(t.index(r, 2)).toString().rightJustified(18) << '\n';
    // The text is copied because replace changes the string it is called on and the document is
    // constant here.
    if (!d.conditions.isEmpty())
        o << "Conditions : " << QString(d.conditions).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")) << '\n';
}

int show(const QStringList &arguments)
{
    QString chemin;
    std::optional<int> id;
    QString format = QStringLiteral("text");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // The bounds test is part of the condition, so "--doc" as the last argument falls through
        // to the final branch and is reported as unexpected.
        if (a == QLatin1String("--doc") && i + 1 < arguments.size()) {
            bool ok = false;
            id = arguments[++i].toInt(&ok);
            if (!ok)
                return echec(QStringLiteral("--doc attend un identifiant de document"), 2);
        } else if (a == QLatin1String("--format") && i + 1 < arguments.size()) {
            format = arguments[++i];
            if (format != QLatin1String("text") && format != QLatin1String("json"))
                return echec(QStringLiteral("--format attend text ou json"), 2);
        } else if (!a.startsWith(QLatin1String("--")) && chemin.isEmpty()) {
            // Only the first argument without "--" is taken as the path. A second one finds chemin
            // already filled and is refused below.
            chemin = a;
        } else {
            return echec(QStringLiteral("argument inattendu : %1").arg(a), 2);
        }
    }
    if (chemin.isEmpty())
        return echec(QStringLiteral("show attend le chemin d'un dossier"), 2);

    DocumentXml xml;
    QString erreur;
    QString avertissement;
    if (!chargeDossier(xml, chemin, &erreur, &avertissement))
        return echec(erreur);
    // A warning does not stop the command. It goes to the error stream, which keeps the JSON on
    // the normal output readable by a program.
    if (!avertissement.isEmpty())
        erreurs() << "ordival-cli: " << avertissement << Qt::endl;
    const NoeudDossier dossier(xml);
    // A copy of the settings: loading a document never changes the user's settings.
    Reglages reglages = TDMFonction::instance().reglages;
    QJsonArray docs;
    bool trouve = false;
    // In text mode the client comes first, before any document is loaded. In JSON mode it is added
    // when the final object is built.
    if (format != QLatin1String("json")) {
        const NoeudClient c = dossier.Client();
        sortie() << "Client : " << QStringList{c.Titre(), c.Nom()}.join(QLatin1Char(' ')).trimmed() << " — " << c.Etat() << "\n\n";
    }
    try {
        for (const NoeudDocument &n : dossier.DocumentS()) {
            // Other documents are skipped before they are loaded, so an error in one of them does
            // not prevent showing the one asked for.
            if (id && n.ID() != *id)
                continue;
            trouve = true;
            TDocumentEdite d(reglages);
            d.setTypeDocument(n.TypeDoc());
            // A document that fails to load ends the command. In text mode the documents already
            // printed remain on the output; in JSON mode nothing has been written yet, so no
            // partial object appears.
            if (!d.ChargeDocument(dossier, n.ID(), &erreur))
                return echec(erreur);
            if (format == QLatin1String("json"))
                docs.append(document(d));
            else
                texte(sortie(), d);
            if (format != QLatin1String("json"))
                sortie() << '\n';
        }
    } catch (const ErreurDossier &e) {
        return echec(e.message());
    }
    // This is an error only when an identifier was asked for. A dossier without documents, shown
    // without --doc, gives the client alone and status 0.
    if (id && !trouve)
        return echec(QStringLiteral("aucun document d'identifiant %1 dans ce dossier").arg(*id));
    if (format == QLatin1String("json")) {
        const QJsonObject o{{QStringLiteral("client"), client(dossier.Client())}, {QStringLiteral("documents"), docs}};
        // toJson returns UTF-8 bytes, which are decoded to a QString before being passed to the
        // text stream.
        sortie() << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
    }
    return 0;
}

const Commande::Enregistrement enregistrement({
    QStringLiteral("show"),
    QStringLiteral("affiche le client, les documents, leurs lignes et leurs totaux"),
    QStringLiteral("Usage : ordival-cli show DOSSIER [--doc ID] [--format text|json]\n\n"
                   "Charge chaque document du fichier dossier DOSSIER (ou celui d'identifiant ID)\n"
                   "comme l'éditeur, recalcule ses totaux avec les réglages en cours, et affiche\n"
                   "le client, l'en-tête, les lignes et les totaux.\n"
                   "En JSON : un objet {\"client\": {...}, \"documents\": [...]}, montants en nombres,\n"
                   "cellules vides à null, date en jj/mm/aaaa."),
    show,
    true,
});
} // namespace
