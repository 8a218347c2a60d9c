#include "TableDocuments.h"

#include "LignesDossier.h"

#include "core/RacineDonnees.h"

#include "core/AtomicFile.h"
#include "core/Parallele.h"
#include "core/TableSnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace {

using Col = TableDocuments::Colonne;
using Ligne = TableDocuments::Ligne;

// A file read within this many nanoseconds of its last change is read again at the next
// update: a second save within the same tick of a coarse clock (two seconds on FAT) would
// leave its times as they were. A little more, for the clock of a share that runs ahead.
constexpr qint64 margeRecente = 5'000'000'000;

// The empreinte a row was read with; nullopt when its file is to be read again.
std::optional<Empreinte> empreinteLue(const Ligne &l)
{
    Empreinte e;
    const auto lis = [](QUtf8StringView v, qint64 &n) {
        return !v.isEmpty() && std::from_chars(v.data(), v.data() + v.size(), n).ptr == v.data() + v.size();
    };
    if (!lis(l[Col::FichierModifie], e.modifie) || !lis(l[Col::FichierTaille], e.taille) || !lis(l[Col::FichierChange], e.change)
        || !lis(l[Col::FichierNoeud], e.noeud))
        return std::nullopt;
    return e;
}

QString messageCorrompu(const QString &nom)
{
    return QStringLiteral("Le fichier ") + nom + QStringLiteral(" semble corrompu, il ne sera pas pris en compte dans les recherches");
}

// What the old table knew of one file: its rows, and the empreinte they were read with (none:
// to be read again).
struct Connu
{
    qsizetype debut = 0;
    qsizetype nombre = 0;
    std::optional<Empreinte> empreinte;
    bool liste = false;  // still in the folder
};

// One dossier file of the folder.
struct FichierDossier
{
    std::string_view nom;  // as the table writes it: UTF-8
    const char *brut;      // as the folder holds it
    Empreinte empreinte;
    bool statue = true;            // the empreinte was taken by the listing
    bool lien = false;             // a symbolic link: read only when it stays in the data folder
    const Connu *connu = nullptr;  // its rows of the old table, when they can be kept
};

// The dossier files of a folder in name order, and the bytes of their names.
struct ListeDossiers
{
    std::vector<FichierDossier> fichiers;
    std::string noms;
};

