/*
 * Puts a settings file back to built-in defaults and downloads a file over an existing one. The
 * defaults sit in two tables, one for window placements and one for general values, which
 * ecritParametrageDefaut walks before a single save. telecharge waits for the whole answer in
 * memory and replaces the target only once that answer is accepted. Both return false on failure
 * and describe it through the optional error string.
 */
#include "Depannage.h"

#include "core/IniFile.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

namespace depannage {

namespace {

// One row gives up to five keys, made from the window name and a suffix: "TheWinSelection" gives
// TheWinSelectionState = 0, then Left = 498, Top = 220, Width = 569 and Height = 411.
struct Placement
{
    const char *fenetre;
    int gauche, haut, largeur, hauteur; // 0: the key is not written
};

// The placements the windows get back; the others keep theirs.
constexpr Placement placements[] = {
    {"TheWinSelection", 498, 220, 569, 411}, {"Form_Generateur", 237, 169, 821, 600}, {"FormTexteMessage", 295, 152, 0, 0},
    {"FormCatalogue", 380, 188, 465, 411},   {"FormAutoFormation", 383, 101, 500, 600}, {"FormBalance", 199, 297, 931, 600},
    {"FormPreviewDossier", 227, 138, 841, 600}, {"FormFichierClient", 3, 23, 0, 0},    {"FormMainORV", 210, 91, 986, 600},
    {"FormSelectiondossier", 414, 219, 767, 320}, {"FormMail", 312, 153, 680, 600},   {"TheWinMaterio", 279, 117, 740, 554},
    {"FormResultatStat", 327, 301, 600, 400}, {"FormRecherche", 351, 267, 0, 0},       {"FormImport", 303, 285, 689, 509},
};

struct Valeur
{
    const char *cle;
    const char *valeur; // UTF-8
};

// Adding a row is enough to have it written. The values hold accented letters, so they are
// converted with fromUtf8, while the keys go through QLatin1String and must stay plain ASCII.
constexpr Valeur generaux[] = {
    {"Confirm", "0"},
    {"ForceSuisse", "0"},
    {"NumTheme", "4"},
    {"Devis", "0"},
    {"NomTheme", "Luna"},
    {"Facture", "0"},
    {"VoirReport", "1"},
    {"Situation", "0"},
    {"ToujoursVoirTVA_TTC", "1"},
    {"SizeTxtCondition", "7"},
    {"RappelEntete", "0"},
    {"OffsetPied", "0"},
    {"ForceEuro", "0"},
    {"TypeSaisie", "0"},
    {"Numerotation", "1"},
    {"ArrondiComptable", "1"},
    {"HauteurLigne", "24"},
    {"EtreEnCopie", "1"},
    {"LigneDevis1", "Signature précédée de : Lu et approuvé. Bon pour accord"},
    {"MotSousTotal", "Sous-Total"},
    {"LigneDevis2", "Le : __/__/____"},
    {"LargeurLibelle", "450"},
    {"AlerteBackup", "1"},
    {"CouleurGrille", "0"},
    {"Libelle", "Libellé"},
    {"CouleurMontant", "0"},
    {"RetGar", "Ret. Gar."},
    {"PoliceGrille", "Times New Roman"},
    {"CptProrata", "Cpt. Prorata"},
    {"PoliceMontant", "Times New Roman"},
};

} // namespace

// Keys outside the two tables and the three grid settings are not set here. The result is that of
// the final save.
bool ecritParametrageDefaut(const QString &cheminIni, QString *erreur)
{
    IniFile ini(cheminIni);
    const QString positions = QStringLiteral("WindowPositions");
    for (const Placement &p : placements) {
        const QString f = QLatin1String(p.fenetre);
        ini.setInt(positions, f + QStringLiteral("State"), 0);
        ini.setInt(positions, f + QStringLiteral("Left"), p.gauche);
        ini.setInt(positions, f + QStringLiteral("Top"), p.haut);
        // FormTexteMessage has 0 for both sizes, so only its State, Left and Top are set. Left and
        // Top have no such test: a 0 there would be written as a position.
        if (p.largeur > 0)
            ini.setInt(positions, f + QStringLiteral("Width"), p.largeur);
        if (p.hauteur > 0)
            ini.setInt(positions, f + QStringLiteral("Height"), p.hauteur);
    }
    const QString grille = QStringLiteral("Grille");
    ini.setInt(grille, QStringLiteral("Color1"), 16777215);
    ini.setInt(grille, QStringLiteral("Color2"), 15203838);
    ini.setInt(grille, QStringLiteral("GrilleInterligne"), 1);
    for (const Valeur &v : generaux)
        ini.setValue(QStringLiteral("GeneralSettingsORV"), QLatin1String(v.cle), QString::fromUtf8(v.valeur));
    return ini.save(erreur);
}

// Blocks the caller but not the program: the local event loop keeps handling events, user input
// included, until the reply finishes. The caller must therefore cope with being re-entered
// meanwhile.
bool telecharge(const QUrl &adresse, const QString &chemin, QString *erreur, int delaiMs)
{
    QNetworkAccessManager reseau;
    QNetworkRequest demande(adresse);
    // This limits the time without any data moving, not the whole download: a slow transfer that
    // keeps progressing may last longer than delaiMs. On expiry the request is aborted, which also
    // emits finished and so ends the wait.
    demande.setTransferTimeout(delaiMs);
    // Redirections are followed, except from https to http.
    demande.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reponse = reseau.get(demande);
    QEventLoop attente;
    QObject::connect(reponse, &QNetworkReply::finished, &attente, &QEventLoop::quit);
    attente.exec();
    // Deletion is only scheduled, so the reply can still be read below.
    reponse->deleteLater();
    // Gives 0 when the reply carries no HTTP status, as with a file: address; the test below
    // accepts that as well as 200. Another status, such as 206 for partial content, is refused.
    const int statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray contenu = reponse->readAll();
    // An empty answer is no file: the one in place stays.
    if (reponse->error() != QNetworkReply::NoError || (statut != 0 && statut != 200) || contenu.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("%1 n'a pas pu être téléchargé : %2")
                          .arg(adresse.toDisplayString(), contenu.isEmpty() && reponse->error() == QNetworkReply::NoError
                                                              ? QStringLiteral("le site a répondu sans contenu")
                                                              : reponse->errorString());
        return false;
    }
    // QSaveFile writes to a temporary file and renames it over the target in commit. If opening,
    // writing or committing fails, the previous file keeps its content.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) < 0 || !fichier.commit()) {
        if (erreur)
            *erreur = QStringLiteral("%1 ne peut pas être écrit : %2").arg(QDir::toNativeSeparators(chemin), fichier.errorString());
        return false;
    }
    return true;
}

} // namespace depannage
