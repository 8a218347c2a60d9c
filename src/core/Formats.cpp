/*
 * Holds the one set of formats the program shares. Both definir() overloads replace it and
 * courant() reads it.
 */
#include "Formats.h"

#include <optional>

namespace {
std::optional<Formats> &instance()
{
    // Reading before any definir() gives France; definir() also passes here and then replaces that
    // value.
    static std::optional<Formats> courant;
    if (!courant)
        courant.emplace(Formats::Choix::France);
    return courant;
}
} // namespace

Formats::Formats(Choix choix)
    : m_choix(choix)
{
    switch (choix) {
    case Choix::France:
        m_locale = QLocale(QLocale::French, QLocale::France);
        m_decimal = QLatin1Char(',');
        m_monnaie = QStringLiteral("€");
        break;
    case Choix::Suisse:
        m_locale = QLocale(QLocale::French, QLocale::Switzerland);
        m_decimal = QLatin1Char('.');
        m_monnaie = QStringLiteral("CHF");
        break;
    case Choix::Systeme:
        m_locale = QLocale::system();
        // Only one character fits m_decimal, and at(0) needs a text that is not empty.
        m_decimal = m_locale.decimalPoint().isEmpty() ? QLatin1Char('.') : m_locale.decimalPoint().at(0);
        m_monnaie = m_locale.currencySymbol();
        break;
    }
    // A system symbol such as "kr." becomes "kr".
    if (m_monnaie.endsWith(QLatin1Char('.')))
        m_monnaie.chop(1);
}

const Formats &Formats::courant()
{
    return *instance();
}

void Formats::definir(Choix choix)
{
    instance().emplace(choix);
}

void Formats::definir(bool forceEuro, bool forceSuisse)
{
    definir(forceEuro ? Choix::France : forceSuisse ? Choix::Suisse : Choix::Systeme);
}
