/*
 * Prepares text for printed documents: bracketed expressions in a condition text are replaced by
 * dates or computed values, and amounts are spelled out in words. developpeConditions isolates
 * each bracket and valeurCrochet chooses between a date and a formula. valeurFormule substitutes
 * the named totals, then has TExpression compute the result. A formula that fails prints as an
 * error word in its place, and the rest of the text is still expanded.
 */
#include "TextesEtat.h"

#include "core/Formats.h"
#include "core/Montants.h"
#include "core/Utilitaires.h"
#include "editing/GrilleTotaux.h"
#include "editing/UExpressions.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace etat {

namespace {

const QString kErreur = QStringLiteral("ERREUR");

// The values a condition formula may name.
std::optional<double> variable(const QString &nom, const GrilleTotaux &t)
{
    using G = GrilleTotaux;
    struct Nom
    {
        const char *nom;
        G::Ligne ligne;
        bool taux;
    };
    static constexpr Nom kNoms[] = {
        {"HT", G::HT, false},         {"TVA", G::TVA, false},       {"TTC", G::TTC, false},
        {"ACPT", G::Acomptes, false}, {"RG", G::Retenue, false},    {"CPRO", G::Prorata, false},
        {"RAR", G::Reste, false},     {"TXTVA", G::TVA, true},      {"TXACPT", G::Acomptes, true},
        {"TXRG", G::Retenue, true},   {"TXCPRO", G::Prorata, true},
    };
    const QString n = nom.toUpper();
    for (const Nom &v : kNoms)
        if (n == QLatin1String(v.nom))
            return v.taux ? t.taux(v.ligne).value_or(0) : t.montant(v.ligne);
    return std::nullopt;
}

// A value written so the evaluator reads it back: the user's decimal separator, and
// brackets so that a negative value or an implicit product ("2HT") keeps its meaning.
QString nombrePourFormule(double v)
{
    QString t = QString::number(std::fabs(v), 'f', 6);
    // The fixed six decimals guarantee a point, which stops the trimming: 100.000000 becomes
    // "100." and then "100", its own zeros untouched. With a decimal comma, 1234.5 ends as
    // "(1234,5)".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    t.replace(QLatin1Char('.'), Formats::courant().separateurDecimal());
    return v < 0 ? QStringLiteral("(-%1)").arg(t) : QStringLiteral("(%1)").arg(t);
}

QString deuxDecimales(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), Formats::courant().separateurDecimal());
}

// The ending picks the output format: "#%" gives two decimals and a percent sign, while "#M" or no
// ending gives a money text. With a rate of 20 and a decimal comma, "TXTVA#%" gives "20,00% ".
QString valeurFormule(QString formule, const GrilleTotaux &totaux)
{
    formule = formule.trimmed();
    bool pourcentage = false;
    if (formule.endsWith(QStringLiteral("#%"))) {
        pourcentage = true;
        formule.chop(2);
    } else if (formule.endsWith(QStringLiteral("#M"), Qt::CaseInsensitive)) {
        formule.chop(2);
    }
    // Names become their values, unless they call a function.
    QString expression;
    for (qsizetype i = 0; i < formule.size();) {
        if (!formule.at(i).isLetter()) {
            expression += formule.at(i++);
            continue;
        }
        const qsizetype debut = i;
        // Digits belong to a name only after its first letter. In "2HT" the 2 is copied as it is
        // and HT is looked up, giving "2(100)" for a total of 100.
        while (i < formule.size() && (formule.at(i).isLetter() || formule.at(i).isDigit()))
            ++i;
        const QString nom = formule.mid(debut, i - debut);
        qsizetype suite = i;
        while (suite < formule.size() && formule.at(suite).isSpace())
            ++suite;
        // A name followed by a bracket, even after blanks, is left for the evaluator in lower case
        // instead of being looked up among the totals.
        if (suite < formule.size() && formule.at(suite) == QLatin1Char('(')) {
            expression += nom.toLower();
            continue;
        }
        const auto v = variable(nom, totaux);
        if (!v)
            return kErreur;
        expression += nombrePourFormule(*v);
    }
    TExpression e;
    // The order matters: parse, evaluate, check the error code, and only then read the value.
    if (!e.Analyse(expression))
        return kErreur;
    e.Evalue();
    if (e.CodeErreur() != 0)
        return kErreur;
    const double v = double(e.Valeur());
    // An infinite or undefined result has no printable amount, so it is reported like any other
    // error.
    if (!std::isfinite(v))
        return kErreur;
    return pourcentage ? deuxDecimales(v) + QStringLiteral("% ") : montants::texteMonnaie(v) + QLatin1Char(' ');
}

QString valeurCrochet(const QString &interieur, const QDate &date, const GrilleTotaux &totaux)
{
    // This test comes before the formula because DATDOC is not among the known totals and would
    // give the error word. The number read from the bracket is added as whole days, any fraction
    // being cut off.
    if (interieur.contains(QStringLiteral("DATDOC"))) {
        const double jours = util::lectureSoupleSansLettres(interieur);
        return date.addDays(qint64(jours)).toString(Formats::courant().formatDate());
    }
    return valeurFormule(interieur, totaux);
}

} // namespace

QString developpeConditions(const QString &texte, const QDate &dateDocument, const GrilleTotaux &totaux)
{
    QString resultat;
    qsizetype i = 0;
    while (i < texte.size()) {
        const qsizetype ouvrant = texte.indexOf(QLatin1Char('['), i);
        if (ouvrant < 0) {
            resultat += texte.mid(i);
            break;
        }
        resultat += texte.mid(i, ouvrant - i);
        qsizetype fermant = texte.indexOf(QLatin1Char(']'), ouvrant + 1);
        // An unclosed bracket runs to the end of the text; i then passes the end and the loop
        // stops.
        if (fermant < 0)
            fermant = texte.size();
        resultat += valeurCrochet(texte.mid(ouvrant + 1, fermant - ouvrant - 1), dateDocument, totaux);
        // The search resumes after the closing bracket in the source text, so inserted values are
        // not expanded again.
        i = fermant + 1;
    }
    return resultat;
}

QString montantEnMots(double montant)
{
    // Beyond what words are written for (a damaged file): no words, never an overflow.
    if (!std::isfinite(montant) || std::fabs(montant) >= 1e12)
        return {};
    const double entier = std::trunc(montant);
    const QString monnaie = Formats::courant().monnaie();
    QString t = montant < 0 ? QStringLiteral("MOINS ") : QString();
    // The sign is already written as a word, so the number is spelled from its absolute value. The
    // limit checked above keeps this conversion within 64 bits.
    const std::int64_t euros = std::int64_t(std::fabs(entier));
    t += util::montantEnLettres(euros);
    // "Un Euro", and one blank between the words, none before the full stop.
    if (monnaie == QStringLiteral("€"))
        t += euros == 1 ? QStringLiteral(" Euro") : QStringLiteral(" Euros");
    else
        t += QLatin1Char(' ') + monnaie;
    // The cents read on the two-decimal value, so that 0.1 gives 10 and not 9.99...
    const double centimes = std::ceil(montants::arrondi((montant - entier) * 100, 2));
    if (centimes >= 1)
        t += (QStringLiteral(" et ") + util::montantEnLettres(std::int64_t(centimes)) + QStringLiteral(" centime")).toLower();
    // The plural "s" completes "centime": 25 cents end in "centimes.", 1 in "centime.", and with 0
    // the stop directly follows the currency.
    t += centimes < 2 ? QStringLiteral(".") : QStringLiteral("s.");
    return t;
}

} // namespace etat
