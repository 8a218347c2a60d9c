// The total of a printed document in words.
#include "Utilitaires.h"

#include <QStringList>
#include <array>

namespace util {

namespace {
// W[0..99]: the words of a two-digit number; W[100 + d]: the hundreds of digit d
// (W[100] empty, W[101] "cent", W[102] "deux cent" ...).
const std::array<QString, 110> &mots()
{
    static const std::array<QString, 110> w = [] {
        std::array<QString, 110> t;
        const char16_t *unites[] = {u"un", u"deux", u"trois", u"quatre", u"cinq", u"six", u"sept", u"huit",
                                    u"neuf", u"dix", u"onze", u"douze", u"treize", u"quatorze", u"quinze",
                                    u"seize", u"dix-sept", u"dix-huit", u"dix-neuf"};
        for (int i = 1; i <= 19; ++i)
            t[i] = QString::fromUtf16(unites[i - 1]);
        const char *dizaines[] = {"vingt", "trente", "quarante", "cinquante", "soixante"};
        for (int d = 0; d < 5; ++d) {
            const int base = 20 + 10 * d;
            const QString x = QLatin1String(dizaines[d]);
            t[base] = x;
            t[base + 1] = x + QStringLiteral(" et un");
            for (int u = 2; u <= 9; ++u)
                t[base + u] = x + QLatin1Char(' ') + t[u];
        }
        t[70] = QStringLiteral("soixante dix");
        t[71] = QStringLiteral("soixante et onze");
        for (int u = 2; u <= 6; ++u)
            t[70 + u] = QStringLiteral("soixante ") + t[10 + u];
        t[77] = QStringLiteral("soixante dix sept");
        t[78] = QStringLiteral("soixante dix huit");
        t[79] = QStringLiteral("soixante dix neuf");
        t[80] = QStringLiteral("quatre-vingt");
        for (int u = 1; u <= 9; ++u)
            t[80 + u] = QStringLiteral("quatre-vingt ") + t[u];
        t[90] = QStringLiteral("quatre-vingt-dix");
        for (int u = 1; u <= 6; ++u)
            t[90 + u] = QStringLiteral("quatre-vingt ") + t[10 + u];
        t[97] = QStringLiteral("quatre-vingt-dix sept");
        t[98] = QStringLiteral("quatre-vingt-dix huit");
        t[99] = QStringLiteral("quatre-vingt-dix neuf");
        t[101] = QStringLiteral("cent");
        for (int d = 2; d <= 9; ++d)
            t[100 + d] = t[d] + QStringLiteral(" cent");
        return t;
    }();
    return w;
}

// The words of a group of three digits. "cent" multiplied and "quatre-vingt" take an "s"
// only where nothing follows them but the nouns million and milliard: deux cents,
// quatre-vingts, trois cents millions; but deux cent mille, mille cent, cent vingt.
void ajouteGroupe(QStringList &texte, int groupe, bool accord)
{
    const int centaines = groupe / 100;
    const int reste = groupe % 100;
    QString cent = mots()[100 + centaines];
    QString dizaines = mots()[reste];
    if (accord && reste == 0 && centaines >= 2)
        cent += QLatin1Char('s');
    if (accord && reste == 80)
        dizaines += QLatin1Char('s');
    for (const QString &m : {cent, dizaines})
        if (!m.isEmpty())
            texte << m;
}

void ajouteGrandGroupe(QStringList &texte, int groupe, const QString &nom)
{
    if (groupe == 0)
        return;
    if (groupe == 1) {
        texte << QStringLiteral("un") << nom;
        return;
    }
    ajouteGroupe(texte, groupe, true);
    texte << nom + QLatin1Char('s');
}
} // namespace

QString montantEnLettres(std::int64_t montant)
{
    if (montant < 0 || montant >= 1'000'000'000'000)
        return {};
    if (montant == 0)
        return QStringLiteral("Zéro");
    const int milliards = int(montant / 1'000'000'000);
    const int millions = int(montant / 1'000'000 % 1000);
    const int milliers = int(montant / 1000 % 1000);
    const int unites = int(montant % 1000);

    QStringList texte;
    ajouteGrandGroupe(texte, milliards, QStringLiteral("milliard"));
    ajouteGrandGroupe(texte, millions, QStringLiteral("million"));
    if (milliers == 1) {
        texte << QStringLiteral("mille");
    } else if (milliers > 1) {
        ajouteGroupe(texte, milliers, false);
        texte << QStringLiteral("mille");
    }
    ajouteGroupe(texte, unites, true);
    if (milliers == 0 && unites == 0)
        texte << QStringLiteral("de"); // deux millions de (euros)

    QString t = texte.join(QLatin1Char(' '));
    t[0] = t[0].toUpper();
    return t.left(255);
}

} // namespace util
