#include "SiteWeb.h"

#include "BuildConfig.h"

namespace siteweb {

QString adresse()
{
    QString a = QStringLiteral(ORDIVAL_SITE_URL);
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

} // namespace siteweb
