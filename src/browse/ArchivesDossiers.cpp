#include "ArchivesDossiers.h"

#include "ContenuDossier.h"
#include "IndexDossiers.h"
#include "core/AtomicFile.h"
#include "core/Fichiers.h"
#include "core/UDmFonction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <memory>
#include <zip.h>

namespace {
struct FermeZip
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, FermeZip>;

QString messageZip(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString texte = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return texte;
}

Zip ouvre(const QString &chemin, int options, QString *erreur)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(chemin).constData(), options, &code);
    if (!z && erreur)
        *erreur = QStringLiteral("L'archive %1 ne peut pas être ouverte : %2").arg(QDir::toNativeSeparators(chemin), messageZip(code));
    return Zip(z);
}

// Entry names of old packages carry no code page mark: UTF-8 when they read as such,
// otherwise the Windows code page they were written in.
QString nomEntree(zip_t *z, zip_uint64_t i)
{
    const char *brut = zip_get_name(z, i, ZIP_FL_ENC_RAW);
    if (!brut)
        return {};
    const QByteArray octets(brut);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString nom = utf8.decode(octets);
    if (!utf8.hasError())
        return nom;
    QStringDecoder windows("windows-1252");
    return windows.isValid() ? QString(windows.decode(octets)) : QString::fromLatin1(octets);
}

// A package entry is only ever a plain file name of the archive folder.
bool nomSimple(const QString &nom)
{
    return !nom.isEmpty() && !nom.contains(QLatin1Char('/')) && !nom.contains(QLatin1Char('\\')) && nom != QLatin1String("..")
        && nom != QLatin1String(".") && !nom.contains(QLatin1Char(':'));
}

bool estDossier(const QString &nom)
{
    return nom.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive);
}
} // namespace

ArchivesDossiers::ArchivesDossiers()
    : ArchivesDossiers(TDMFonction::instance().CheminArchives, TDMFonction::instance().CheminDossiers)
{
}

ArchivesDossiers::ArchivesDossiers(const QString &cheminArchives, const QString &cheminDossiers)
    : m_archives(QDir::fromNativeSeparators(cheminArchives))
    , m_dossiers(QDir::fromNativeSeparators(cheminDossiers))
{
    if (!m_archives.endsWith(QLatin1Char('/')))
        m_archives += QLatin1Char('/');
    if (!m_dossiers.endsWith(QLatin1Char('/')))
        m_dossiers += QLatin1Char('/');
}

std::optional<DossierArchive> ArchivesDossiers::depuisNom(const QString &nom, QChar source)
{
    const qsizetype diese = nom.lastIndexOf(QStringLiteral("###"));
    if (diese < 0)
        return std::nullopt;
    DossierArchive d;
    d.client = nom.left(diese);
    d.date = IndexDossiers::texteCreation(nom.mid(diese + 3, 23), QLatin1Char('-'), QLatin1Char('-'));
    d.source = source;
    d.entree = nom;
    return d;
}

QList<DossierArchive> ArchivesDossiers::liste(QString *erreur) const
{
    QList<DossierArchive> liste;
    const QString paquet = m_archives + nomPaquet();
    if (QFileInfo::exists(paquet)) {
        if (Zip z = ouvre(paquet, ZIP_RDONLY, erreur)) {
            const zip_int64_t n = zip_get_num_entries(z.get(), 0);
            for (zip_int64_t i = 0; i < n; ++i) {
                const QString nom = nomEntree(z.get(), zip_uint64_t(i));
                if (!estDossier(nom))
                    continue;
                if (const auto d = depuisNom(nom, QLatin1Char('Z')))
                    liste.prepend(*d);
            }
        }
    }
    const QStringList fichiers = QDir(m_archives).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &nom : fichiers) {
        if (const auto d = depuisNom(nom, QLatin1Char('N')))
            liste.prepend(*d);
    }
    return liste;
}

