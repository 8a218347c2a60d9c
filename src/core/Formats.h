#pragma once
#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The program's number, date and currency formats, held in one place. Set once at start-up
// from ForceEuro / ForceSuisse (French (France), French (Switzerland), or the system's);
// every formatting of the program reads them from here.
class Formats
{
public:
    enum class Choix { Systeme, France, Suisse };

    static const Formats &courant();
    // ForceEuro wins over ForceSuisse when both are set, as at start-up.
    static void definir(bool forceEuro, bool forceSuisse);
    static void definir(Choix choix);

    Choix choix() const { return m_choix; }
    const QLocale &locale() const { return m_locale; }
    QChar separateurDecimal() const { return m_decimal; }
    // Currency text without a final "." ("€", "CHF").
    const QString &monnaie() const { return m_monnaie; }
    // Short date pattern, always day/month/year with four-digit years ("dd/MM/yyyy").
    QString formatDate() const { return QStringLiteral("dd/MM/yyyy"); }
    // A moment as the lists show it: short date, one space, long time ("12/03/2025 09:00:00").
    QString texteDateHeure(const QDateTime &quand) const { return quand.toString(formatDate() + QStringLiteral(" HH:mm:ss")); }

    explicit Formats(Choix choix);

private:
    Choix m_choix;
    QLocale m_locale;
    QChar m_decimal;
    QString m_monnaie;
};
