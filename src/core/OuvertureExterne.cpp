// Hand-overs to the rest of the desktop: browser, associated programs, calculator.
#include "Utilitaires.h"

#include "Messagerie.h"

#include <QDesktopServices>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>

namespace util {

bool ouvreDocument(const QString &chemin)
{
    // fromLocalFile takes the path literally: a "#" or "%" in a file name stays part of the name
    // instead of being read as URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

bool ouvreAdresseWeb(const QString &adresse)
{
    return QDesktopServices::openUrl(QUrl(adresse));
}

// Looks for one interface that is up, running, not loopback and has an address. No request is
// sent, so a local network without Internet access also answers true.
bool connecte()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto f = i.flags();
        if ((f & QNetworkInterface::IsUp) && (f & QNetworkInterface::IsRunning) && !(f & QNetworkInterface::IsLoopBack)
            && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

void pageWebSiConnecte(const QString &adresse)
{
    // Only the connection test leads to the message; a browser that fails to open is not reported
    // here.
    if (connecte()) {
        ouvreAdresseWeb(adresse);
        return;
    }
    Messagerie::courante().bip();
    Messagerie::courante().information(
        QStringLiteral("appel impossible, vous n'êtes pas connecté à Internet ou l'antivirus bloque l'accès"));
}

// Builds the address without opening it. For "12 rue A&B", "75001" and "Paris", the q value is
// 12%20rue%20A%26B%20,+%2075001+Paris: the typed "&" becomes %26 and does not start a new key, and
// a typed "+" would become %2B.
QUrl adresseCarte(const QString &adresse, const QString &codePostal, const QString &ville)
{
    // The query of the search page is address + " ,+ " + postcode + "+" + town, where "+"
    // stands for a space; each typed text is encoded so that none can add keys of its own.
    const auto code = [](const QString &t) { return QString::fromLatin1(QUrl::toPercentEncoding(t)); };
    QUrl url(QStringLiteral("https://www.google.fr/maps"));
    // The pieces are already encoded, hence StrictMode, which takes the query as it stands without
    // trying to correct it.
    url.setQuery(QStringLiteral("f=q&hl=fr&q=") + code(adresse) + QStringLiteral("%20,+%20") + code(codePostal)
                     + QLatin1Char('+') + code(ville),
                 QUrl::StrictMode);
    return url;
}

void rechercheCarte(const QString &adresse, const QString &codePostal, const QString &ville)
{
    QDesktopServices::openUrl(adresseCarte(adresse, codePostal, ville));
}

// The order of the names is the order of preference: the first one found in the executable search
// path wins, and an empty string means none is installed.
QString programmeCalculatrice()
{
    for (const char *nom : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString chemin = QStandardPaths::findExecutable(QLatin1String(nom));
        if (!chemin.isEmpty())
            return chemin;
    }
    return {};
}

bool lanceCalculatrice()
{
    const QString programme = programmeCalculatrice();
    // Started detached, the calculator outlives this program. No program found and a failed start
    // end in the same beep and message.
    if (!programme.isEmpty() && QProcess::startDetached(programme, {}))
        return true;
    Messagerie::courante().bip();
    Messagerie::courante().erreur(QStringLiteral("Erreur lors de l'appel de la calculatrice !!!"));
    return false;
}

} // namespace util