TableSnapshot ArchivesDossiers::table(const QList<DossierArchive> &liste)
{
    TableSnapshot t;
    t.entetes = {QStringLiteral("Nom"), QStringLiteral("Date"), QString()};
    t.largeurs = {200, 150, 0};
    for (const DossierArchive &d : liste)
        t.lignes.append({d.client, d.date, QString(d.source)});
    return t;
}

bool ArchivesDossiers::desarchive(const DossierArchive &dossier, IndexDossiers &index, QString *erreur) const
{
    // The file takes the name the new index row leads to, whatever its archived name was.
    const QString cible = m_dossiers + IndexDossiers::nomFichier(dossier.client, dossier.date);
    if (dossier.source == QLatin1Char('Z')) {
        if (!extrait(dossier, cible, erreur))
            return false;
    } else {
        const QString source = m_archives + dossier.entree;
        if (!nomSimple(dossier.entree) || !fichiers::copie(source, cible)) {
            if (erreur)
                *erreur = QStringLiteral("Le dossier archivé %1 n'a pas pu être copié dans le dossier des dossiers : il reste dans les archives.")
                              .arg(dossier.entree);
            return false;
        }
        QFile::remove(source);
    }
    // Only a dossier whose file is back gets its row, so no row ever points at nothing.
    return index.ajouteDesarchive(IndexDossiers::decoupe(QFileInfo(cible).fileName())->first, dossier.date, erreur);
}

bool ArchivesDossiers::extrait(const DossierArchive &dossier, const QString &cible, QString *erreur) const
{
    const QString paquet = m_archives + nomPaquet();
    const auto echec = [&](const QString &raison) {
        if (erreur)
            *erreur = QStringLiteral("Le dossier %1 n'a pas pu être extrait de %2 : %3").arg(dossier.entree, nomPaquet(), raison);
        return false;
    };
    if (!nomSimple(dossier.entree))
        return echec(QStringLiteral("son nom sortirait du dossier des dossiers."));
    Zip z = ouvre(paquet, 0, erreur);
    if (!z)
        return false;
    QList<zip_uint64_t> entrees;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        if (nomEntree(z.get(), zip_uint64_t(i)) == dossier.entree)
            entrees.append(zip_uint64_t(i));
    }
    if (entrees.isEmpty())
        return echec(QStringLiteral("il n'est plus dans l'archive."));
    zip_stat_t st;
    zip_file_t *f = zip_stat_index(z.get(), entrees.first(), 0, &st) == 0 ? zip_fopen_index(z.get(), entrees.first(), 0) : nullptr;
    if (!f)
        return echec(QString::fromLocal8Bit(zip_strerror(z.get())));
    QByteArray octets;
    octets.resize(qsizetype(st.size));
    const zip_int64_t lus = zip_fread(f, octets.data(), st.size);
    const QString raisonLecture = QString::fromLocal8Bit(zip_file_strerror(f));
    zip_fclose(f);
    if (lus < 0 || zip_uint64_t(lus) != st.size)
        return echec(raisonLecture);
    QString raison;
    if (!writeFileAtomically(cible, octets, &raison))
        return echec(raison);
    for (const zip_uint64_t i : std::as_const(entrees))
        zip_delete(z.get(), i);
    if (zip_close(z.get()) != 0) {
        const QString texte = QString::fromLocal8Bit(zip_strerror(z.get()));
        if (erreur)
            *erreur = QStringLiteral("Le dossier %1 a été extrait mais n'a pas pu être retiré de %2 : %3").arg(dossier.entree, nomPaquet(), texte);
        return true;
    }
    (void)z.release();
    return true;
}

std::optional<TableSnapshot> ArchivesDossiers::detail(const DossierArchive &dossier, QString *erreur) const
{
    if (dossier.source == QLatin1Char('Z')) {
        if (erreur)
            *erreur = QStringLiteral("Ancien format d'archive. Le détail n'est pas disponible");
        return std::nullopt;
    }
    if (!nomSimple(dossier.entree)) {
        if (erreur)
            *erreur = QStringLiteral("Le dossier archivé %1 est introuvable.").arg(dossier.entree);
        return std::nullopt;
    }
    return contenudossier::lis(m_archives + dossier.entree, erreur);
}
