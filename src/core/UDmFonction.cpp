/*
 * Builds the working folders and settings of the run in one constructor, then offers methods over
 * them. The steps there depend on each other: the settings folder leads to Settings.ini, the
 * loaded settings decide between local and network data root, and the data folders hang from that
 * root. The constructor publishes the object through courante as its last step, which is what
 * instance() returns. Key and placement access goes through Settings.ini at each call, while
 * reglages holds the record loaded at start and is written back only by sauveReglages().
 */
#include "UDmFonction.h"

#include "BuildConfig.h"
#include "Fichiers.h"
#include "Formats.h"
#include "IniFile.h"
#include "Messagerie.h"
#include "SiteWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QStandardPaths>

namespace {
// Not owned: the constructor sets it and the destructor clears it.
TDMFonction *courante = nullptr;

QString avecSeparateur(QString chemin)
{
    chemin = QDir::fromNativeSeparators(chemin);
    if (!chemin.endsWith(QLatin1Char('/')))
        chemin += QLatin1Char('/');
    return chemin;
}
} // namespace

// 30/12/1899 is day 0, so 01/01/1900 gives 2 and 01/01/2000 gives 36526. An invalid date also
// gives 0, because daysTo() returns 0 for it.
int numeroJour(const QDate &date)
{
    return int(QDate(1899, 12, 30).daysTo(date));
}

QDate dateDuNumero(int jour)
{
    return QDate(1899, 12, 30).addDays(jour);
}

TDMFonction::TDMFonction()
    : TDMFonction(Options{})
{
}

TDMFonction::TDMFonction(const Options &options)
{
    // 1. flags and frame offsets are set by their initialisers.
    // 2. The program folder.
    CheminProgramme = avecSeparateur(!options.cheminProgramme.isEmpty() ? options.cheminProgramme
                                     : QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                    : QDir::currentPath());
    // 3. The workstation.
    IdentifiantPoste = identifiantPoste();
    // 4. Per-user folders.
    CheminSettings = dossierSpecial(DossierSpecial::DonneesApplication) + QStringLiteral("/Ordival/");
    // dossierSpecial() returns no final separator, so the added text has to start with one.
    CheminExports = dossierSpecial(DossierSpecial::Documents) + QStringLiteral("/Exports/");
    QDir().mkpath(CheminSettings);
    QDir().mkpath(CheminExports);
    // 5. Settings; the installation marks a first run by a negative rate.
    m_premierDemarrage = !QFileInfo::exists(cheminSettingsIni());
    // The existence test comes before chargeReglages(), which saves Settings.ini itself. The
    // marker must be on disk before that call too, since the load reads the file afresh.
    if (m_premierDemarrage && options.installation) {
        IniFile ini(cheminSettingsIni());
        ini.setInt(QStringLiteral("DiversORV"), QStringLiteral("Tva"), -2000);
        ini.save();
    }
    // Needed before determineRacine(), which reads Mode and CheminReseau from the record.
    chargeReglages();
    Formats::definir(reglages.ForceEuro, reglages.ForceSuisse);
    // 6. The data root.
    determineRacine(options.racine);
    // 7. and 8. The data folders.
    CheminBackup = CheminRacine + QStringLiteral("Ordival/Backup");
    CheminImages = CheminRacine + QStringLiteral("Ordival/Images/");
    CheminDocs = CheminProgramme + QStringLiteral("Docs/");
    CheminDonnees = CheminRacine + QStringLiteral("Ordival/");
    CheminDossiers = CheminDonnees + QStringLiteral("Dossiers/");
    CheminDatas = CheminDonnees + QStringLiteral("Datas/");
    CheminCatalogue = CheminDonnees + QStringLiteral("Catalogue/");
    CheminArchives = CheminDonnees + QStringLiteral("Archives/");
    // Must run before the mkpath() calls below: they create folders inside CheminDonnees, and
    // installeDonnees() copies nothing once that folder exists. In network mode the shared data is
    // left alone.
    if (options.installation && !m_modeReseau)
        installeDonnees();
    QDir().mkpath(CheminBackup);
    QDir().mkpath(CheminImages);
    // 9. Version.
    VersionProgramme = QStringLiteral("%1.%2").arg(ORDIVAL_VERSION_MAJOR).arg(ORDIVAL_VERSION_MINOR);
    // 10.
    remplitColonnesResultat();
    // Last, so that existe() does not report this object before its folders and settings are
    // ready.
    courante = this;
}

