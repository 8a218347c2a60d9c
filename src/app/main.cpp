#include "core/InstanceUnique.h"
#include "core/UDmFonction.h"
#include "core/ui/MessagerieDialogues.h"
#include "core/ui/UMain.h"
#include "core/ui/USplash.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // 1. The application, titled "Ordival"; the main window owns the taskbar button.
    QApplication app(argc, argv);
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

    // 3. The splash window, painted at once.
    QPointer<TFormSplash> splash = new TFormSplash(fonction.VersionProgramme);
    splash->show();
    splash->repaint();
    app.processEvents();

    // 5. The main window.
    TFormMainORV main;
    QObject::connect(&instance, &InstanceUnique::activationDemandee, &main, &TFormMainORV::viensDevant);

    // 6. and 7. After 2000 ms the splash window goes (unless the user already closed it)
    // and the main window shows.
    QTimer::singleShot(2000, &main, [&] {
        if (splash)
            splash->close();
        main.show();
        if (!fonction.messageDemarrage().isEmpty())
            Messagerie::courante().erreur(fonction.messageDemarrage());
    });

    // 8.
    const int code = app.exec();
    Messagerie::installe(nullptr);
    return code;
}
