#include "TableSnapshot.h"

#include "AtomicFile.h"

#include <QDir>
#include <algorithm>
#include <zlib.h>

namespace {

const QByteArray magie = QByteArrayLiteral("OrdivalTable");

quint32 crc32(const char *p, qsizetype n)
{
    // zlib's own CRC-32 (IEEE), many bytes at a time.
    uLong c = ::crc32(0L, Z_NULL, 0);
    while (n > 0) {
        const uInt morceau = uInt(std::min<qsizetype>(n, 1 << 30));
        c = ::crc32(c, reinterpret_cast<const Bytef *>(p), morceau);
        p += morceau;
        n -= morceau;
    }
    return quint32(c);
}

void ajouteLigne(QString &s, QChar etiquette, const QStringList &cellules)
{
    s += etiquette;
    for (const QString &cellule : cellules) {
        s += QLatin1Char('\t');
        // Most cells hold nothing to escape: they go in whole.
        const bool simple = std::none_of(cellule.begin(), cellule.end(), [](QChar c) {
            const char16_t u = c.unicode();
            return u == u'\\' || u == u'\t' || u == u'\n' || u == u'\r';
        });
        if (simple) {
            s += cellule;
            continue;
        }
        for (const QChar c : cellule) {
            switch (c.unicode()) {
            case '\\': s += QLatin1String("\\\\"); break;
            case '\t': s += QLatin1String("\\t"); break;
            case '\n': s += QLatin1String("\\n"); break;
            case '\r': s += QLatin1String("\\r"); break;
            default: s += c;
            }
        }
    }
    s += QLatin1Char('\n');
}

QString nomAffiche(const QString &nomFichier)
{
    return QDir::toNativeSeparators(nomFichier);
}

// One cell: most hold no backslash and convert straight from the line.
bool cellule(QByteArrayView champ, QString &sortie)
{
    if (!champ.contains('\\')) {
        sortie = QString::fromUtf8(champ);
        return true;
    }
    QByteArray brut;
    brut.reserve(champ.size());
    for (qsizetype i = 0; i < champ.size(); ++i) {
        char c = champ[i];
        if (c == '\\') {
            if (++i == champ.size())
                return false;
            switch (champ[i]) {
            case '\\': c = '\\'; break;
            case 't': c = '\t'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            default: return false;
            }
        }
        brut += c;
    }
    sortie = QString::fromUtf8(brut);
    return true;
}

// The cells of one line after its tag; false on a bad escape.
bool cellules(QByteArrayView ligne, QStringList &sortie)
{
    sortie.clear();
    QString texte;
    for (qsizetype debut = 2; debut <= ligne.size() && ligne.size() > 1;) {
        qsizetype fin = ligne.indexOf('\t', debut);
        if (fin < 0)
            fin = ligne.size();
        if (!cellule(ligne.sliced(debut, fin - debut), texte))
            return false;
        sortie.append(texte);
        debut = fin + 1;
    }
    return true;
}

} // namespace

QByteArray TableSnapshot::serialise() const
{
    QString texte;
    texte.reserve(64 + lignes.size() * (entetes.size() + 1) * 16);
    texte += QString::fromLatin1(magie) + QStringLiteral("\t%1\n").arg(version);
    texte += QLatin1Char('W');
    for (int l : largeurs)
        texte += QLatin1Char('\t') + QString::number(l);
    texte += QLatin1Char('\n');
    ajouteLigne(texte, QLatin1Char('H'), entetes);
    for (const QStringList &ligne : lignes)
        ajouteLigne(texte, QLatin1Char('R'), ligne);
    QByteArray octets = texte.toUtf8();
    const quint32 crc = crc32(octets.constData(), octets.size());
    octets += "E\t" + QByteArray::number(lignes.size()) + '\t' + QByteArray::number(crc, 16).rightJustified(8, '0') + '\n';
    return octets;
}