TDMFonction::~TDMFonction()
{
    // Destroying an older instance leaves a newer one in place.
    if (courante == this)
        courante = nullptr;
}

TDMFonction &TDMFonction::instance()
{
    // Q_ASSERT checks nothing in a release build, so code that may run without an instance has to
    // ask existe() first.
    Q_ASSERT(courante);
    return *courante;
}

bool TDMFonction::existe()
{
    return courante != nullptr;
}

QString TDMFonction::dossierSpecial(DossierSpecial genre)
{
    QString chemin;
    switch (genre) {
    case DossierSpecial::DonneesApplication:
        chemin = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        break;
    case DossierSpecial::Documents:
    case DossierSpecial::DocumentsPublics:
        chemin = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    }
    chemin = QDir::fromNativeSeparators(chemin);
    // Trailing separators go because callers add their own; the size test keeps a bare "/" whole.
    while (chemin.size() > 1 && chemin.endsWith(QLatin1Char('/')))
        chemin.chop(1);
    return chemin;
}

// Takes the first interface, in the order the system lists them, that is up, is not loopback and
// has a usable hardware address.
QString TDMFonction::identifiantPoste()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto f = i.flags();
        if (!(f & QNetworkInterface::IsUp) || (f & QNetworkInterface::IsLoopBack))
            continue;
        const QString mac = i.hardwareAddress();
        // Six pairs of hex digits and five colons make 17 characters; other lengths, the empty
        // address included, are passed over.
        if (mac.size() != 17 || mac == QStringLiteral("00:00:00:00:00:00"))
            continue;
        return mac.toUpper().replace(QLatin1Char(':'), QLatin1Char('-'));
    }
    return QStringLiteral("NotFound");
}

void TDMFonction::determineRacine(const QString &racineForcee)
{
    // A forced root returns before the mode is looked at, so modeReseau() stays false with it.
    if (!racineForcee.isEmpty()) {
        CheminRacine = avecSeparateur(QFileInfo(racineForcee).absoluteFilePath());
        return;
    }
    const QString local = dossierSpecial(DossierSpecial::DocumentsPublics) + QLatin1Char('/');
    // The local root is set first and stays in force unless the network folder passes every test
    // below.
    CheminRacine = local;
    if (reglages.Mode != 1)
        return;
    // The network path is taken exactly as stored: it must end with a separator.
    const QString reseau = QDir::fromNativeSeparators(reglages.CheminReseau);
    const bool complet = !reseau.isEmpty() && reseau.endsWith(QLatin1Char('/'))
        && QFileInfo(reseau + QStringLiteral("Ordival/Datas")).isDir()
        && QFileInfo(reseau + QStringLiteral("Ordival/Catalogue")).isDir()
        && QFileInfo(reseau + QStringLiteral("Ordival/Dossiers")).isDir();
    // Only CheminRacine and the flag change here. On failure the stored Mode is kept, so the next
    // start tries the network again; the text waits in m_messageDemarrage because this runs inside
    // the constructor.
    if (complet) {
        CheminRacine = reseau;
        m_modeReseau = true;
    } else {
        m_messageDemarrage = QStringLiteral("Réseau non détecté. Mode local activé par défaut !!!");
    }
}

void TDMFonction::installeDonnees()
{
    // Even an empty data folder stops the copy, so the template never mixes with data already
    // there.
    if (QFileInfo::exists(CheminDonnees))
        return;
    const QString modele = CheminProgramme + QStringLiteral("template");
    if (QFileInfo(modele).isDir())
        fichiers::copieDossier(modele, CheminDonnees);
}

void TDMFonction::chargeReglages()
{
    IniFile ini(cheminSettingsIni());
    reglages.charge(ini, numeroJour(QDate::currentDate()));
    // Saves the same IniFile that charge() was given, so any entry set in it during the load
    // reaches the disk.
    ini.save();
}

void TDMFonction::sauveReglages()
{
    IniFile ini(cheminSettingsIni());
    reglages.sauve(ini);
    ini.save();
}

