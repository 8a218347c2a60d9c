#include "ReindexationDossiers.h"

#include "IndexDossiers.h"
#include "ResumeDossier.h"
#include "dossier/UDmGestion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ReindexationDossiers::ReindexationDossiers(IndexDossiers &index)
    : m_index(index)
{
}

void ReindexationDossiers::signale(const QString &texte, bool erreur) const
{
    if (message)
        message(texte, erreur);
}

std::optional<BilanReindexation> ReindexationDossiers::execute(QString *erreur)
{
    const QString dossiers = m_index.cheminDossiers();
    if (!QFileInfo(dossiers).isDir()) {
        if (erreur)
            *erreur = QStringLiteral("Le dossier %1 n'existe pas.").arg(QDir::toNativeSeparators(dossiers));
        return std::nullopt;
    }
    // The listing is taken once: the files renamed on the way are not met a second time.
    const QStringList fichiers = QDir(dossiers).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden, QDir::Name);
    const int total = int(fichiers.size());
    BilanReindexation bilan;
    TableSnapshot table = IndexDossiers::tableVide();
    for (int position = 0; position < total; ++position) {
        QString fichier = fichiers[position];
        if (!fichier.contains(QStringLiteral("###")))
            fichier = recupere(fichier, position, bilan);
        const auto parties = IndexDossiers::decoupe(fichier);
        const std::optional<ResumeDossier> resume = parties ? ResumeDossier::lis(dossiers + fichier) : std::nullopt;
        if (resume) {
            const QString creation = IndexDossiers::texteCreation(parties->second, QLatin1Char('/'), QLatin1Char(':'));
            table.lignes.prepend({parties->first, creation, creation, resume->etat, QString::number(resume->devis),
                                  QString::number(resume->factures), QString::number(resume->situations),
                                  IndexDossiers::libre(), resume->numeros});
        } else {
            bilan.ignores << fichier;
            // An unnamed file that could not be renamed was reported already.
            if (parties)
                signale(QStringLiteral("Le fichier ") + fichier + QStringLiteral(" semble corrompu, il ne sera pas pris en compte dans la reindexation"), true);
        }
        if (progression)
            progression(position + 1, total);
    }
    if (!m_index.remplace(table, erreur))
        return std::nullopt;
    bilan.dossiers = int(table.lignes.size());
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
    QFile f(dossiers + fichier);
    if (!f.rename(dossiers + nouveau)) {
        signale(QStringLiteral("Impossible de renommer le dossier %1 en %2 : %3").arg(fichier, nouveau, f.errorString()), true);
        return fichier;
    }
    bilan.recuperes.append({fichier, nouveau});
    return nouveau;
}
