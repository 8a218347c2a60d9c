#include "core/InstanceUnique.h"
#include "core/UDmFonction.h"
#include "shell/Demarrage.h"
#include "core/ui/MessagerieDialogues.h"
#include "shell/UMain.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

int main(int argc, char *argv[])
{
    // Without TZ the C library checks /etc/localtime again at every local time conversion:
    // once per document date when thousands of dossiers are read.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // 1. The application, titled "Ordival"; the main window owns the taskbar button.
    QApplication app(argc, argv);
    // Qt set the C library's locale from the environment: numbers the C library writes into
    // files (spreadsheets) must keep their decimal point under a French desktop.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Ordival"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ordival"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ordival.svg")));

    // One instance per user: a second start sends the first to the front and ends.
    InstanceUnique instance(TDMFonction::dossierSpecial(TDMFonction::DossierSpecial::DonneesApplication));
    if (instance.autreInstance())
        return 0;

    // Qt's own dialogs and buttons speak French.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QTranslator qtFrancais;
    if (qtFrancais.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtFrancais);

    MessagerieDialogues messagerie;
    Messagerie::installe(&messagerie);

    // 2. The functions module, with the installation step of a first start.
    TDMFonction::Options options;
    options.installation = true;
    TDMFonction fonction(options);

    // Started again by the updater: say so, drop the update archive and end.
    if (QApplication::arguments().mid(1) == QStringList{QStringLiteral("/updated")}) {
        Messagerie::courante().information(QStringLiteral("Mise à jour effectuée. \r\nVous disposez maintenant de la version : ")
                                           + fonction.VersionProgramme + QStringLiteral("\r\nLe programme doit être relancé"));
        QFile::remove(fonction.CheminDonnees + QStringLiteral("ArchORV.zip"));
        Messagerie::installe(nullptr);
        return 0;
    }

    // 3. to 7. The splash window, the main window, the pause, then the main window shows.
    Demarrage demarrage(fonction);
    TFormMainORV *principale = demarrage.fenetrePrincipale();
    QObject::connect(&instance, &InstanceUnique::activationDemandee, principale, &TFormMainORV::viensDevant);
    QObject::connect(&demarrage, &Demarrage::pret, principale, [&fonction] {
        if (!fonction.messageDemarrage().isEmpty())
            Messagerie::courante().erreur(fonction.messageDemarrage());
        if (!fonction.avertissementsDemarrage().isEmpty())
            Messagerie::courante().avertissement(fonction.avertissementsDemarrage().join(QStringLiteral("\n")));
    });

    // 8.
    const int code = app.exec();
    Messagerie::installe(nullptr);
    return code;
}