QString TDMFonction::litReglage(const QString &section, const QString &cle, const QString &defaut) const
{
    // Reads the file and not reglages: a change made in the record is not seen here before
    // sauveReglages().
    return IniFile(cheminSettingsIni()).value(section, cle, defaut);
}

void TDMFonction::ecritReglage(const QString &section, const QString &cle, const QString &valeur) const
{
    // The file is reread first so that the other keys are written back with their present values.
    // The record in reglages is not updated, so a setting held in both places keeps its old value
    // in memory.
    IniFile ini(cheminSettingsIni());
    ini.setValue(section, cle, valeur);
    ini.save();
}

void TDMFonction::remplitColonnesResultat()
{
    // The long title doubles as the key of fixePositionResultat(), which compares it exactly,
    // spaces included. The row count must match the size of ColonnesResultat and the loop below.
    static const struct { const char16_t *l; const char16_t *c; int w; } table[11] = {
        {u"Civilité", u"Civ.", 60},
        {u"Nom du client", u"Client", 150},
        {u"Type de document", u"Type doc.", 70},
        {u"Date", u"Date", 70},
        {u"Numero du document", u"N°", 80},
        {u"Titre  du document", u"Titre", 200},
        {u"Montant HT", u"HT", 80},
        {u"Taux TVA", u"Tx TVA", 80},
        {u"Montant de TVA", u"Mnt TVA", 80},
        {u"Montant TTC", u"Mnt TTC", 80},
        {u"Position du dossier", u"Posi. Dossier", 120},
    };
    for (int i = 0; i < 11; ++i)
        ColonnesResultat[i] = {QString::fromUtf16(table[i].l), QString::fromUtf16(table[i].c), table[i].w, 0};
}

void TDMFonction::effacePositionsResultat()
{
    for (ColonneResultat &c : ColonnesResultat)
        c.position = 0;
}

QStringList TDMFonction::titresResultat() const
{
    QStringList t;
    for (const ColonneResultat &c : ColonnesResultat)
        t << c.titreLong;
    return t;
}

// A title that matches no column is ignored.
void TDMFonction::fixePositionResultat(const QString &titreLong, int position)
{
    for (ColonneResultat &c : ColonnesResultat) {
        if (c.titreLong == titreLong) {
            c.position = position;
            return;
        }
    }
}

QStringList TDMFonction::copiesSecurite() const
{
    return fichiers::avecExtension(CheminBackup, QStringLiteral(".zzz"));
}

bool TDMFonction::confirme(const QString &question) const
{
    // Confirm set means that the user is not asked, and the answer is yes.
    if (reglages.Confirm)
        return true;
    return Messagerie::courante().confirmationOuiNon(question, QStringLiteral("Demande de confirmation"));
}

QString TDMFonction::texteQuantite(const QString &unite, double quantite) const
{
    return util::texteQuantite(unite, quantite, UnitesQuantite);
}

void TDMFonction::aideEnLigne(aide::Sujet sujet) const
{
    aideEnLigne(sujet, util::connecte());
}

void TDMFonction::aideEnLigne(int numero, bool connecte) const
{
    // The shipped page wins even when connected; the connection only matters once it is missing.
    const QString page = CheminDocs + aide::nomPage(numero);
    if (QFileInfo::exists(page)) {
        util::ouvreDocument(page);
        return;
    }
    if (!connecte || siteweb::adresse().isEmpty()) {
        const QString locale = CheminDocs + QStringLiteral("DocORV.pdf");
        if (QFileInfo::exists(locale))
            util::ouvreDocument(locale);
        else
            Messagerie::courante().avertissement(QStringLiteral("Pas de connexion Internet et documentation locale non trouvée"));
        return;
    }
    const QString enLigne = siteweb::pageAide(numero);
    // When connected, a number without an online page opens nothing and shows no message.
    if (!enLigne.isEmpty())
        util::ouvreAdresseWeb(enLigne);
}

placement::Memorise TDMFonction::litPlacement(const QString &prefixe) const
{
    return placement::lit(IniFile(cheminSettingsIni()), prefixe);
}

void TDMFonction::sauvePlacement(const QString &prefixe, const placement::EtatFenetre &etat, bool avecTaille) const
{
    IniFile ini(cheminSettingsIni());
    placement::ecrit(ini, prefixe, etat, avecTaille);
    ini.save();
}