std::optional<TableSnapshot> TableSnapshot::deserialise(const QByteArray &octets, const QString &nomFichier, QString *erreur)
{
    const QString nom = nomAffiche(nomFichier);
    const auto echec = [&](const QString &message) -> std::optional<TableSnapshot> {
        if (erreur)
            *erreur = message;
        return std::nullopt;
    };
    const auto endommage = [&](int ligne) {
        return echec(QStringLiteral("Le fichier %1 est endommagé (ligne %2).").arg(nom, QString::number(ligne)));
    };
    const QString incomplet = QStringLiteral("Le fichier %1 est incomplet : sa fin manque.").arg(nom);
    const qsizetype finPremiere = octets.indexOf('\n');
    const QList<QByteArray> entete = octets.left(finPremiere).split('\t');
    if (finPremiere < 0 || entete.size() != 2 || entete[0] != magie)
        return echec(octets.startsWith(magie) || (!octets.isEmpty() && magie.startsWith(octets)) ? incomplet : QStringLiteral("Le fichier %1 n'est pas une table enregistrée par Ordival.").arg(nom));
    bool ok = false;
    const int v = entete[1].toInt(&ok);
    if (!ok || v < 1)
        return endommage(1);
    if (v > version)
        return echec(QStringLiteral("Le fichier %1 a été enregistré par une version plus récente du programme (format %2).")
                         .arg(nom, QString::number(v)));

    // The end line: the row count and the CRC of everything before it.
    if (!octets.endsWith('\n'))
        return echec(incomplet);
    const qsizetype debutFin = octets.lastIndexOf('\n', octets.size() - 2) + 1;
    const QList<QByteArray> fin = octets.mid(debutFin, octets.size() - debutFin - 1).split('\t');
    if (fin.size() != 3 || fin[0] != "E")
        return echec(incomplet);
    const qsizetype annoncees = fin[1].toLongLong(&ok);
    const quint32 crcAnnonce = fin[2].toUInt(nullptr, 16);
    if (!ok || fin[2].size() != 8 || crc32(octets.constData(), debutFin) != crcAnnonce)
        return echec(QStringLiteral("Le fichier %1 est endommagé : son contenu ne correspond plus à sa somme de contrôle.").arg(nom));

    TableSnapshot t;
    int numero = 1;
    QStringList champs;
    for (qsizetype debut = finPremiere + 1; debut < debutFin;) {
        const qsizetype finLigne = octets.indexOf('\n', debut);
        const QByteArrayView ligne(octets.constData() + debut, finLigne - debut);
        debut = finLigne + 1;
        ++numero;
        const char etiquette = ligne.isEmpty() ? 0 : ligne[0];
        const bool forme = (ligne.size() == 1 || ligne[1] == '\t') && cellules(ligne, champs);
        if (forme && etiquette == 'R' && numero > 3) {
            t.lignes.append(champs);
        } else if (forme && etiquette == 'W' && numero == 2) {
            for (const QString &c : std::as_const(champs)) {
                t.largeurs.append(c.toInt(&ok));
                if (!ok)
                    return endommage(numero);
            }
        } else if (forme && etiquette == 'H' && numero == 3) {
            t.entetes = champs;
        } else {
            return endommage(numero);
        }
    }
    if (numero < 3)
        return echec(QStringLiteral("Le fichier %1 est endommagé : l'en-tête de la table manque.").arg(nom));
    if (t.lignes.size() != annoncees)
        return echec(QStringLiteral("Le fichier %1 est endommagé : %2 lignes annoncées, %3 trouvées.")
                         .arg(nom, QString::number(annoncees), QString::number(t.lignes.size())));
    return t;
}

bool TableSnapshot::ecrire(const QString &chemin, QString *erreur) const
{
    return writeFileAtomically(chemin, serialise(), erreur);
}

std::optional<TableSnapshot> TableSnapshot::lire(const QString &chemin, QString *erreur)
{
    QByteArray octets;
    if (!readWholeFile(chemin, octets, erreur))
        return std::nullopt;
    return deserialise(octets, chemin, erreur);
}