// The listing with one stat per file: "*.xml" files holding "###" and not "SANSNOM". QFileInfo
// would turn every time into local time first, which costs more than the rest of the listing.
// The names are read on a thread of their own while `pendant` runs on this one (the table is
// read meanwhile); then both threads share the stats, which are most of the listing. Without
// `pendant`, everything is done here. Without `stats` (no old table to compare with: every
// file is read), only links and entries of unknown type are looked at; the others are
// stated when they are read.
ListeDossiers listeDossiers(const QString &dossiers, const std::function<void()> &pendant = {}, bool stats = true)
{
    struct Entree
    {
        size_t brut, nom, taille;
        Empreinte empreinte;
        bool lien;
        bool regulier;
        bool garde = false;   // a regular file
        bool statue = false;  // its stat taken
    };
    std::vector<Entree> entrees;
    ListeDossiers liste;
    // Room for the names of a large folder from the start: no copy as the listing grows, and
    // the views stay valid when the listing is moved.
    liste.noms.reserve(1 << 20);
    entrees.reserve(1 << 14);
    const int dossier = open(QFile::encodeName(dossiers).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::atomic<size_t> suivant{0};
    std::atomic<bool> nomsLus{false};
    const auto lisNoms = [&] {
        DIR *d = dossier >= 0 ? fdopendir(dup(dossier)) : nullptr;
        while (const dirent *e = d ? readdir(d) : nullptr) {
            // The name is checked on its bytes: decoding every name to check it costs more.
            const std::string_view nom(e->d_name);
            if (nom.size() < 4 || nom.find("###") == std::string_view::npos || nom.find("SANSNOM") != std::string_view::npos
                || strncasecmp(nom.data() + nom.size() - 4, ".xml", 4) != 0)
                continue;
            Entree entree{liste.noms.size(), liste.noms.size(), nom.size(), {}, e->d_type == DT_LNK || e->d_type == DT_UNKNOWN, e->d_type == DT_REG};
            liste.noms.append(nom).push_back('\0');
            // A name that is not UTF-8 is written as the program shows it.
            if (!QUtf8StringView(nom).isValidUtf8()) {
                const QByteArray utf8 = QFile::decodeName(QByteArray(nom.data(), qsizetype(nom.size()))).toUtf8();
                entree.nom = liste.noms.size();
                entree.taille = size_t(utf8.size());
                liste.noms.append(utf8.constData(), size_t(utf8.size()));
            }
            entrees.push_back(entree);
        }
        if (d)
            closedir(d);
    };
    const auto statue = [&] {
        for (size_t i; (i = suivant.fetch_add(1)) < entrees.size();) {
            Entree &e = entrees[i];
            if (!stats && e.regulier) {
                e.garde = true;
                continue;
            }
            struct stat st;
            e.garde = e.statue = fstatat(dossier, liste.noms.data() + e.brut, &st, 0) == 0 && S_ISREG(st.st_mode);
            if (e.garde)
                e.empreinte = Empreinte::de(st);
        }
    };
    if (pendant) {
        std::thread aide([&] {
            lisNoms();
            nomsLus.store(true, std::memory_order_release);
            statue();
        });
        pendant();
        if (nomsLus.load(std::memory_order_acquire))
            statue();
        aide.join();
    } else {
        lisNoms();
        statue();
    }
    if (dossier >= 0)
        close(dossier);
    liste.fichiers.reserve(entrees.size());
    for (const Entree &e : entrees)
        if (e.garde)
            liste.fichiers.push_back({std::string_view(liste.noms).substr(e.nom, e.taille), liste.noms.data() + e.brut, e.empreinte, e.statue, e.lien});
    // Byte order of UTF-8 names is code point order.
    std::sort(liste.fichiers.begin(), liste.fichiers.end(), [](const FichierDossier &a, const FichierDossier &b) { return a.nom < b.nom; });
    return liste;
}

// Reads a file of the folder; its empreinte is taken from the open file when the listing did
// not take it (statue false).
bool litFichier(int dossier, const char *nom, Empreinte &empreinte, bool statue, QByteArray &octets)
{
    const int fd = openat(dossier, nom, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool lu = statue || (fstat(fd, &st) == 0 && S_ISREG(st.st_mode));
    if (lu && !statue)
        empreinte = Empreinte::de(st);
    lu = lu && litDescripteur(fd, empreinte.taille, octets) == 0;
    ::close(fd);
    return lu;
}

} // namespace

bool TableDocuments::Ligne::operator==(const Ligne &autre) const
{
    for (int c = 0; c < NombreColonnes; ++c)
        if ((*this)[c] != autre[c])
            return false;
    return true;
}

namespace {

// What was read of one file.
struct Lu
{
    TableDocuments lignes;
    bool complet = false;
    QString refus;  // why a link was not followed
};

// maintenant: nanoseconds since 1970.
Lu lisFichierDossier(int dossier, const QString &dossiers, const FichierDossier &f, qint64 maintenant)
{
    Lu lu;
    if (f.lien) {
        lu.refus = racinedonnees::refusLecture(QDir(dossiers).filePath(QFile::decodeName(f.brut)));
        if (!lu.refus.isEmpty())
            return lu;
    }
    QByteArray contenu;
    Empreinte empreinte = f.empreinte;
    if (litFichier(dossier, f.brut, empreinte, f.statue, contenu)) {
        const bool recent = maintenant - std::max(empreinte.modifie, empreinte.change) < margeRecente;
        lu.complet = lignesDuDossier(std::move(contenu), f.nom, empreinte, recent, lu.lignes);
    }
    return lu;
}

// The files read in their order, on a few threads when there are many.
std::vector<Lu> lisDossiers(const QString &dossiers, const std::vector<const FichierDossier *> &aLire, qint64 maintenant,
                            const TableDocuments::Avancement &avancement)
{
    const int total = int(aLire.size());
    std::vector<Lu> lus(aLire.size());
    const int dossier = open(QFile::encodeName(dossiers).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    parallele::enOrdre(
        total, [&](int i) { lus[size_t(i)] = lisFichierDossier(dossier, dossiers, *aLire[size_t(i)], maintenant); },
        [&](int i) {
            if (avancement)
                avancement(i + 1, total);
        });
    if (dossier >= 0)
        close(dossier);
    return lus;
}

// The buffers of the old table that hold the rows kept: those of the dossiers read again
// would otherwise pile up, update after update, in a table kept open.
QList<QByteArray> octetsGardes(const QList<QByteArray> &octets, const TableDocuments::Lignes &anciennes, const std::vector<FichierDossier> &fichiers)
{
    std::vector<std::pair<quintptr, qsizetype>> debuts;
    for (qsizetype i = 0; i < octets.size(); ++i)
        debuts.emplace_back(quintptr(octets[i].constData()), i);
    std::sort(debuts.begin(), debuts.end());
    std::vector<bool> garde(size_t(octets.size()), false);
    for (const FichierDossier &f : fichiers) {
        if (!f.connu)
            continue;
        const quintptr cellule = quintptr(anciennes[size_t(f.connu->debut)][Col::Fichier].data());
        const auto it = std::upper_bound(debuts.begin(), debuts.end(), std::make_pair(cellule, octets.size()));
        if (it != debuts.begin())
            garde[size_t(std::prev(it)->second)] = true;
    }
    QList<QByteArray> gardes;
    for (qsizetype i = 0; i < octets.size(); ++i)
        if (garde[size_t(i)])
            gardes.append(octets[i]);
    return gardes;
}

// The same cells, a row of the same file.
bool memeFichier(const Ligne &a, const Ligne &b)
{
    return a[Col::Fichier] == b[Col::Fichier];
}

} // namespace

QStringList TableDocuments::entetes()
{
    return {QStringLiteral("Etat"), QStringLiteral("Fichier"), QStringLiteral("Civilite"), QStringLiteral("Client"),
            QStringLiteral("Position"), QStringLiteral("Titre"), QStringLiteral("Numero"), QStringLiteral("Date"),
            QStringLiteral("Type"), QStringLiteral("TotalHT"), QStringLiteral("TauxTVA"), QStringLiteral("MontantTVA"),
            QStringLiteral("TotalTTC"), QStringLiteral("Retenu"), QStringLiteral("FichierModifie"),
            QStringLiteral("FichierTaille"), QStringLiteral("FichierChange"), QStringLiteral("FichierNoeud")};
}

bool TableDocuments::operator==(const TableDocuments &autre) const
{
    return d->lignes == autre.d->lignes;
}

double TableDocuments::nombre(QUtf8StringView cellule)
{
    if (cellule.size() >= 64)
        return cellule.toString().toDouble();
    // The table writes most numbers as a few digits and a point ("-1234.5"): read as a whole
    // number divided by a power of ten, both exact below 2^53 and 10^22, so that the one
    // division rounds as from_chars does.
    static constexpr double puissances[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char *p = cellule.data();
    const char *const fin = p + cellule.size();
    const bool negatif = p < fin && *p == '-';
    p += negatif;
    quint64 entier = 0;
    int chiffres = 0, decimales = -1;
    for (; p < fin && chiffres < 16; ++p) {
        if (*p >= '0' && *p <= '9') {
            entier = entier * 10 + quint64(*p - '0');
            ++chiffres;
            decimales += decimales >= 0;
        } else if (*p == '.' && decimales < 0) {
            decimales = 0;
        } else {
            break;
        }
    }
    if (p == fin && chiffres > 0 && entier <= (quint64(1) << 53) && decimales < 23) {
        const double v = double(entier) / puissances[std::max(decimales, 0)];
        return negatif ? -v : v;
    }
    double v = 0;
    const auto r = std::from_chars(cellule.data(), cellule.data() + cellule.size(), v);
    return r.ec == std::errc() ? v : 0;
}

// The update of a table from the listing of its folder.
class MiseAJourTable
{
public:
    static TableDocuments actualise(TableDocuments ancienne, ListeDossiers liste, const QString &dossiers,
                                    TableDocuments::Rapport &rapport, const TableDocuments::Avancement &avancement, qint64 maintenant);
};

TableDocuments TableDocuments::actualise(TableDocuments ancienne, const QString &dossiers, Rapport &rapport,
                                         const Avancement &avancement, qint64 maintenant)
{
    ListeDossiers liste = listeDossiers(dossiers, {}, ancienne.size() > 0);
    return MiseAJourTable::actualise(std::move(ancienne), std::move(liste), dossiers, rapport, avancement, maintenant);
}

TableDocuments MiseAJourTable::actualise(TableDocuments ancienne, ListeDossiers liste, const QString &dossiers,
                                         TableDocuments::Rapport &rapport, const TableDocuments::Avancement &avancement, qint64 maintenant)
{
    std::vector<FichierDossier> &fichiers = liste.fichiers;
    rapport = {};
    if (maintenant < 0)
        maintenant = QDateTime::currentMSecsSinceEpoch();

    // The rows of each file of the old table, which follow one another, and the empreinte
    // they were read with (none: read again).
    std::unordered_map<std::string_view, Connu> connus;
    connus.reserve(size_t(ancienne.size() / 2));
    const TableDocuments::Lignes &anciennes = ancienne.d->lignes;
    for (size_t i = 0; i < anciennes.size();) {
        const size_t debut = i;
        while (++i < anciennes.size() && memeFichier(anciennes[i], anciennes[debut])) {}
        const auto [c, nouveau] = connus.try_emplace(enOctets(anciennes[debut][Col::Fichier]));
        c->second.debut = qsizetype(debut);
        c->second.nombre = qsizetype(i - debut);
        // A file met twice in the table: read again rather than guessed.
        c->second.empreinte = nouveau ? empreinteLue(anciennes[debut]) : std::nullopt;
    }

    std::vector<const FichierDossier *> aLire;
    // Nothing to read and every old row in its place: the old table is the new one.
    qsizetype enPlace = 0;
    for (FichierDossier &f : fichiers) {
        const auto it = connus.find(f.nom);
        if (it != connus.end()) {
            it->second.liste = true;
            if (f.statue && it->second.empreinte == f.empreinte) {
                f.connu = &it->second;
                enPlace = enPlace == it->second.debut ? enPlace + it->second.nombre : -1;
                continue;
            }
        }
        aLire.push_back(&f);
    }
    rapport.fichiers = int(fichiers.size());
    for (const auto &[nom, connu] : connus)
        rapport.retires += !connu.liste;
    if (aLire.empty() && enPlace == ancienne.size()) {
        rapport.reutilises = rapport.fichiers;
        return ancienne;
    }

    // The files to read are read first, on several threads when there are many: each file is
    // read on its own, and the reading is nearly all of a fresh table.
    std::vector<Lu> lus = lisDossiers(dossiers, aLire, maintenant * 1'000'000, avancement);

    // The new table equals the old one when each of its rows is the old row of the same
    // place: then nothing is written back.
    TableDocuments table;
    table.d->octets = octetsGardes(ancienne.d->octets, anciennes, fichiers);
    size_t lignes = 0;
    for (const FichierDossier &f : std::as_const(fichiers))
        lignes += f.connu ? size_t(f.connu->nombre) : 0;
    for (const Lu &l : lus)
        lignes += size_t(l.lignes.size());
    table.d->lignes.reserve(lignes);
    bool identique = true;
    auto lu = lus.begin();
    for (const FichierDossier &f : std::as_const(fichiers)) {
        if (f.connu) {
            ++rapport.reutilises;
            identique = identique && f.connu->debut == table.size();
            table.d->lignes.insert(table.d->lignes.end(), anciennes.begin() + f.connu->debut,
                                  anciennes.begin() + f.connu->debut + f.connu->nombre);
            continue;
        }
        ++rapport.relus;
        if (!lu->complet)
            rapport.erreurs.append(lu->refus.isEmpty() ? messageCorrompu(QString::fromUtf8(f.nom.data(), qsizetype(f.nom.size())))
                                                       : lu->refus);
        for (const Ligne &l : lu->lignes.d->lignes) {
            const qsizetype i = table.size();
            identique = identique && size_t(i) < anciennes.size() && anciennes[size_t(i)] == l;
            table.d->lignes.push_back(l);
        }
        table.d->octets.append(lu->lignes.d->octets);
        ++lu;
    }
    rapport.modifie = !identique || table.d->lignes.size() != anciennes.size();
    return table;
}

TableDocuments TableDocuments::actualiseFichier(const QString &dossiers, Rapport &rapport, const Avancement &avancement,
                                                QString *erreurEcriture, qint64 maintenant)
{
    std::future<QString> ecriture;
    TableDocuments table = actualiseFichier(dossiers, rapport, avancement, ecriture, maintenant);
    const QString erreur = ecriture.get();
    if (erreurEcriture)
        *erreurEcriture = erreur;
    return table;
}

TableDocuments TableDocuments::actualiseFichier(const QString &dossiers, Rapport &rapport, const Avancement &avancement,
                                                std::future<QString> &ecriture, qint64 maintenant)
{
    const QString chemin = QDir(dossiers).filePath(nomFichier());
    // Missing, damaged or of other columns: rebuilt from the dossiers, which are the truth.
    // A table that is a link out of the data folder is not read: it is rebuilt in place.
    // The folder is listed while the table is read.
    QString refus;
    std::optional<TableDocuments> ancienne;
    // Without a table file every dossier is read, and stated as it is read.
    const bool tableExiste = QFileInfo::exists(chemin);
    ListeDossiers liste = listeDossiers(dossiers, [&] {
        refus = racinedonnees::refusLecture(chemin);
        if (refus.isEmpty())
            ancienne = lisTable(dossiers);
    }, tableExiste);
    const bool relue = ancienne.has_value();
    TableDocuments table = MiseAJourTable::actualise(std::move(ancienne).value_or(TableDocuments()), std::move(liste), dossiers, rapport,
                                                     avancement, maintenant);
    if (!refus.isEmpty())
        rapport.erreurs.prepend(refus);
    if (rapport.modifie || !relue) {
        ecriture = std::async(std::launch::async, [chemin, copie = table]() {
            QString erreur;
            // A cache, checked when read: no wait for the disk.
            writeFileAtomically(chemin, copie.serialise(), &erreur, Durabilite::Cache);
            return erreur;
        });
    } else {
        std::promise<QString> rien;
        ecriture = rien.get_future();
        rien.set_value(QString());
    }
    return table;
}

std::optional<TableDocuments> TableDocuments::lisTable(const QString &dossiers)
{
    const QString chemin = QDir(dossiers).filePath(nomFichier());
    QByteArray octets;
    {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        octets = grandespages::tampon(f.size());
        if (f.read(octets.data(), octets.size()) != octets.size())
            return std::nullopt;
    }
    TableDocuments t;
    size_t lignes = 0;
    for (const char *p = octets.cbegin(); (p = static_cast<const char *>(std::memchr(p, '\n', size_t(octets.cend() - p)))); ++p)
        ++lignes;
    t.d->lignes.reserve(lignes);
    TableSnapshot forme;
    const bool lu = TableSnapshot::parcourt(octets, chemin, forme, [&t, &octets](TableSnapshot::Cellules cellules) {
        if (cellules.size() != size_t(NombreColonnes))
            return;
        Ligne l(octets.constData());
        for (int c = 0; c < NombreColonnes; ++c)
            l.fixe(c, cellules[size_t(c)]);
        // The dossier's cells come from the row above when left empty.
        if (cellules[Fichier].isEmpty() && !t.d->lignes.empty())
            for (int c : colonnesDuDossier)
                l.m_cellules[size_t(c)] = t.d->lignes.back().m_cellules[size_t(c)];
        t.d->lignes.push_back(l);
    });
    if (!lu || forme.entetes != entetes())
        return std::nullopt;
    t.d->octets.append(octets);
    return t;
}

QByteArray TableDocuments::serialise() const
{
    EcritureTable e(entetes(), QList<int>(NombreColonnes, 64), size() * 160);
    std::array<QUtf8StringView, NombreColonnes> cellules;
    for (size_t i = 0; i < d->lignes.size(); ++i) {
        const bool premiere = i == 0 || !memeFichier(d->lignes[i], d->lignes[i - 1]);
        for (int c = 0; c < NombreColonnes; ++c)
            cellules[size_t(c)] = d->lignes[i][c];
        if (!premiere)
            for (int c : colonnesDuDossier)
                cellules[size_t(c)] = {};
        e.ajouteLigne(cellules);
    }
    return e.termine();
}

