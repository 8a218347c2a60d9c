// Document numbers: a new document's number reaches "Numerotation.dtx" at its first save, so a
// document closed without saving leaves no gap; two workstations saving new invoices at the
// same moment get two different numbers.
#include "TestEnv.h"

#include "browse/IndexDossiers.h"
#include "core/Formats.h"
#include "core/IniFile.h"
#include "core/UDmFonction.h"
#include "dossier/UDmGestion.h"
#include "editing/DocumentEdite.h"
#include "session/SessionDossier.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QThread>

namespace {
// One workstation: its functions module, dossier store, index, editor and session.
struct Poste
{
    explicit Poste(const QString &racine, const QString &identifiant = {})
    {
        TDMFonction::Options o;
        o.racine = racine;
        fonction = std::make_unique<TDMFonction>(o);
        if (!identifiant.isEmpty())
            fonction->IdentifiantPoste = identifiant;
        gestion = std::make_unique<TDMGestion>(*fonction);
        index = std::make_unique<IndexDossiers>(fonction->CheminDossiers, fonction->IdentifiantPoste);
        doc = std::make_unique<TDocumentEdite>(fonction->reglages);
        session = std::make_unique<TSessionDossier>(*gestion, *index, *doc, fonction->reglages);
    }
    QString dernier(const char *cle) const
    {
        return IniFile(fonction->CheminDatas + QStringLiteral("Numerotation.dtx")).value(QStringLiteral("Numero"), QLatin1String(cle), QStringLiteral("0"));
    }
    QString propose(const QString &type)
    {
        const numerotation::Proposition p = session->propositionNumeros();
        return type == QStringLiteral("DE") ? p.devis : p.facture;
    }
    static FicheClient client(const QString &nom)
    {
        FicheClient f;
        f.nom = nom;
        return f;
    }

    std::unique_ptr<TDMFonction> fonction;
    std::unique_ptr<TDMGestion> gestion;
    std::unique_ptr<IndexDossiers> index;
    std::unique_ptr<TDocumentEdite> doc;
    std::unique_ptr<TSessionDossier> session;
};

void prepareRacine(const QString &racine)
{
    for (const char *d : {"Dossiers", "Datas", "Catalogue", "Archives"})
        QDir().mkpath(racine + QStringLiteral("/Ordival/") + QLatin1String(d));
}

// A worker: `tours` new invoices, each proposed, then saved once every worker has its
// proposal (a barrier of files), so that all were proposed the same number. Prints the
// numbers given.
int ouvrier(const QString &racine, const QString &poste, int postes, int tours)
{
    Poste p(racine, poste);
    const QString barrieres = racine + QStringLiteral("/barrieres/");
    QDir().mkpath(barrieres);
    QStringList donnes;
    for (int t = 0; t < tours; ++t) {
        const QString numero = p.propose(QStringLiteral("FA"));
        p.session->nouveau(QStringLiteral("FA"), numero, {});
        QFile(barrieres + QStringLiteral("%1-%2").arg(t).arg(poste)).open(QIODevice::WriteOnly);
        while (QDir(barrieres).entryList({QStringLiteral("%1-*").arg(t)}, QDir::Files).size() < postes)
            QThread::msleep(2);
        const FicheClient client = Poste::client(QStringLiteral("CLIENT %1 %2").arg(poste).arg(t));
        if (!p.session->enregistre(client, QString()))
            return 1;
        donnes << p.doc->numero;
        if (!p.session->ferme(client, QString()))
            return 1;
    }
    std::printf("%s\n", qPrintable(donnes.join(QLatin1Char(' '))));
    return 0;
}
} // namespace

