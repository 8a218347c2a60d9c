#include "TableDocuments.h"

#include "core/Montants.h"
#include "core/RacineDonnees.h"
#include "core/UDmFonction.h"
#include "dossier/UnitDossierXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <charconv>
#include <cstring>

namespace {

// The shortest text that reads back as the same number: "1234.5", "45397.4375", "1e-05".
QString texteNombre(double v)
{
    char tampon[32];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
    return QString::fromLatin1(tampon, r.ptr - tampon);
}

QString serieDate(const QDateTime &d)
{
    return texteNombre(numeroJour(d.date()) + d.time().msecsSinceStartOfDay() / 86400000.0);
}

// The date of a document as a day serial. The program's own form "dd/mm/yyyy[ hh:mm:ss]" is
// read straight from its text, without a local date-time (thousands of them per search);
// any other form goes through the binding, which also reports a date that does not read.
QString serieDate(const NoeudDocument &document)
{
    const char *t = document.noeud().child("Date").text().get();
    const auto chiffres = [t](int debut, int n) {
        int v = 0;
        for (int i = debut; i < debut + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const std::size_t n = std::strlen(t);
    if ((n == 10 || n == 19) && t[2] == '/' && t[5] == '/' && (n == 10 || (t[10] == ' ' && t[13] == ':' && t[16] == ':'))) {
        const QDate jour(chiffres(6, 4), chiffres(3, 2), chiffres(0, 2));
        const int h = n == 19 ? chiffres(11, 2) : 0, m = n == 19 ? chiffres(14, 2) : 0, s = n == 19 ? chiffres(17, 2) : 0;
        if (jour.isValid() && h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60)
            return texteNombre(numeroJour(jour) + (h * 3600 + m * 60 + s) / 86400.0);
    }
    return serieDate(document.Date());
}

QString messageCorrompu(const QString &nom)
{
    return QStringLiteral("Le fichier ") + nom + QStringLiteral(" semble corrompu, il ne sera pas pris en compte dans les recherches");
}

// What the old table knew of one file: its rows, and the time and size they were read at.
struct Connu
{
    QList<int> lignes;
    qint64 modifie = -1;  // -1: read with a fault, to be read again
    qint64 taille = -1;
    bool liste = false;   // still in the folder
};

// One dossier file of the folder.
struct Liste
{
    QString nom;
    qint64 modifie = 0;
    qint64 taille = 0;
    Connu *connu = nullptr;  // its rows can be kept
};

// The dossier files of the folder in name order, with one stat per file. QFileInfo would
// turn every time into local time first, which costs more than the rest of the listing.
QList<Liste> listeDossiers(const QString &dossiers)
{
    struct Brut
    {
        std::string nom;
        qint64 modifie;
        qint64 taille;
    };
    std::vector<Brut> bruts;
    DIR *d = opendir(QFile::encodeName(dossiers).constData());
    if (!d)
        return {};
    while (const dirent *e = readdir(d)) {
        // The name is checked on its bytes first: most files of the folder are dossiers, and
        // decoding every name to check it costs more than the check.
        const std::string_view nom(e->d_name);
        if (nom.size() < 4 || nom.find("###") == std::string_view::npos || nom.find("SANSNOM") != std::string_view::npos
            || strncasecmp(nom.data() + nom.size() - 4, ".xml", 4) != 0)
            continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        bruts.push_back({std::string(nom), qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, qint64(st.st_size)});
    }
    closedir(d);
    // Byte order of UTF-8 names is code point order.
    std::sort(bruts.begin(), bruts.end(), [](const Brut &a, const Brut &b) { return a.nom < b.nom; });
    QList<Liste> fichiers;
    fichiers.reserve(qsizetype(bruts.size()));
    for (const Brut &b : bruts)
        fichiers.append({QFile::decodeName(QByteArray::fromStdString(b.nom)), b.modifie, b.taille});
    return fichiers;
}

// Cells of the dossier, written once per dossier in the file.
constexpr int colonnesDuDossier[] = {TableDocuments::Fichier, TableDocuments::Civilite, TableDocuments::Client,
                                     TableDocuments::Position, TableDocuments::FichierModifie, TableDocuments::FichierTaille};

TableSnapshot plie(const TableSnapshot &t)
{
    TableSnapshot p = t;
    for (qsizetype i = 1; i < p.lignes.size(); ++i) {
        const QStringList &avant = t.lignes[i - 1];
        QStringList &l = p.lignes[i];
        if (l.size() == TableDocuments::NombreColonnes && avant.size() == l.size() && avant[TableDocuments::Fichier] == l[TableDocuments::Fichier])
            for (int c : colonnesDuDossier)
                l[c].clear();
    }
    return p;
}

void deplie(TableSnapshot &t)
{
    for (qsizetype i = 1; i < t.lignes.size(); ++i) {
        QStringList &l = t.lignes[i];
        const QStringList &avant = t.lignes[i - 1];
        if (l.size() == TableDocuments::NombreColonnes && avant.size() == l.size() && l[TableDocuments::Fichier].isEmpty())
            for (int c : colonnesDuDossier)
                l[c] = avant[c];
    }
}

// What was read of one file.
struct Lu
{
    QList<QStringList> lignes;
    bool complet = false;
};

// The files read in their order. Below a few dozen files, or on one processor, they are read
// here; otherwise helper threads take the next file to read as they finish one, this thread
// reading too and reporting the progress.
std::vector<Lu> lisDossiers(const QDir &dir, const std::vector<const Liste *> &aLire,
                            const TableDocuments::Avancement &avancement)
{
    const int total = int(aLire.size());
    std::vector<Lu> lus(aLire.size());
    std::atomic<int> suivant{0};
    std::atomic<int> faits{0};
    int rapporte = 0;
    const auto lisLesSuivants = [&](bool rapporteur) {
        for (int i; (i = suivant.fetch_add(1)) < total;) {
            lus[size_t(i)].complet = TableDocuments::lisDossier(dir.filePath(aLire[size_t(i)]->nom), lus[size_t(i)].lignes);
            const int n = faits.fetch_add(1) + 1;
            if (rapporteur && avancement)
                avancement(rapporte = n, total);
        }
    };
    const int aides = total < 64 ? 0 : std::clamp(QThread::idealThreadCount(), 1, 4) - 1;
    std::vector<std::thread> threads;
    threads.reserve(size_t(aides));
    for (int i = 0; i < aides; ++i)
        threads.emplace_back(lisLesSuivants, false);
    lisLesSuivants(true);
    for (std::thread &t : threads)
        t.join();
    // The helpers may have finished the last files after this thread's last report.
    if (avancement && rapporte < total)
        avancement(total, total);
    return lus;
}

} // namespace

TableSnapshot TableDocuments::vide()
{
    TableSnapshot t;
    t.entetes = {QStringLiteral("Etat"), QStringLiteral("Fichier"), QStringLiteral("Civilite"), QStringLiteral("Client"),
                 QStringLiteral("Position"), QStringLiteral("Titre"), QStringLiteral("Numero"), QStringLiteral("Date"),
                 QStringLiteral("Type"), QStringLiteral("TotalHT"), QStringLiteral("TauxTVA"), QStringLiteral("MontantTVA"),
                 QStringLiteral("TotalTTC"), QStringLiteral("Retenu"), QStringLiteral("FichierModifie"),
                 QStringLiteral("FichierTaille")};
    t.largeurs = QList<int>(NombreColonnes, 64);
    return t;
}

double TableDocuments::nombre(QStringView cellule)
{
    char tampon[64];
    const qsizetype n = cellule.size();
    if (n >= qsizetype(sizeof tampon))
        return cellule.toDouble();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = cellule[i].unicode();
        if (c > 127)
            return 0;
        tampon[i] = char(c);
    }
    double v = 0;
    const auto r = std::from_chars(tampon, tampon + n, v);
    return r.ec == std::errc() ? v : 0;
}

bool TableDocuments::estFichierDossier(const QString &nom)
{
    return nom.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) && nom.contains(QLatin1String("###"))
        && !nom.contains(QLatin1String("SANSNOM"));
}

