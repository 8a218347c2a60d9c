/*
 * Builds dossier files in memory for the tests and copies ready-made ones into a folder.
 * texteDossier turns a client, its documents and its imports into XML bytes, escaping the values
 * but neither checking nor reformatting them. A test writes these bytes where it needs them.
 */
#pragma once
// Dossier files for the browse tests, written as text so that a test can put any value in
// any element (amounts with blanks, rates with letters, dates that do not read).
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

struct DocTest
{
    QString type;
    QString numero;
    QString titre;
    QString date;
    QString ht;
    // The leading blank is part of the value and reaches the file as it is.
    QString taux = QStringLiteral(" 20,00");
    QString acomptes;
    QString retenue;
    QString prorata;
};

// Unlike a document, an import has no default rate: if left unset, its element is written empty.
struct ImportTest
{
    QString titre;
    QString date;
    QString ht;
    QString taux;
};

// The ampersand is replaced first. Done last, it would also change the entities just made, and "<"
// would end up as "&amp;lt;".
inline QString echappeXml(QString t)
{
    return t.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

inline QByteArray texteDossier(const QString &civilite, const QString &nom, const QString &etat, const QList<DocTest> &documents,
                               const QList<ImportTest> &imports = {})
{
    // Both values are given to a single arg() call, so a "%1" or "%2" inside a test value is kept
    // as text and not replaced.
    const auto e = [](const char *balise, const QString &v) {
        return QStringLiteral("    <%1>%2</%1>\n").arg(QString::fromLatin1(balise), echappeXml(v));
    };
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dossier>\n  <Client>\n");
    x += e("Nom", nom) + e("Titre", civilite) + e("Etat", etat) + QStringLiteral("  </Client>\n");
    int id = 0;
    for (const DocTest &d : documents) {
        x += QStringLiteral("  <DocumentS ID=\"%1\">\n").arg(++id);
        x += e("Numero", d.numero) + e("Titre", d.titre) + e("Date", d.date) + e("TypeDoc", d.type) + e("TotalHT", d.ht)
           + e("TauxTVA", d.taux) + e("Acomptes", d.acomptes) + e("RetenueMontant", d.retenue) + e("ProrataMontant", d.prorata);
        x += QStringLiteral("    <LignesDoc>\n      <Libelle>Ligne</Libelle>\n      <PU> 10,00</PU>\n    </LignesDoc>\n  </DocumentS>\n");
    }
    // Imports are numbered from 1 again, so a document and an import can carry the same ID under
    // different element names.
    id = 0;
    for (const ImportTest &i : imports) {
        x += QStringLiteral("  <ImportationS ID=\"%1\">\n").arg(++id);
        x += e("Date", i.date) + e("Titre", i.titre) + e("TauxTVAProjet", i.taux) + e("HTProjet", i.ht) + QStringLiteral("  </ImportationS>\n");
    }
    x += QStringLiteral("</Dossier>\n");
    return x.toUtf8();
}

// Copies the fixture dossiers into a folder.
inline void copieFixtures(const QString &cible)
{
    // The folder must exist before the copies. QFile::copy does not overwrite, so a file of the
    // same name already there is kept.
    QDir().mkpath(cible);
    const QDir source(QStringLiteral(ORDIVAL_FIXTURES "/browse/fixtures/recherche"));
    for (const QString &nom : source.entryList(QDir::Files))
        QFile::copy(source.filePath(nom), QDir(cible).filePath(nom));
}