class TestNumerotation : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        prepareRacine(racine());
        m_poste = std::make_unique<Poste>(racine());
        Formats::definir(Formats::Choix::France);
    }
    void cleanup()
    {
        m_poste.reset();
        m_home.reset();
    }

    // Every document type, every way of leaving a new document unsaved: the numbering file
    // is as it was and the next new document is proposed the same number.
    void sansEnregistrerAucunTrou_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sortie");
        for (const char *type : {"DE", "FA", "SI"})
            for (const char *sortie : {"nouveau dossier fermé sans nom", "document ajouté puis Fermer SANS enregistrer", "document ajouté puis supprimé"})
                QTest::addRow("%s, %s", type, sortie) << QString::fromLatin1(type) << QString::fromLatin1(sortie);
    }
    void sansEnregistrerAucunTrou()
    {
        QFETCH(QString, type);
        QFETCH(QString, sortie);
        TSessionDossier &s = *m_poste->session;
        const char *cle = type == QStringLiteral("DE") ? "Devis" : "Facture";
        // A saved dossier holding one document of that type: the file says 1.
        QVERIFY(s.nouveau(type, m_poste->propose(type), {}));
        QVERIFY(s.ferme(Poste::client(QStringLiteral("DUPONT")), QString()));
        QCOMPARE(m_poste->dernier(cle), QStringLiteral("1"));
        QCOMPARE(m_poste->propose(type), QStringLiteral("2"));

        if (sortie.startsWith(QLatin1String("nouveau dossier"))) {
            QVERIFY(s.nouveau(type, m_poste->propose(type), {}));
            QVERIFY(s.ferme(FicheClient{}, QString(), true));
        } else {
            const QString fichier = QDir(m_poste->fonction->CheminDossiers).entryList({QStringLiteral("DUPONT###*.xml")}).value(0);
            QVERIFY(s.ouvre(QStringLiteral("DUPONT"), fichier, false));
            s.ajouteDocument(type, m_poste->propose(type), {}, false);
            QCOMPARE(m_poste->doc->numero, QStringLiteral("2"));
            if (sortie.endsWith(QLatin1String("supprimé"))) {
                s.supprimeDocument();
                QVERIFY(s.ferme(Poste::client(QStringLiteral("DUPONT")), QString()));
            } else {
                QVERIFY(s.fermeSansEnregistrer());
            }
        }
        QCOMPARE(m_poste->dernier(cle), QStringLiteral("1"));
        QCOMPARE(m_poste->propose(type), QStringLiteral("2"));
    }

    // The number is written at the first save, and a second new document of the dossier
    // proposed before that save follows the first one.
    void numeroDonneAuPremierEnregistrement()
    {
        TSessionDossier &s = *m_poste->session;
        QVERIFY(s.nouveau(QStringLiteral("FA"), m_poste->propose(QStringLiteral("FA")), {}));
        QCOMPARE(m_poste->doc->numero, QStringLiteral("1"));
        QCOMPARE(m_poste->dernier("Facture"), QStringLiteral("0"));
        s.ajouteDocument(QStringLiteral("FA"), m_poste->propose(QStringLiteral("FA")), {}, false);
        QCOMPARE(m_poste->doc->numero, QStringLiteral("2"));
        QVERIFY(s.enregistre(Poste::client(QStringLiteral("MARTIN")), QString()));
        QCOMPARE(m_poste->dernier("Facture"), QStringLiteral("2"));
        QCOMPARE(m_poste->dernier("Devis"), QStringLiteral("0"));
        // A number typed over the proposal is kept as typed.
        s.ajouteDocument(QStringLiteral("DE"), QStringLiteral("D-2024-7"), {}, false);
        QVERIFY(s.enregistre(Poste::client(QStringLiteral("MARTIN")), QString()));
        QCOMPARE(m_poste->dernier("Devis"), QStringLiteral("D-2024-7"));
        QStringList numeros;
        for (const NoeudDocument d : m_poste->gestion->racine().DocumentS())
            numeros << d.Numero();
        QCOMPARE(numeros, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("D-2024-7")}));
    }

    // Another workstation gave the proposed number between the proposal and the save: the
    // document takes the next one, in the dossier, the editor and the file.
    void numeroPrisAilleurs()
    {
        TSessionDossier &s = *m_poste->session;
        QVERIFY(s.nouveau(QStringLiteral("FA"), m_poste->propose(QStringLiteral("FA")), {}));
        QVERIFY(numerotation::enregistre(m_poste->fonction->CheminDatas, QStringLiteral("FA"), QStringLiteral("1")));
        QVERIFY(s.enregistre(Poste::client(QStringLiteral("ROUX")), QString()));
        QCOMPARE(m_poste->doc->numero, QStringLiteral("2"));
        QCOMPARE(m_poste->gestion->racine().DocumentS().item(0).Numero(), QStringLiteral("2"));
        QCOMPARE(m_poste->dernier("Facture"), QStringLiteral("2"));
        QVERIFY(m_poste->index->charge());
        QCOMPARE(m_poste->index->cellule(0, IndexDossiers::ColNumeros), QStringLiteral("F-2; "));
    }

    // Two workstations, ten rounds of new invoices saved at the same moment: twenty
    // different numbers, 1 to 20, and the file at 20.
    void deuxPostesEnMemeTemps()
    {
        m_poste.reset();
        constexpr int tours = 10;
        QList<QProcess *> process;
        for (const QString &poste : {QStringLiteral("POSTE-A"), QStringLiteral("POSTE-B")}) {
            auto *p = new QProcess(this);
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ouvrier"), racine(), poste, QStringLiteral("2"), QString::number(tours)});
            process << p;
        }
        QSet<int> numeros;
        for (QProcess *p : process) {
            QVERIFY(p->waitForFinished(240000));
            QCOMPARE(p->exitCode(), 0);
            for (const QByteArray &n : p->readAllStandardOutput().trimmed().split(' '))
                numeros.insert(n.toInt());
        }
        QCOMPARE(numeros.size(), 2 * tours);
        QCOMPARE(*std::min_element(numeros.begin(), numeros.end()), 1);
        QCOMPARE(*std::max_element(numeros.begin(), numeros.end()), 2 * tours);
        m_poste = std::make_unique<Poste>(racine());
        QCOMPARE(m_poste->dernier("Facture"), QString::number(2 * tours));
    }

private:
    QString racine() const { return m_home->path() + QStringLiteral("/racine"); }

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<Poste> m_poste;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], "--ouvrier") == 0)
        return ouvrier(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt(), QByteArray(argv[5]).toInt());
    TestNumerotation test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_numerotation.moc"
