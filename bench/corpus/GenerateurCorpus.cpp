// ordival-corpus ROOT [N]: writes a realistic data root of N dossiers (10 000 by default) in
// ROOT/Ordival, for the benchmarks and for trying the program on a full-size data set.
//
// Deterministic: dossier i is the same whatever N and on every run (our own random generator,
// dates counted back from a fixed day), so a corpus of 100 is the start of one of 10 000; only
// the picture paths, which are full paths, depend on ROOT.
// Every file is written by the program's own code: the dossiers through the XML binding, the
// index through the table snapshot and the numbering file through the dossier store.
#include "TextesCorpus.h"

#include "core/Formats.h"
#include "core/TableSnapshot.h"
#include "core/Utilitaires.h"
#include "dossier/UDmGestion.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <cstdio>
#include <tuple>

namespace {

using namespace corpus;

// splitmix64: the same numbers on every platform, unlike the distributions of <random>.
class Alea
{
public:
    // The seed is mixed first: seeds 1, 2, 3 ... would otherwise give the same sequence shifted.
    explicit Alea(quint64 graine) : m_etat(graine) { m_etat = suivant(); }
    // The state only ever moves by a fixed step and the two multiply-and-shift rounds work on a
    // copy of it, so a result says nothing directly about the next one. Overflow is wanted here:
    // unsigned 64-bit arithmetic wraps by definition.
    quint64 suivant()
    {
        quint64 z = (m_etat += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are included: entre(0, 6) takes a remainder modulo 7 and gives 0 to 6. Needs b >=
    // a, because b = a - 1 would be a modulo by zero. The remainder is taken unsigned, before the
    // cast, so the offset is not negative. One number is consumed even when a equals b.
    int entre(int a, int b) { return a + int(suivant() % quint64(b - a + 1)); }
    bool chance(int pourcent) { return entre(1, 100) <= pourcent; }
    template <class T, std::size_t N>
    const T &parmi(const T (&t)[N]) { return t[suivant() % N]; }
    // Small values more often than large ones.
    int penche(int a, int b) { return std::min(entre(a, b), entre(a, b)); }

private:
    // The whole state of a sequence: a copy of the object would replay the same numbers, which is
    // why the functions below take the generator by reference.
    quint64 m_etat;
};

// Stands in for today's date. Creation dates go back from it and document dates stop at 18:00 on
// it; a modification date may still run a few hours past it.
const QDate finCorpus(2026, 6, 30);

// The literals and the tables of texts hold accents, so they are decoded as UTF-8 explicitly.
QString t(const char *utf8) { return QString::fromUtf8(utf8); }

// Cents and hundredths: the totals are computed exactly, halves away from zero.
qint64 divArrondi(qint64 n, qint64 d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }
// Serves everything kept in hundredths, not only money: a rate of 550 becomes 5.5 and a quantity
// of 1225 becomes 12.25. Applied only when writing, so that sums and roundings stay in integers.
double euros(qint64 centimes) { return double(centimes) / 100; }

// Titles, free texts, sub-total markers and pictures are lines too: they carry everything in
// libelle and leave quantity and price at zero, so their total is zero and they can be summed with
// the others.
struct Ligne
{
    QString libelle;
    qint64 quantite = 0; // hundredths
    QString unite;
    qint64 pu = 0;       // cents
    // Progress in percent at the start and at the end of the period. Both stay at zero except in
    // documents of type "SI", and only those use them in the total.
    int avanceDebut = 0;
    int avanceMois = 0;
    // Hundredths times cents gives ten-thousandths, brought back to cents: 150 (1.50) at 333 cents
    // is 49950, rounded to 500 cents.
    qint64 total() const { return divArrondi(quantite * pu, 100); }
};

// Holds only what was drawn; the amounts are worked out from the lines on demand, so changing a
// price or a progress leaves no stale total behind.
struct Document
{
    int id = 0;
    QString type, numero, titre;
    QDateTime date;
    int tva = 2000, acompteTaux = 0, retenueTaux = 0, prorataTaux = 0; // hundredths of a percent
    // In cents, and used only when acompteTaux is zero.
    qint64 acompteSaisi = 0;
    bool quantitesGenerales = false;
    QList<Ligne> lignes;

    // A document of type "SI" counts only the progress made between its two percentages: a line of
    // 50000 cents going from 30 to 50 adds 10000. Rounding is done line by line, before the sum,
    // so the total is the sum of rounded amounts.
    qint64 totalHT() const
    {
        qint64 ht = 0;
        for (const Ligne &l : lignes)
            ht += type == QLatin1String("SI") ? divArrondi((l.avanceMois - l.avanceDebut) * l.total(), 100) : l.total();
        return ht;
    }
    // The divisor is 10000 because rates are in hundredths of a percent: 10000 cents at 550 add
    // 550 cents of tax, giving 10550.
    qint64 ttc() const { return totalHT() + divArrondi(totalHT() * tva, 10000); }
    // The share is taken on the amount with tax: a rate of 3000 on 12000 cents gives 3600. A zero
    // rate gives zero, so callers need no test.
    qint64 part(int taux) const { return divArrondi(ttc() * taux, 10000); }
};

struct Dossier
{
    QString titre, nom, adresse1, adresse2, codePostal, commune, telephone, portable, mail, libre, tva, etat;
    QDateTime creation, modification;
    QList<Document> documents;
    bool importation = false;
    bool archive = false;
};

// The result is in hundredths of the unit. The comparison is on the exact text of the unit, and
// one that matches no case gets a whole number from 1 to 12, small ones more often.
qint64 quantitePour(Alea &a, const QString &unite)
{
    // The integer division drops to the quarter below: 1237 / 25 * 25 is 1225, that is 12.25 m².
    if (unite == QLatin1String("m²")) return a.entre(200, 8000) / 25 * 25;
    if (unite == QLatin1String("ml")) return a.entre(2, 80) * 50;
    if (unite == QLatin1String("m³")) return a.entre(4, 40) * 25;
    if (unite == QLatin1String("h")) return a.entre(2, 40) * 100;
    if (unite == QLatin1String("forfait")) return 100;
    if (unite == QLatin1String("rouleau")) return a.entre(4, 30) * 100;
    return a.penche(1, 12) * 100;
}

// The k-th priced line of a section: its works follow one another as in a real quote.
Ligne prestation(Alea &a, const Rubrique &r, int k)
{
    // k may exceed the number of works in the section: it wraps round and starts the list again.
    const Prestation &p = r.prestations[k % std::size(r.prestations)];
    // A whole number of euros in the range of the work, plus a few cents; zero is listed twice, so
    // two prices in five are round. The quantity comes afterwards because it depends on the unit.
    Ligne l{t(p.libelle), 0, t(p.unite), qint64(a.entre(p.prixMin, p.prixMax)) * 100 + a.parmi({0, 0, 50, 90, 25})};
    l.quantite = quantitePour(a, l.unite);
    return l;
}

Ligne texte(const QString &libelle) { return Ligne{libelle, 0, {}, 0}; }

// The lines of a quote: sections under numbered titles, priced lines, texts, options,
// unit sums, sub-totals, a blank-line marker now and then and the odd picture.
QList<Ligne> lignesDevis(Alea &a, int n, const QString &images)
{
    QList<Ligne> lignes;
    // One section for every twelve lines or so: 30 lines give 3 sections, and from 60 lines on the
    // count stays at 6.
    const int sections = std::min(1 + n / 12, 6);
    const int premiere = a.entre(0, int(std::size(rubriques)) - 1);
    for (int s = 0; s < sections && lignes.size() < n; ++s) {
        // Sections are taken three apart from the drawn start, wrapping at the end of the table.
        const Rubrique &r = rubriques[(premiere + s * 3) % std::size(rubriques)];
        lignes << texte((a.chance(70) ? t("[*Titre]") : t("[Titre]")) + t(r.titre));
        // The lines left are shared among the sections left, two at least. For 30 lines in 3
        // sections the first title makes 1 line, so fin is 1 + 29 / 3 = 10; the next two sections
        // end at 20 and 30.
        const int fin = lignes.size() + std::max(2, (n - int(lignes.size())) / (sections - s));
        int k = a.entre(0, 6);
        // Stops one line before fin to leave room for the closing sub-total or marker.
        while (lignes.size() < fin - 1 && lignes.size() < n) {
            // A single draw picks the kind of line, so the thresholds are cumulative: 76% priced
            // works, 10% texts, 5% options, 4% unit sums, 3% markers and 2% pictures.
            const int tirage = a.entre(1, 100);
            if (tirage <= 76) lignes << prestation(a, r, k++);
            else if (tirage <= 86) lignes << texte(t(a.parmi(textes)));
            else if (tirage <= 91) lignes << Ligne{t(a.parmi(options)), 100, t("U"), qint64(a.entre(80, 900)) * 100};
            else if (tirage <= 95) lignes << texte(t(a.parmi(sommesUnites)));
            else if (tirage <= 98) lignes << texte(t("§"));
            else lignes << texte(t("[IMG%100]") + images + QStringLiteral("chantier-%1.jpg").arg(a.entre(1, 40)));
        }
        if (lignes.size() < n)
            lignes << texte(a.chance(60) ? t("[STOT]") : t("§"));
    }
    for (int k = 0; lignes.size() < n; ++k)
        lignes << prestation(a, rubriques[premiere], k);
    // Exactly n lines at this point, whatever the sections gave.
    return lignes;
}

// How large the dossiers are. Zero keeps the usual draws (1 to 9 documents, mostly 1 to 3;
// 5 to 80 lines, 30 on average), which every corpus made without options has. With 12 and
// 80 the dossiers weigh 43 KB on average, 4.5 documents each.
struct Taille
{
    int documentsMax = 0;
    int lignesMax = 0;
};

// The last numbers given, carried from one dossier to the next and incremented before use: the
// first quote is 1201, the first invoice 5001. Dossiers must therefore be generated in order from
// 0 for their numbers to be reproducible.
struct Compteurs
{
    int devis = 1200;
    int facture = 5000;
};

// Each dossier has its own generator, seeded by its index, so only the counters link it to the
// ones before. Adding, removing or moving a draw changes everything drawn after it in the dossier,
// and so every corpus made later.
Dossier genereDossier(int i, Compteurs &c, const QString &images, const Taille &taille)
{
    Alea a(quint64(i) + 1);
    Dossier d;
    d.creation = QDateTime(finCorpus.addDays(-a.entre(0, 3 * 365 - 1)), QTime(a.entre(7, 19), a.entre(0, 59), a.entre(0, 59)));
    const bool societe = a.chance(15);
    d.titre = societe ? t("Sté") : t(a.parmi(civilites));
    d.nom = societe ? t(a.parmi(societes)) : t(a.parmi(noms)) + QLatin1Char(' ') + t(a.parmi(prenoms));
    d.adresse1 = QStringLiteral("%1 ").arg(a.penche(1, 120)) + (a.chance(10) ? t("bis ") : QString()) + t(a.parmi(voies));
    d.adresse2 = a.chance(20) ? QStringLiteral("Bâtiment %1, %2ᵉ étage").arg(QChar(char16_t(u'A' + a.entre(0, 3)))).arg(a.entre(1, 5)) : QString();
    const Commune &commune = a.parmi(communes);
    d.codePostal = t(commune.codePostal);
    d.commune = t(commune.nom);
    d.telephone = QStringLiteral("0%1 %2 %3 %4 %5").arg(a.entre(1, 5)).arg(a.entre(10, 99)).arg(a.entre(10, 99)).arg(a.entre(10, 99)).arg(a.entre(10, 99));
    d.portable = a.chance(70) ? QStringLiteral("06 %1 %2 %3 %4").arg(a.entre(10, 99)).arg(a.entre(10, 99)).arg(a.entre(10, 99)).arg(a.entre(10, 99)) : QString();
    d.mail = a.chance(60) ? QStringLiteral("client%1@exemple.fr").arg(i) : QString();
    d.libre = a.chance(10) ? t("Digicode 4512B — sonner deux fois") : QString();
    d.tva = societe ? QStringLiteral("FR%1%2").arg(a.entre(10, 99)).arg(a.entre(100000000, 999999999)) : QString();
    d.etat = t(a.parmi(etats));
    d.importation = a.chance(4);
    d.archive = a.chance(2);

    // Without the option this is the lowest of four draws from 1 to 8, plus one more document in
    // 30% of cases, hence the maximum of 9.
    const int nDocuments = taille.documentsMax ? a.penche(1, taille.documentsMax)
                                               : std::min(a.penche(1, 8), a.penche(1, 8)) + (a.chance(30) ? 1 : 0);
    // With the option, an even draw is averaged with one leaning to small values. Both start at 5,
    // which is why main refuses a smaller maximum: entre(5, 4) would divide by zero.
    const int nLignes = taille.lignesMax ? (a.entre(5, taille.lignesMax) + a.penche(5, taille.lignesMax)) / 2 : std::min(a.penche(5, 80), 80);
    // All documents of the dossier start from a copy of these lines, so line l is the same work in
    // each of them. The progress carried between documents relies on it; a later quote changes
    // prices only.
    const QList<Ligne> base = lignesDevis(a, nLignes, images);
    const QString titre = t(a.parmi(titresDocuments));
    QDateTime date = d.creation;
    for (int k = 0; k < nDocuments; ++k) {
        Document doc;
        // Looked up again at every turn, since appending to the list may move its elements. A
        // first document is a quote in 82% of cases; after "SI" comes "SI" or "FA"; after the
        // others, 25% "DE", 45% "FA" and 30% "SI".
        const Document *precedent = d.documents.isEmpty() ? nullptr : &d.documents.last();
        if (!precedent)
            doc.type = a.chance(82) ? t("DE") : a.chance(80) ? t("FA") : t("SI");
        else if (precedent->type == QLatin1String("SI"))
            doc.type = a.chance(75) ? t("SI") : t("FA");
        else
            doc.type = a.chance(25) ? t("DE") : a.chance(60) ? t("FA") : t("SI");
        doc.id = k + 1;
        // Quotes have their own numbering; "FA" and "SI" share the other.
        doc.numero = QString::number(doc.type == QLatin1String("DE") ? ++c.devis : ++c.facture);
        doc.titre = doc.type == QLatin1String("SI") ? t("Situation") : k == 0 || a.chance(60) ? titre : t(a.parmi(titresDocuments));
        doc.date = date;
        if (a.chance(50))
            doc.date.setTime(QTime(0, 0));
        // Works on the full date, not on the copy whose time may just have been set to midnight.
        // The cap means that the last documents of a recent dossier can share the same date.
        date = std::min(date.addDays(a.penche(1, 90)).addSecs(a.entre(0, 7200)), QDateTime(finCorpus, QTime(18, 0)));
        // Repeated values act as weights: 20% and 10% come up twice in five each, 5.5% once.
        doc.tva = a.parmi({2000, 2000, 1000, 1000, 550});
        doc.quantitesGenerales = a.chance(40);
        doc.lignes = base;
        if (doc.type == QLatin1String("FA") && a.chance(40))
            doc.acompteTaux = 3000;
        else if (doc.type == QLatin1String("FA") && a.chance(20))
            doc.acompteSaisi = qint64(a.entre(5, 40)) * 10000;
        // 5% held back.
        if (doc.type == QLatin1String("SI"))
            doc.retenueTaux = 500;
        if (a.chance(5))
            doc.prorataTaux = 150;
        if (doc.type == QLatin1String("SI")) {
            // Each progress invoice starts where the previous one of the dossier stopped.
            const Document *avant = nullptr;
            // The latest "SI" may not be the document just before: the loop runs to the end and
            // keeps the last one found.
            for (const Document &e : std::as_const(d.documents))
                if (e.type == QLatin1String("SI")) avant = &e;
            for (int l = 0; l < doc.lignes.size(); ++l) {
                Ligne &ligne = doc.lignes[l];
                // Lines without an amount keep a progress of zero.
                if (ligne.total() == 0)
                    continue;
                ligne.avanceDebut = avant ? avant->lignes[l].avanceMois : 0;
                // Moves by 0 to 60 points in tens, held at 100: from 80, a draw of 40 gives 100. A
                // finished line then stays at 100 on both sides and adds nothing to later totals.
                ligne.avanceMois = std::min(100, ligne.avanceDebut + a.entre(0, 6) * 10);
            }
        } else if (doc.type == QLatin1String("DE") && k > 0) {
            // A variant: another price here and there.
            for (Ligne &l : doc.lignes)
                if (l.pu > 0 && a.chance(20)) l.pu = divArrondi(l.pu * a.entre(90, 115), 100);
        }
        d.documents << doc;
    }
    // date has already moved on to the day a further document would have had. The other bound
    // keeps the modification after the creation when the cap pulled date back before it.
    d.modification = std::max(date, d.creation.addSecs(a.entre(60, 36000)));
    return d;
}

void ecritDocument(const NoeudDocument &n, const Document &doc)
{
    n.setID(doc.id);
    n.setTitre(doc.titre);
    n.setNumero(doc.numero);
    n.setDate(doc.date);
    n.setTypeDoc(doc.type);
    n.setTotalHT(euros(doc.totalHT()));
    n.setTauxTVA(euros(doc.tva));
    // The rate wins over the typed amount; with neither, zero is written.
    n.setAcomptes(euros(doc.acompteTaux ? doc.part(doc.acompteTaux) : doc.acompteSaisi));
    n.setAcomptesTaux(euros(doc.acompteTaux));
    n.setRetenueTaux(euros(doc.retenueTaux));
    n.setRetenueMontant(euros(doc.part(doc.retenueTaux)));
    n.setProrataTaux(euros(doc.prorataTaux));
    n.setProrataMontant(euros(doc.part(doc.prorataTaux)));
    n.setConditions(t(doc.type == QLatin1String("DE") ? conditionsDevis : doc.type == QLatin1String("FA") ? conditionsFacture : conditionsSituation));
    n.setTypeCompte(doc.type == QLatin1String("DE") ? t("Z") : t("P"));
    for (const Ligne &l : doc.lignes) {
        const NoeudLigneDoc nl = n.LignesDoc().append();
        nl.setLibelle(l.libelle);
        const double q = euros(l.quantite);
        // The quantity is stored as text, and the document decides which of the two forms all its
        // lines take.
        nl.setQuantiteTexte(doc.quantitesGenerales ? util::texteGeneral(q) : util::texteMontant(q));
        nl.setUnite(l.unite);
        nl.setPU(euros(l.pu));
        nl.setAvanceMois(l.avanceMois);
        nl.setAvanceDebut(l.avanceDebut);
    }
}

// An imported priced project, offered to the line selection.
void ecritImportation(const NoeudImportation &n, const Dossier &d, int graine)
{
    // A sequence of its own: the imported project can change without shifting anything in the
    // dossier it belongs to.
    Alea a(quint64(graine) * 7919 + 3);
    n.setID(1);
    n.setDate(QDateTime(d.creation.date(), QTime(0, 0)));
    n.setTitre(t("Projet importé — ") + t(a.parmi(titresDocuments)));
    n.setAdresse1(d.adresse1);
    n.setAdresse2(d.adresse2);
    n.setAdresse3(QString());
    n.setCodePostal(d.codePostal);
    n.setCommune(d.commune);
    const int tva = a.parmi({2000, 1000, 550});
    n.setTauxTVAProjet(euros(tva));
    qint64 ht = 0;
    // Line numbers run on through all the sections instead of starting again in each.
    int idLigne = 0;
    // The number of sections is drawn once, in the initialisation; drawn in the condition, it
    // would change at every turn. The same holds for the lines below.
    for (int r = 0, nr = a.entre(2, 4); r < nr; ++r) {
        const Rubrique &rub = a.parmi(rubriques);
        const NoeudRubrique rubrique = n.Rubriques().append();
        rubrique.setID(r + 1);
        rubrique.setLibelle(t(rub.titre));
        for (int l = 0, nl = a.entre(3, 10); l < nl; ++l) {
            const Ligne ligne = prestation(a, rub, l);
            const NoeudLigneImport li = rubrique.Lignes().append();
            li.setID(++idLigne);
            li.setLibelle(ligne.libelle);
            li.setQuantiteTexte(util::texteGeneral(euros(ligne.quantite)));
            li.setUnite(ligne.unite);
            li.setPU(euros(ligne.pu));
            ht += ligne.total();
        }
    }
    // Known only once every section has been written.
    n.setHTProjet(euros(ht));
}

// The empty dossier file the program starts from, filled and saved as the program does; built
// in memory rather than written first, which would only add a second synced write per dossier.
bool ecritDossier(const QString &chemin, const Dossier &d, int i, QString *erreur)
{
    DocumentXml document;
    if (!document.chargeOctets(DocumentXml::fichierVide(QStringLiteral("Dossier")), chemin, erreur))
        return false;
    const NoeudDossier racine(document);
    const NoeudClient c = racine.Client();
    c.setTitre(d.titre);
    c.setNom(d.nom);
    c.setAdresse1(d.adresse1);
    c.setAdresse2(d.adresse2);
    c.setAdresse3(QString());
    c.setCodePostal(d.codePostal);
    c.setCommune(d.commune);
    c.setTelephone(d.telephone);
    c.setPortable(d.portable);
    c.setMail(d.mail);
    // The free text goes in the fax field; no fax number is generated.
    c.setFax(d.libre);
    c.setTVA(d.tva);
    c.setEtat(d.etat);
    for (const Document &doc : d.documents)
        ecritDocument(racine.DocumentS().append(), doc);
    if (d.importation)
        ecritImportation(racine.ImportationS().append(), d, i);
    return document.enregistre(chemin, erreur);
}

// The nine values follow the order of the headers and widths set in main; a column added or moved
// must change in all three places.
QStringList ligneIndex(const Dossier &d)
{
    int nombres[3] = {0, 0, 0};
    QString numeros;
    for (const Document &doc : d.documents) {
        ++nombres[doc.type == QLatin1String("DE") ? 0 : doc.type == QLatin1String("FA") ? 1 : 2];
        if (numeros.size() < 500)
            numeros += doc.type.left(1) + QLatin1Char('-') + doc.numero.trimmed() + QStringLiteral("; ");
    }
    // Both dates go through the same stamp function as the file name, so the creation date in the
    // row matches the file of the dossier.
    return {d.nom, TDMGestion::estampille(d.creation), TDMGestion::estampille(d.modification), d.etat,
            QString::number(nombres[0]), QString::number(nombres[1]), QString::number(nombres[2]), QStringLiteral("Dispo"), numeros};
}

int usage()
{
    std::fprintf(stderr, "Usage : ordival-corpus RACINE [NOMBRE] [--documents-max N] [--lines-max N]\n"
                         "Écrit NOMBRE dossiers (10000 par défaut) dans RACINE/Ordival.\n"
                         "  --documents-max N  1 à N documents par dossier, les petits nombres plus souvent\n"
                         "                     (sans l'option : 1 à 9, le plus souvent 1 à 3)\n"
                         "  --lines-max N      5 à N lignes par document, N/2 environ en moyenne (N de 5 à 80 ;\n"
                         "                     sans l'option : 5 à 80, 30 en moyenne)\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    Taille taille;
    // Each entry points at the field to fill, so both options share the same parsing and differ
    // only by their ceiling.
    for (const auto &[option, valeur, plafond] : {std::tuple{"--documents-max", &taille.documentsMax, 200},
                                                  std::tuple{"--lines-max", &taille.lignesMax, 80}}) {
        // A missing value reads as an empty text, which fails to convert and leads to the usage
        // message.
        const qsizetype i = args.indexOf(QLatin1String(option));
        if (i < 0)
            continue;
        bool ok = false;
        *valeur = args.value(i + 1).toInt(&ok);
        if (!ok || *valeur < 1 || *valeur > plafond || (valeur == &taille.lignesMax && *valeur < 5))
            return usage();
        // Leaves only the root and the count. An option given twice remains in the list and is
        // refused by the checks that follow.
        args.remove(i, 2);
    }
    if (args.isEmpty() || args.size() > 2 || args[0].startsWith(QLatin1Char('-')))
        return usage();
    // True from the start because the conversion sets it only when a count is given.
    bool ok = true;
    const int nombre = args.size() > 1 ? args[1].toInt(&ok) : 10000;
    if (!ok || nombre < 1)
        return usage();
    Formats::definir(Formats::Choix::France);

    // Made absolute because the picture paths stored in the lines are built from it. The final
    // slash matters: names are appended directly.
    const QString donnees = QDir(args[0]).absolutePath() + QStringLiteral("/Ordival/");
    const QString dossiers = donnees + QStringLiteral("Dossiers/");
    // Hidden entries count as content, while a directory that does not exist yet is accepted.
    // Writing over an older corpus would leave dossiers that the new index does not list.
    if (!QDir(dossiers).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) && QDir(dossiers).exists()) {
        std::fprintf(stderr, "Le dossier %s n'est pas vide : choisissez une racine neuve.\n", qPrintable(dossiers));
        return 1;
    }
    for (const char *d : {"Dossiers", "Datas", "Catalogue", "Archives", "Backup", "Images"})
        QDir().mkpath(donnees + QLatin1String(d));
    TDMGestion gestion(TDMGestion::Dossiers{dossiers, donnees + QStringLiteral("Datas/"), donnees + QStringLiteral("Backup"),
                                            QStringLiteral("00-00-00-00-00-00")});
    Compteurs compteurs;
    // The date is kept beside the row so that the sort compares real dates, not their text.
    QList<std::pair<QDateTime, QStringList>> index;
    QSet<QString> noms;
    int archives = 0;
    for (int i = 0; i < nombre; ++i) {
        Dossier d = genereDossier(i, compteurs, donnees + QStringLiteral("Images/"), taille);
        // Two dossiers of one client created within the same second would share a file.
        while (noms.contains(TDMGestion::nomFichierDossier(d.nom, TDMGestion::estampille(d.creation))))
            d.creation = d.creation.addSecs(1);
        // Computed again because the loop may have moved the creation date; the file, its content
        // and its index row then agree.
        const QString fichier = TDMGestion::nomFichierDossier(d.nom, TDMGestion::estampille(d.creation));
        noms.insert(fichier);
        QString erreur;
        // The first failure ends the run. Dossiers already written stay there without an index,
        // which is only written after the loop.
        if (!ecritDossier((d.archive ? donnees + QStringLiteral("Archives/") : dossiers) + fichier, d, i, &erreur)) {
            std::fprintf(stderr, "%s\n", qPrintable(erreur));
            return 1;
        }
        // Archived dossiers are counted but left out of the index.
        if (d.archive)
            ++archives;
        else
            index.append({d.creation, ligneIndex(d)});
    }
    // The index lists the newest dossier first, as registering puts each new one on top.
    std::stable_sort(index.begin(), index.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    TableSnapshot grille;
    grille.entetes = {QStringLiteral("Clients"), QStringLiteral("Crée le"), QStringLiteral("Modifié le"), QStringLiteral("Etat"),
                      QStringLiteral("D"), QStringLiteral("F"), QStringLiteral("S"), QStringLiteral("User"), QStringLiteral("Numeros")};
    grille.largeurs = {200, 120, 120, 200, 30, 30, 30, 0, 250};
    for (const auto &ligne : std::as_const(index))
        grille.lignes.append(ligne.second);
    QString erreur;
    // Evaluated in order, stopping at the first failure, so the message printed is the one of the
    // step that failed. The counters saved are the last numbers given, "FA" covering the "SI"
    // documents too.
    if (!grille.ecrire(dossiers + QStringLiteral("Grille.dtx"), &erreur)
        || !gestion.enregistreNumero(QStringLiteral("DE"), QString::number(compteurs.devis), &erreur)
        || !gestion.enregistreNumero(QStringLiteral("FA"), QString::number(compteurs.facture), &erreur)) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
        return 1;
    }
    std::printf("%d dossiers écrits dans %s (%d archivés dans Archives/).\n", nombre, qPrintable(QDir::toNativeSeparators(donnees)), archives);
    return 0;
}