bool TableDocuments::lisDossier(const QString &chemin, QList<QStringList> &lignes)
{
    DocumentXml xml;
    if (!chargeDossier(xml, chemin))
        return false;
    const QString nom = QFileInfo(chemin).fileName();
    try {
        const NoeudDossier dossier(xml);
        const NoeudClient client = dossier.Client();
        const QString civilite = client.Titre();
        const QString nomClient = client.Nom();
        const QString etat = client.Etat();
        for (const NoeudDocument document : dossier.DocumentS()) {
            // The date first: a document whose date does not read adds no row.
            const QString date = serieDate(document);
            const double ht = document.TotalHT();
            const double taux = document.TauxTVA();
            const double tva = montants::arrondi(ht / 100 * taux);
            QStringList l;
            l.reserve(NombreColonnes);
            l << QStringLiteral("C") << nom << civilite << nomClient << etat << document.Titre().trimmed() << document.Numero()
              << date << document.TypeDoc() << texteNombre(ht) << texteNombre(taux) << texteNombre(tva) << texteNombre(tva + ht) << QString()
              << QString() << QString();
            lignes.append(l);
        }
    } catch (const ErreurDossier &) {
        return false;
    }
    return true;
}

TableSnapshot TableDocuments::actualise(const TableSnapshot &ancienne, const QString &dossiers, Rapport &rapport,
                                       const Avancement &avancement)
{
    rapport = {};
    TableSnapshot table = vide();

    // The old table is only a cache: one of another shape is ignored. The rows of one file
    // follow one another: the file is looked up once per run of rows.
    QHash<QString, Connu> connus;
    if (ancienne.entetes == table.entetes) {
        connus.reserve(ancienne.lignes.size() / 2);
        Connu *c = nullptr;
        const QString *precedent = nullptr;
        for (int i = 0; i < ancienne.lignes.size(); ++i) {
            const QStringList &l = ancienne.lignes[i];
            if (l.size() != NombreColonnes)
                continue;
            if (!precedent || *precedent != l[Fichier]) {
                precedent = &l[Fichier];
                c = &connus[l[Fichier]];
                bool ok = false, ok2 = false;
                c->modifie = l[FichierModifie].toLongLong(&ok);
                c->taille = l[FichierTaille].toLongLong(&ok2);
                if (!ok || !ok2)
                    c->modifie = -1;
            }
            c->lignes.append(i);
        }
    }

    QList<Liste> fichiers = listeDossiers(dossiers);
    int aLire = 0;
    for (Liste &f : fichiers) {
        const auto it = connus.find(f.nom);
        if (it == connus.end()) {
            ++aLire;
            continue;
        }
        it->liste = true;
        if (it->modifie >= 0 && it->modifie == f.modifie && it->taille == f.taille)
            f.connu = &*it;
        else
            ++aLire;
    }
    rapport.fichiers = int(fichiers.size());

    // The files to read are read first, on several threads when there are many: each file is
    // read on its own, and the reading is nearly all of a fresh table.
    std::vector<const Liste *> aLireListe;
    aLireListe.reserve(size_t(aLire));
    for (const Liste &f : std::as_const(fichiers))
        if (!f.connu)
            aLireListe.push_back(&f);
    const std::vector<Lu> lus = lisDossiers(QDir(dossiers), aLireListe, avancement);

    // The new table equals the old one when each of its rows is the old row of the same
    // place: then nothing is written back.
    bool identique = ancienne.entetes == table.entetes && ancienne.largeurs == table.largeurs;
    auto lu = lus.begin();
    for (const Liste &f : std::as_const(fichiers)) {
        if (f.connu) {
            ++rapport.reutilises;
            for (int i : f.connu->lignes) {
                identique = identique && i == table.lignes.size();
                table.lignes.append(ancienne.lignes[i]);
            }
            continue;
        }
        QList<QStringList> lignes = std::move(lu->lignes);
        const bool complet = lu->complet;
        ++lu;
        ++rapport.relus;
        if (!complet) {
            const QString refus = racinedonnees::refusLecture(QDir(dossiers).filePath(f.nom));
            rapport.erreurs.append(refus.isEmpty() ? messageCorrompu(f.nom) : refus);
        }
        if (lignes.isEmpty() && complet) {
            QStringList v(NombreColonnes);
            v[Etat] = QStringLiteral("V");
            v[Fichier] = f.nom;
            lignes.append(v);
        }
        const auto avant = connus.constFind(f.nom);
        identique = identique && (avant == connus.cend() ? 0 : avant->lignes.size()) == lignes.size();
        const QString modifie = complet ? QString::number(f.modifie) : QString();
        const QString taille = complet ? QString::number(f.taille) : QString();
        for (qsizetype j = 0; j < lignes.size(); ++j) {
            QStringList &l = lignes[j];
            l[FichierModifie] = modifie;
            l[FichierTaille] = taille;
            identique = identique && avant->lignes[j] == table.lignes.size() && ancienne.lignes[avant->lignes[j]] == l;
            table.lignes.append(std::move(l));
        }
    }
    for (const Connu &c : std::as_const(connus))
        rapport.retires += !c.liste;
    rapport.modifie = !identique || table.lignes.size() != ancienne.lignes.size();
    return table;
}

