#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class IndexDossiers;

// What a rebuild of the dossier index did.
struct BilanReindexation
{
    int dossiers = 0;                          // rows of the new index
    QStringList ignores;                       // files left out (unreadable)
    QList<QPair<QString, QString>> recuperes;  // unnamed files: old name, new name
};

// Rebuilds the dossier index from the dossier files of its folder: every "*.xml" file gives
// one row (client and creation time from its name, state, counts and numbers from its
// content), all free. A file without "###" in its name (an unnamed dossier left by a crash)
// is first renamed "RECUP_" + its position + "###" + now. A file that cannot be read is left
// out with a message. The old index stays in place until the new one is complete.
class ReindexationDossiers
{
public:
    explicit ReindexationDossiers(IndexDossiers &index);

    // Called after each file: files handled, files in all.
    std::function<void(int fait, int total)> progression;
    // The messages the reindexing window shows, in order; erreur tells an error from a notice.
    std::function<void(const QString &texte, bool erreur)> message;

    // nullopt with the reason when the folder is missing or the index cannot be written.
    std::optional<BilanReindexation> execute(QString *erreur = nullptr);

private:
    QString recupere(const QString &fichier, int position, BilanReindexation &bilan);
    void signale(const QString &texte, bool erreur) const;

    IndexDossiers &m_index;
};
