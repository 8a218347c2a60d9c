#include "ReindexationDossiers.h"

#include "IndexDossiers.h"
#include "ResumeDossier.h"
#include "core/Fichiers.h"
#include "dossier/UDmGestion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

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
    return QDir(dossiers).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The lock column of the index as it stands, by file name.
QHash<QString, QString> verrous(const QString &dossiers)
{
    QHash<QString, QString> parFichier;
    IndexDossiers index(dossiers, QString());
    if (!index.charge())
        return parFichier;
    for (int i = 0; i < index.nombreLignes(); ++i) {
        const QString fichier = index.fichierExistant(i);
        if (!fichier.isEmpty())
            parFichier.insert(fichier, index.cellule(i, IndexDossiers::ColVerrou));
    }
    return parFichier;
}

// The index row of a named dossier file, or nullopt when it cannot be read.
std::optional<QStringList> ligneDe(const QString &dossiers, const QString &fichier)
{
    const auto parties = IndexDossiers::decoupe(fichier);
    const std::optional<ResumeDossier> resume = parties ? ResumeDossier::lis(dossiers + fichier) : std::nullopt;
    if (!resume)
        return std::nullopt;
    const QString creation = IndexDossiers::texteCreation(parties->second, QLatin1Char('/'), QLatin1Char(':'));
    return QStringList{parties->first, creation, creation, resume->etat, QString::number(resume->devis),
                       QString::number(resume->factures), QString::number(resume->situations), IndexDossiers::libre(), resume->numeros};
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
    // The locks as they stand before the rebuild: any other found at the end was taken meanwhile.
    const QHash<QString, QString> verrousAvant = verrous(dossiers);
    // The listing is taken once: the files renamed on the way are not met a second time.
    const QStringList fichiers = fichiersDossiers(dossiers);
    const int total = int(fichiers.size());
    BilanReindexation bilan;
    TableSnapshot table = IndexDossiers::tableVide();
    // The file of each row, in the order of the rows.
    QStringList fichiersDesLignes;
    QHash<QString, QDateTime> vus; // file, time of its last change when it was read
    for (int position = 0; position < total; ++position) {
        QString fichier = fichiers[position];
        if (!fichier.contains(QStringLiteral("###")))
            fichier = recupere(fichier, position, bilan);
        vus.insert(fichier, QFileInfo(dossiers + fichier).lastModified());
        if (const std::optional<QStringList> ligne = ligneDe(dossiers, fichier)) {
            table.lignes.prepend(*ligne);
            fichiersDesLignes.prepend(fichier);
        } else {
            bilan.ignores << fichier;
            // An unnamed file that could not be renamed was reported already.
            if (IndexDossiers::decoupe(fichier))
                signale(QStringLiteral("Le fichier ") + fichier + QStringLiteral(" semble corrompu, il ne sera pas pris en compte dans la reindexation"), true);
        }
        if (progression)
            progression(position + 1, total);
    }
    // Other workstations may have added, unarchived, renamed or removed dossiers while the
    // files were read: under the index's lock, the folder as it is now decides.
    const auto complete = [&](TableSnapshot &t) {
        const QStringList maintenant = fichiersDossiers(dossiers);
        const QSet<QString> presents(maintenant.begin(), maintenant.end());
        const QHash<QString, QString> verrousApres = verrous(dossiers);
        for (qsizetype i = t.lignes.size() - 1; i >= 0; --i) {
            const QString &fichier = fichiersDesLignes[i];
            if (!presents.contains(fichier)) {
                t.lignes.removeAt(i);
                continue;
            }
            // Saved meanwhile: read again.
            if (QFileInfo(dossiers + fichier).lastModified() != vus.value(fichier))
                t.lignes[i] = ligneDe(dossiers, fichier).value_or(t.lignes[i]);
            const QString verrou = verrousApres.value(fichier);
            if (!verrou.isEmpty() && verrou != verrousAvant.value(fichier))
                t.lignes[i][IndexDossiers::ColVerrou] = verrou;
        }
        for (const QString &fichier : maintenant) {
            if (vus.contains(fichier) || !fichier.contains(QStringLiteral("###")))
                continue;
            if (const std::optional<QStringList> ligne = ligneDe(dossiers, fichier))
                t.lignes.prepend(*ligne);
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
