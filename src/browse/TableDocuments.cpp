#include "TableDocuments.h"

#include "core/Montants.h"
#include "core/UDmFonction.h"
#include "dossier/UnitDossierXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

QString nombre(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString serieDate(const QDateTime &d)
{
    return nombre(numeroJour(d.date()) + d.time().msecsSinceStartOfDay() / 86400000.0);
}

QString messageCorrompu(const QString &nom)
{
    return QStringLiteral("Le fichier ") + nom + QStringLiteral(" semble corrompu, il ne sera pas pris en compte dans les recherches");
}

// What the old table knew of one file.
struct Connu
{
    QString modifie;
    QString taille;
    QList<int> lignes;
};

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

bool TableDocuments::estFichierDossier(const QString &nom)
{
    return nom.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) && nom.contains(QLatin1String("###"))
        && !nom.contains(QLatin1String("SANSNOM"));
}

bool TableDocuments::lisDossier(const QString &chemin, QList<QStringList> &lignes)
{
    DocumentXml xml;
    if (!xml.charge(chemin))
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
            const QString date = serieDate(document.Date());
            const double ht = document.TotalHT();
            const double taux = document.TauxTVA();
            const double tva = montants::arrondi(ht / 100 * taux);
            QStringList l;
            l.reserve(NombreColonnes);
            l << QStringLiteral("C") << nom << civilite << nomClient << etat << document.Titre().trimmed() << document.Numero()
              << date << document.TypeDoc() << nombre(ht) << nombre(taux) << nombre(tva) << nombre(tva + ht) << QString()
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

    // The old table is only a cache: one of another shape is ignored.
    QHash<QString, Connu> connus;
    if (ancienne.entetes == table.entetes) {
        for (int i = 0; i < ancienne.lignes.size(); ++i) {
            const QStringList &l = ancienne.lignes[i];
            if (l.size() != NombreColonnes)
                continue;
            Connu &c = connus[l[Fichier]];
            c.modifie = l[FichierModifie];
            c.taille = l[FichierTaille];
            c.lignes.append(i);
        }
    }

    struct Liste
    {
        QString nom;
        QString modifie;
        QString taille;
        const Connu *connu = nullptr;
    };
    QList<Liste> fichiers;
    int aLire = 0;
    const QDir dir(dossiers);
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        if (!estFichierDossier(info.fileName()))
            continue;
        Liste f{info.fileName(), QString::number(info.lastModified().toMSecsSinceEpoch()), QString::number(info.size())};
        const auto it = connus.constFind(f.nom);
        // A file read with a fault has no time noted: it is read again every time.
        if (it != connus.cend() && !it->modifie.isEmpty() && it->modifie == f.modifie && it->taille == f.taille)
            f.connu = &*it;
        else
            ++aLire;
        fichiers.append(f);
    }
    rapport.fichiers = int(fichiers.size());

    QSet<QString> listes;
    int lus = 0;
    for (const Liste &f : std::as_const(fichiers)) {
        listes.insert(f.nom);
        if (f.connu) {
            ++rapport.reutilises;
            for (int i : f.connu->lignes)
                table.lignes.append(ancienne.lignes[i]);
            continue;
        }
        QList<QStringList> lignes;
        const bool complet = lisDossier(dir.filePath(f.nom), lignes);
        ++rapport.relus;
        if (!complet)
            rapport.erreurs.append(messageCorrompu(f.nom));
        if (lignes.isEmpty() && complet) {
            QStringList v(NombreColonnes);
            v[Etat] = QStringLiteral("V");
            v[Fichier] = f.nom;
            lignes.append(v);
        }
        for (QStringList &l : lignes) {
            if (complet) {
                l[FichierModifie] = f.modifie;
                l[FichierTaille] = f.taille;
            }
            table.lignes.append(std::move(l));
        }
        if (avancement)
            avancement(++lus, aLire);
    }
    for (auto it = connus.cbegin(); it != connus.cend(); ++it)
        if (!listes.contains(it.key()))
            ++rapport.retires;
    rapport.modifie = table != ancienne;
    return table;
}

TableSnapshot TableDocuments::actualiseFichier(const QString &dossiers, Rapport &rapport, const Avancement &avancement,
                                              QString *erreurEcriture)
{
    const QString chemin = QDir(dossiers).filePath(nomFichier());
    TableSnapshot ancienne;
    const bool existe = QFile::exists(chemin);
    if (existe) {
        // Damaged: rebuilt from the dossiers, which are the truth.
        if (auto lue = TableSnapshot::lire(chemin))
            ancienne = std::move(*lue);
    }
    TableSnapshot table = actualise(ancienne, dossiers, rapport, avancement);
    if (rapport.modifie || !existe)
        table.ecrire(chemin, erreurEcriture);
    return table;
}