TableSnapshot TableDocuments::actualiseFichier(const QString &dossiers, Rapport &rapport, const Avancement &avancement,
                                              QString *erreurEcriture)
{
    std::future<QString> ecriture;
    TableSnapshot table = actualiseFichier(dossiers, rapport, avancement, ecriture);
    const QString erreur = ecriture.get();
    if (erreurEcriture)
        *erreurEcriture = erreur;
    return table;
}

TableSnapshot TableDocuments::actualiseFichier(const QString &dossiers, Rapport &rapport, const Avancement &avancement,
                                              std::future<QString> &ecriture)
{
    const QString chemin = QDir(dossiers).filePath(nomFichier());
    // Missing or damaged: rebuilt from the dossiers, which are the truth.
    const std::optional<TableSnapshot> ancienne = lisTable(dossiers);
    TableSnapshot table = actualise(ancienne.value_or(TableSnapshot()), dossiers, rapport, avancement);
    if (const QString refus = racinedonnees::refusLecture(chemin); !refus.isEmpty())
        rapport.erreurs.prepend(refus);
    if (rapport.modifie || !ancienne) {
        // The copy shares its rows with the caller's table; both are let go on the thread.
        ecriture = std::async(std::launch::async, [chemin, source = table]() mutable {
            QString erreur;
            {
                const TableSnapshot pliee = plie(std::exchange(source, {}));
                pliee.ecrire(chemin, &erreur);
            }
            return erreur;
        });
    } else {
        std::promise<QString> rien;
        ecriture = rien.get_future();
        rien.set_value(QString());
    }
    return table;
}

std::optional<TableSnapshot> TableDocuments::lisTable(const QString &dossiers)
{
    const QString chemin = QDir(dossiers).filePath(nomFichier());
    if (!QFile::exists(chemin))
        return std::nullopt;
    std::optional<TableSnapshot> t = TableSnapshot::lire(chemin);
    if (t)
        deplie(*t);
    return t;
}
