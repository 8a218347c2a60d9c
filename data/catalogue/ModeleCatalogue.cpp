// Writes the starter catalogue of the data template ("TitrePrestation.dtx" and
// "Prestation.dtx") from its readable source, through the program's own import.
//   ordival-modele-catalogue SOURCE.csv DOSSIER
#include "catalogue/CataloguePrix.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fputs("usage: ordival-modele-catalogue SOURCE.csv DOSSIER\n", stderr);
        return 2;
    }
    QString erreur;
    const auto lignes = ImportCatalogue::lit(args[0], &erreur);
    if (!lignes) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
        return 1;
    }
    // Made anew at each build: the files hold the source's lines and nothing else.
    const QString dossier = QDir(args[1]).absolutePath() + QLatin1Char('/');
    QDir().mkpath(dossier);
    CataloguePrix catalogue(dossier);
    catalogue.importe(*lignes);
    if (!catalogue.sauve(&erreur)) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
        return 1;
    }
    return 0;
}
