#include "ReindexationDossiers.h"

#include "IndexDossiers.h"
#include "LignesDossier.h"
#include "ResumeDossier.h"
#include "core/AtomicFile.h"
#include "core/ErreursSysteme.h"
#include "core/Fichiers.h"
#include "core/Parallele.h"
#include "dossier/UDmGestion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

ReindexationDossiers::ReindexationDossiers(IndexDossiers &index)
    : m_index(index)
{
}

void ReindexationDossiers::signale(const QString &texte, bool erreur) const
{
    if (message)
        message(texte, erreur);
}

namespace {
QStringList fichiersDossiers(const QString &dossiers)
{
    return fichiers::avecExtension(dossiers, QStringLiteral(".xml"));
}

// The locks of the index as it stands, by file name, for the files of a listing. Free rows
// are left out: the rows of the new index start free.
QHash<QString, QString> verrous(const QString &dossiers, const QSet<QString> &fichiers)
{
    QHash<QString, QString> parFichier;
    IndexDossiers index(dossiers, QString());
    if (!index.charge())
        return parFichier;
    for (int i = 0; i < index.nombreLignes(); ++i) {
        const QString verrou = index.cellule(i, IndexDossiers::ColVerrou);
        if (verrou.isEmpty() || verrou == IndexDossiers::libre())
            continue;
        const QString fichier = index.fichierParmi(i, fichiers);
        if (!fichier.isEmpty())
            parFichier.insert(fichier, verrou);
    }
    return parFichier;
}

// What the reading of one dossier file gave.
struct Lecture
{
    std::optional<QStringList> ligne; // its index row; nullopt when it could not be read
    Empreinte empreinte;              // of the file as it was read
};

// Reads a named dossier file of the folder open as `dossier` (dossiers: its path). Called on
// several threads at once.
Lecture lis(int dossier, const QString &dossiers, const QString &fichier)
{
    Lecture l;
    const auto parties = IndexDossiers::decoupe(fichier);
    if (!parties)
        return l;
    const QByteArray nom = QFile::encodeName(fichier);
    QByteArray octets;
    struct stat st;
    bool lu = false;
    if (const int fd = openat(dossier, nom.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); fd >= 0) {
        lu = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && litDescripteur(fd, st.st_size, octets) == 0;
        close(fd);
    } else if (errno == ELOOP) {
        // A link is read by its path, which refuses one that leads out of the data folder.
        lu = fstatat(dossier, nom.constData(), &st, 0) == 0 && readWholeFile(dossiers + fichier, octets);
    }
    if (!lu)
        return l;
    l.empreinte = Empreinte::de(st);
    const std::optional<ResumeDossier> resume = ResumeDossier::depuisOctets(std::move(octets));
    if (!resume)
        return l;
    const QString creation = IndexDossiers::texteCreation(parties->second, QLatin1Char('/'), QLatin1Char(':'));
    l.ligne = QStringList{parties->first, creation, creation, resume->etat, QString::number(resume->devis),
                          QString::number(resume->factures), QString::number(resume->situations), IndexDossiers::libre(), resume->numeros};
    return l;
}

// Whether a file of the folder is no longer the one that was read.
bool change(int dossier, const QString &fichier, const Empreinte &lue)
{
    struct stat st;
    return fstatat(dossier, QFile::encodeName(fichier).constData(), &st, 0) != 0 || Empreinte::de(st) != lue;
}

bool sansNom(const QString &fichier)
{
    return !fichier.contains(QStringLiteral("###"));
}
} // namespace

