#include "Commande.h"

#include "core/GrandesPages.h"
#include "core/UDmFonction.h"
#include "BuildConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <clocale>
#include <memory>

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
// A GUI application, unless the command named draws nothing.
std::unique_ptr<QCoreApplication> application(int &argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--data-root") {
            ++i;
            continue;
        }
        if (a.startsWith("-"))
            continue;
        for (const Commande &c : Commande::toutes())
            if (c.nom == QLatin1String(a) && c.sansInterface)
                return std::make_unique<QCoreApplication>(argc, argv);
        break;
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}
} // namespace

int main(int argc, char *argv[])
{
    // Without TZ the C library checks /etc/localtime again at every local time conversion:
    // once per document date when thousands of dossiers are read.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Searches and lists of tens of thousands of rows are made of small allocations, whose
    // page faults cost more than the work itself.
    grandespages::tasSurGrandesPages();
    // Fonts and PDF writing need a GUI application; the command line never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app = application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ordival"));
    // Qt set the C library's locale from the environment: numbers the C library writes into
    // files (spreadsheets) must keep their decimal point under a French desktop.
    std::setlocale(LC_NUMERIC, "C");
    QStringList args = QCoreApplication::arguments().mid(1);

    TDMFonction::Options options;
    // Nothing is created at start: only "init" makes the data folder.
    options.lectureSeule = true;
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
        if (!c.sansDonnees && !QFileInfo(fonction.CheminDonnees).isDir())
            return echec(QStringLiteral("le dossier de données %1 n'existe pas : Ordival n'a pas encore été installé ici. "
                                        "Créez-le avec « ordival-cli init » (ou en démarrant Ordival une première fois).")
                             .arg(QDir::toNativeSeparators(fonction.CheminDonnees)));
        for (const QString &avertissement : fonction.avertissementsDemarrage())
            erreurs() << "ordival-cli: " << avertissement << Qt::endl;
        const int code = c.execute(args);
        sortie().flush();
        return code;
    }
    return echec(QStringLiteral("commande inconnue : %1 (voir ordival-cli --help)").arg(nom), 2);
}
