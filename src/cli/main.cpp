#include "Commande.h"

#include "core/UDmFonction.h"
#include "BuildConfig.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {
void aideGenerale()
{
    QTextStream &o = sortie();
    o << "Usage : ordival-cli [--data-root DOSSIER] COMMANDE [options]\n\n"
      << "Compagnon en ligne de commande d'Ordival.\n\n"
      << "Options générales :\n"
      << "  --data-root DOSSIER  racine des données (DOSSIER contient Ordival/)\n"
      << "  --version            affiche la version\n"
      << "  --help               affiche cette aide\n\n"
      << "Commandes :\n";
    QList<Commande> commandes = Commande::toutes();
    std::sort(commandes.begin(), commandes.end(), [](const Commande &a, const Commande &b) { return a.nom < b.nom; });
    for (const Commande &c : commandes)
        o << "  " << c.nom.leftJustified(12) << ' ' << c.resume << '\n';
    o << "\n« ordival-cli COMMANDE --help » détaille une commande.\n";
}
} // namespace

int main(int argc, char *argv[])
{
    // Without TZ the C library checks /etc/localtime again at every local time conversion:
    // once per document date when thousands of dossiers are read.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Fonts and PDF writing need a GUI application; the command line never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Ordival"));
    QStringList args = app.arguments().mid(1);

    TDMFonction::Options options;
    // CheminProgramme: the folder of the executable, where template/ and Docs/ live.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString opt = args.takeFirst();
        if (opt == QLatin1String("--data-root")) {
            if (args.isEmpty())
                return echec(QStringLiteral("--data-root attend un dossier"), 2);
            options.racine = args.takeFirst();
        } else if (opt.startsWith(QLatin1String("--data-root="))) {
            options.racine = opt.mid(12);
        } else if (opt == QLatin1String("--version")) {
            sortie() << "ordival-cli " << ORDIVAL_VERSION_MAJOR << "." << ORDIVAL_VERSION_MINOR << Qt::endl;
            return 0;
        } else if (opt == QLatin1String("--help") || opt == QLatin1String("-h")) {
            aideGenerale();
            return 0;
        } else {
            return echec(QStringLiteral("option inconnue : %1").arg(opt), 2);
        }
    }
    if (args.isEmpty()) {
        aideGenerale();
        return 2;
    }
    const QString nom = args.takeFirst();
    for (const Commande &c : Commande::toutes()) {
        if (c.nom != nom)
            continue;
        if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
            sortie() << c.aide << Qt::endl;
            return 0;
        }
        TDMFonction fonction(options);
        for (const QString &avertissement : fonction.avertissementsDemarrage())
            erreurs() << "ordival-cli: " << avertissement << Qt::endl;
        const int code = c.execute(args);
        sortie().flush();
        return code;
    }
    return echec(QStringLiteral("commande inconnue : %1 (voir ordival-cli --help)").arg(nom), 2);
}
