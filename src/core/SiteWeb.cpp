/*
 * Builds the site's links from the configured constants: page() joins a path to the trimmed
 * address, and pageAide() turns a help number into such a path.
 */
#include "SiteWeb.h"

#include "BuildConfig.h"

namespace siteweb {

QString adresse()
{
    QString a = QStringLiteral(ORDIVAL_SITE_URL);
    // Trailing slashes go, as page() supplies the one before the path.
    while (a.endsWith(QLatin1Char('/')))
        a.chop(1);
    return a;
}

QString contact()
{
    return QStringLiteral(ORDIVAL_CONTACT_MAIL);
}

QString page(const QString &chemin)
{
    return adresse() + (chemin.startsWith(QLatin1Char('/')) ? chemin : QLatin1Char('/') + chemin);
}

QString mailContact()
{
    return QStringLiteral("mailto:") + contact();
}

QString pageAide(int numero)
{
    if (numero < 1000 || numero > 4999)
        return {};
    const QChar lettre = QLatin1Char(char('a' + numero / 1000 - 1));
    // Padding keeps three digits: 1005 gives a005.
    return page(QStringLiteral("/helpOnline/") + lettre + QString::number(numero % 1000).rightJustified(3, QLatin1Char('0'))
                + QLatin1Char('/'));
}

} // namespace siteweb
