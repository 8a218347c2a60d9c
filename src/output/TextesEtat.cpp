#include "TextesEtat.h"

#include "core/Formats.h"
#include "core/Montants.h"
#include "core/Utilitaires.h"
#include "editing/GrilleTotaux.h"
#include "editing/UExpressions.h"

#include <QStringList>
#include <array>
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
        while (i < formule.size() && (formule.at(i).isLetter() || formule.at(i).isDigit()))
            ++i;
        const QString nom = formule.mid(debut, i - debut);
        qsizetype suite = i;
        while (suite < formule.size() && formule.at(suite).isSpace())
            ++suite;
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
    if (!e.Analyse(expression))
        return kErreur;
    e.Evalue();
    if (e.CodeErreur() != 0)
        return kErreur;
    const double v = double(e.Valeur());
    if (!std::isfinite(v))
        return kErreur;
    return pourcentage ? deuxDecimales(v) + QStringLiteral("% ") : montants::texteMonnaie(v) + QLatin1Char(' ');
}

QString valeurCrochet(const QString &interieur, const QDate &date, const GrilleTotaux &totaux)
{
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
        if (fermant < 0)
            fermant = texte.size();
        resultat += valeurCrochet(texte.mid(ouvrant + 1, fermant - ouvrant - 1), dateDocument, totaux);
        i = fermant + 1;
    }
    return resultat;
}

QString montantEnMots(double montant)
{
    const double entier = std::trunc(montant);
    const QString monnaie = Formats::courant().monnaie();
    QString t = montant < 0 ? QStringLiteral("MOINS ") : QString();
    t += nombreEnLettres(std::int64_t(std::fabs(entier)));
    t += monnaie == QStringLiteral("€") ? QStringLiteral(" Euros ") : QLatin1Char(' ') + monnaie;
    // The cents read on the two-decimal value, so that 0.1 gives 10 and not 9.99...
    const double centimes = std::ceil(montants::arrondi((montant - entier) * 100, 2));
    if (centimes >= 1)
        t += (QStringLiteral("et ") + nombreEnLettres(std::int64_t(centimes)) + QStringLiteral(" centime")).toLower();
    t += centimes < 2 ? QStringLiteral(".") : QStringLiteral("s.");
    return t;
}

// Until the shared utility comes: the words of the functions module.
namespace {
const std::array<QString, 110> &mots()
{
    static const std::array<QString, 110> w = [] {
        std::array<QString, 110> m;
        const char *bases[] = {"", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix",
                               "onze", "douze", "treize", "quatorze", "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};
        for (int i = 0; i < 20; ++i)
            m[size_t(i)] = QLatin1String(bases[i]);
        const char *dizaines[] = {"vingt", "trente", "quarante", "cinquante", "soixante"};
        for (int d = 0; d < 5; ++d) {
            const int t = 20 + 10 * d;
            const QString x = QLatin1String(dizaines[d]);
            m[size_t(t)] = x;
            m[size_t(t + 1)] = x + QStringLiteral(" et un");
            for (int u = 2; u <= 9; ++u)
                m[size_t(t + u)] = x + QLatin1Char(' ') + m[size_t(u)];
        }
        m[70] = QStringLiteral("soixante dix");
        m[71] = QStringLiteral("soixante et onze");
        for (int u = 2; u <= 6; ++u)
            m[size_t(70 + u)] = QStringLiteral("soixante ") + m[size_t(10 + u)];
        m[77] = QStringLiteral("soixante dix sept");
        m[78] = QStringLiteral("soixante dix huit");
        m[79] = QStringLiteral("soixante dix neuf");
        m[80] = QStringLiteral("quatre-vingt");
        for (int u = 1; u <= 9; ++u)
            m[size_t(80 + u)] = QStringLiteral("quatre-vingt ") + m[size_t(u)];
        m[90] = QStringLiteral("quatre-vingt-dix");
        for (int u = 1; u <= 6; ++u)
            m[size_t(90 + u)] = QStringLiteral("quatre-vingt ") + m[size_t(10 + u)];
        m[97] = QStringLiteral("quatre-vingt-dix sept");
        m[98] = QStringLiteral("quatre-vingt-dix huit");
        m[99] = QStringLiteral("quatre-vingt-dix neuf");
        m[101] = QStringLiteral("cent");
        for (int d = 2; d <= 9; ++d)
            m[size_t(100 + d)] = m[size_t(d)] + QStringLiteral(" cent");
        return m;
    }();
    return w;
}

void ajoute(QStringList &t, const QString &mot)
{
    if (!mot.isEmpty())
        t << mot;
}

void grandGroupe(QStringList &t, int g, const QString &nom)
{
    const auto &w = mots();
    if (g == 0)
        return;
    if (g == 1) {
        t << QStringLiteral("un") << nom;
    } else if (g == 100) {
        t << QStringLiteral("cent") << nom + QLatin1Char('s');
    } else {
        ajoute(t, w[size_t(100 + g / 100)]);
        ajoute(t, w[size_t(g % 100)]);
        if (!t.isEmpty() && t.last().endsWith(QStringLiteral("cent")))
            t.last() += QLatin1Char('s');
        t << nom + QLatin1Char('s');
    }
}
} // namespace

QString nombreEnLettres(std::int64_t n)
{
    if (n < 0 || n >= 1'000'000'000'000)
        return {};
    const auto &w = mots();
    const int milliards = int(n / 1'000'000'000), millions = int(n / 1'000'000 % 1000);
    const int milliers = int(n / 1000 % 1000), unites = int(n % 1000);
    QStringList t;
    grandGroupe(t, milliards, QStringLiteral("milliard"));
    grandGroupe(t, millions, QStringLiteral("million"));
    if (milliers == 1) {
        t << QStringLiteral("mille");
    } else if (milliers == 100) {
        t << QStringLiteral("cent") << QStringLiteral("mille");
    } else if (milliers > 0) {
        ajoute(t, w[size_t(100 + milliers / 100)]);
        ajoute(t, w[size_t(milliers % 100)]);
        t << QStringLiteral("mille");
    }
    ajoute(t, w[size_t(100 + unites / 100)]);
    if (n > 0)
        ajoute(t, w[size_t(unites % 100)]);
    else
        t << QStringLiteral("zéro");
    QString s = t.join(QLatin1Char(' '));
    if ((s.endsWith(QStringLiteral("vingt")) && n > 20) || (s.endsWith(QStringLiteral("cent")) && n > 100))
        s += QLatin1Char('s');
    for (const char *grand : {"million", "millions", "milliard", "milliards"})
        if (s.endsWith(QLatin1String(grand)))
            s += QStringLiteral(" de");
    s[0] = s[0].toUpper();
    return s.left(255);
}

QString libelleTitre(int &compteur)
{
    QString l = compteur > 25 ? QString(QChar(64 + compteur / 26)) + QChar(65 + compteur % 26) : QString(QChar(65 + compteur));
    ++compteur;
    return l + QStringLiteral("/ ");
}

} // namespace etat
