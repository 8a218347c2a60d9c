/*
 * Builds dossier XML in memory from short document descriptions, saves it to disk, and sets up a
 * data root with the two folders such files go in. The bytes helper feeds the file helper, and
 * tests pass the folder paths of the root to both the file helper and the classes under test. The
 * root object owns the home its paths point into, so it has to outlive every user of those paths.
 */
#pragma once
// Small dossier folders for the index and archive tests: a private data root and dossier files
// written through the dossier binding.
#include "TestEnv.h"

#include "core/UDmFonction.h"
#include "dossier/UnitDossierXML.h"

#include <QDir>
#include <QTest>
#include <memory>

struct Document
{
    QString type;
    QString numero;
    QString totalHT = {};
    QString taux = {};
};

// The client name inside the XML is a constant, so dossiers differ only by file name, state and
// documents.
inline QByteArray octetsDossier(const QString &etat, const QList<Document> &documents)
{
    DocumentXml xml;
    xml.initialise("Dossier");
    const NoeudDossier d(xml);
    d.Client().setNom(QStringLiteral("client"));
    d.Client().setEtat(etat);
    for (const Document &doc : documents) {
        const NoeudDocument n = d.DocumentS().append();
        n.setTypeDoc(doc.type);
        n.setNumero(doc.numero);
        n.setTitre(QStringLiteral("Travaux ") + doc.numero);
        n.setDate(QDateTime(QDate(2022, 2, 19), QTime(0, 0)));
        n.setTotalHTTexte(doc.totalHT);
        n.setTauxTVATexte(doc.taux);
    }
    return xml.octets();
}

inline void ecrisDossier(const QString &chemin, const QString &etat, const QList<Document> &documents)
{
    // A failed open returns from this helper alone: the caller's next line still runs.
    QFile f(chemin);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(chemin));
    f.write(octetsDossier(etat, documents));
}

// A data root of its own, with its dossier and archive folders.
class RacineTest
{
public:
    RacineTest()
    {
        TDMFonction::Options o;
        o.racine = m_home.path() + QStringLiteral("/racine");
        m_fonction = std::make_unique<TDMFonction>(o);
        QDir().mkpath(m_fonction->CheminDossiers);
        QDir().mkpath(m_fonction->CheminArchives);
    }
    const TDMFonction &fonction() const { return *m_fonction; }
    QString dossiers() const { return m_fonction->CheminDossiers; }
    QString archives() const { return m_fonction->CheminArchives; }
    QString racine() const { return m_home.path() + QStringLiteral("/racine"); }

private:
    TestHome m_home;
    // Declared after m_home, so destroyed before the folder it works in.
    std::unique_ptr<TDMFonction> m_fonction;
};

inline QDateTime momentTest(int secondes = 0)
{
    // momentTest(30) gives 10:06:03.
    return QDateTime(QDate(2022, 2, 19), QTime(10, 5, 33)).addSecs(secondes);
}