std::optional<BilanReindexation> ReindexationDossiers::execute(QString *erreur)
{
    const QString dossiers = m_index.cheminDossiers();
    if (!QFileInfo(dossiers).isDir()) {
        if (erreur)
            *erreur = QStringLiteral("Le dossier %1 n'existe pas.").arg(QDir::toNativeSeparators(dossiers));
        return std::nullopt;
    }
    const int dossier = open(QFile::encodeName(dossiers).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0) {
        if (erreur)
            *erreur = QStringLiteral("Impossible de lire le dossier %1 : %2.").arg(QDir::toNativeSeparators(dossiers), erreurs::systeme(errno));
        return std::nullopt;
    }
    const auto ferme = qScopeGuard([dossier] { close(dossier); });
    // The listing is taken once: the files renamed on the way are not met a second time.
    const QStringList fichiers = fichiersDossiers(dossiers);
    // The locks as they stand before the rebuild: any other found at the end was taken meanwhile.
    const QHash<QString, QString> verrousAvant = verrous(dossiers, QSet<QString>(fichiers.begin(), fichiers.end()));
    const int total = int(fichiers.size());
    BilanReindexation bilan;
    TableSnapshot table = IndexDossiers::tableVide();
    // The file of each row and what it was when read, in the order of the rows.
    QList<QPair<QString, Empreinte>> fichiersDesLignes;
    QSet<QString> vus;
    std::vector<Lecture> lectures(static_cast<size_t>(total));
    // The files are read on several threads; the rows, the messages and the progress follow
    // here in the order of the files. An unnamed file is renamed before it is read, in turn.
    parallele::enOrdre(
        total,
        [&](int position) {
            if (!sansNom(fichiers[position]))
                lectures[size_t(position)] = lis(dossier, dossiers, fichiers[position]);
        },
        [&](int position) {
            QString fichier = fichiers[position];
            Lecture &lecture = lectures[size_t(position)];
            if (sansNom(fichier)) {
                fichier = recupere(fichier, position, bilan);
                lecture = lis(dossier, dossiers, fichier);
            }
            vus.insert(fichier);
            if (lecture.ligne) {
                table.lignes.prepend(std::move(*lecture.ligne));
                fichiersDesLignes.prepend({fichier, lecture.empreinte});
            } else {
                bilan.ignores << fichier;
                // An unnamed file that could not be renamed was reported already.
                if (!sansNom(fichier))
                    signale(QStringLiteral("Le fichier ") + fichier + QStringLiteral(" semble corrompu, il ne sera pas pris en compte dans la reindexation"), true);
            }
            lecture = {};
            if (progression)
                progression(position + 1, total);
        });
    // Other workstations may have added, unarchived, renamed or removed dossiers while the
    // files were read: under the index's lock, the folder as it is now decides.
    const auto complete = [&](TableSnapshot &t) {
        const QStringList maintenant = fichiersDossiers(dossiers);
        const QSet<QString> presents(maintenant.begin(), maintenant.end());
        const QHash<QString, QString> verrousApres = verrous(dossiers, presents);
        for (qsizetype i = t.lignes.size() - 1; i >= 0; --i) {
            const auto &[fichier, empreinte] = fichiersDesLignes[i];
            if (!presents.contains(fichier)) {
                t.lignes.removeAt(i);
                continue;
            }
            // Saved meanwhile: read again.
            if (change(dossier, fichier, empreinte))
                t.lignes[i] = lis(dossier, dossiers, fichier).ligne.value_or(t.lignes[i]);
            const QString verrou = verrousApres.value(fichier);
            if (!verrou.isEmpty() && verrou != verrousAvant.value(fichier))
                t.lignes[i][IndexDossiers::ColVerrou] = verrou;
        }
        for (const QString &fichier : maintenant) {
            if (vus.contains(fichier) || sansNom(fichier))
                continue;
            if (std::optional<QStringList> ligne = lis(dossier, dossiers, fichier).ligne)
                t.lignes.prepend(std::move(*ligne));
        }
    };
    if (!m_index.remplace(table, erreur, complete))
        return std::nullopt;
    bilan.dossiers = m_index.nombreLignes();
    return bilan;
}

// The new name of an unnamed dossier file, renamed on disk; the old name when that fails.
QString ReindexationDossiers::recupere(const QString &fichier, int position, BilanReindexation &bilan)
{
    const QString dossiers = m_index.cheminDossiers();
    const QString nom = IndexDossiers::nomRecupere(position);
    signale(QStringLiteral("Un dossier sans nom a été recupéré. Il sera renommé :") + nom, false);
    // Each recovered name is unique by its position; the stamp only moves on past a second
    // whose name is taken already, so nothing has to wait between two recoveries.
    QDateTime moment = m_index.horloge();
    QString nouveau;
    do {
        nouveau = IndexDossiers::nomFichier(nom, TDMGestion::estampille(moment));
        moment = moment.addSecs(1);
    } while (QFileInfo::exists(dossiers + nouveau));
    QString cause;
    if (!fichiers::renomme(dossiers + fichier, dossiers + nouveau, &cause)) {
        signale(QStringLiteral("Impossible de renommer le dossier %1 en %2 : %3.").arg(fichier, nouveau, cause), true);
        return fichier;
    }
    bilan.recuperes.append({fichier, nouveau});
    return nouveau;
}
