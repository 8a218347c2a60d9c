// The post-it list "PostIt.dtx" checked byte by byte against files built here from its
// table, the warning and repeat rules on dated cases, the due check, and the command line's
// "postits" and "traces".
#include "TestEnv.h"
#include "core/HorlogeTest.h"
#include "core/OctetsTest.h"

#include "core/AtomicFile.h"
#include "reminders/ClassAlerte.h"
#include "reminders/ClassCourrier.h"
#include "reminders/VerificationAlertes.h"

#include <QDir>
#include <QTest>
#include <limits>

namespace {
// 12/03/2025 09:00 and the midnights before it, as days since 30/12/1899.
constexpr double k12Mars9h = 45728.375;
// The whole part counts days and the fraction is the time: 45728.375 is 9/24 into 12 March, and
// 45727.0 is the start of the day before.
constexpr double k11Mars = 45727.0;

// A record as it is stored: text in bytes and dates as day numbers, so that expected files are
// built without the conversions under test.
struct Alerte
{
    qint32 code;
    QByteArray motif;  // Windows-1252
    double date;
    // Has no part in the due rules tested here; it only has to survive a load and a save.
    qint32 codeBail;
    // Number of the repeat choice, from 0 (every 15 minutes) to 4 (once a day).
    qint32 rappel;
    // Number of the warning choice, from 0 (at the time itself) to 6 (4 days ahead).
    qint32 prevenir;
    double prochain;
    bool bip;
};

// One 168-byte record; `reserve` fills the reserved bytes (zero in what the program writes).
QByteArray alerte(const Alerte &a, char reserve = '\0')
{
    // The text starts at offset 4 and takes at most 120 bytes. The reserved bytes at 125, 148 and
    // 161 bring the two dates to offsets 128 and 152 and the record to 168, multiples of 8.
    return Octets(168)
        .i32(0, a.code)
        .str(4, a.motif)
        .plage(125, 3, reserve)
        .f64(128, a.date)
        .i32(136, a.codeBail)
        .i32(140, a.rappel)
        .i32(144, a.prevenir)
        .plage(148, 4, reserve)
        .f64(152, a.prochain)
        .u8(160, a.bip)
        .plage(161, 7, reserve)
        .bytes();
}

QByteArray lit(const QString &chemin)
{
    QByteArray b;
    readWholeFile(chemin, b);
    return b;
}

// Takes the day first, as dates are written in French, and midnight when no time is given: le(11,
// 3, 2025) is 11 March at 00:00.
QDateTime le(int jour, int mois, int annee, int h = 0, int m = 0, int s = 0)
{
    return QDateTime(QDate(annee, mois, jour), QTime(h, m, s));
}
} // namespace

class TestAlertes : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Passed to the command line as --data-root; the program's files lie below it in
    // Ordival/Datas.
    QString m_racine;

    QString datas() const { return m_racine + QStringLiteral("/Ordival/Datas/"); }
    QString postit() const { return datas() + QStringLiteral("PostIt.dtx"); }
    QString traces() const { return datas() + QStringLiteral("Traces.dtx"); }

    // A list of reminders, each due at `prochain`, added as the management window adds them.
    static void ajoute(TALERTE &liste, const QString &motif, const QDateTime &prochain, int rappel = 0)
    {
        // Starts from an empty record, because courant still holds the reminder added or handled
        // before.
        liste.courant = T_TABLE_ALERTE{};
        liste.courant.motif = motif;
        liste.courant.dateHeure = prochain;
        // The due time is set directly, without going through a warning choice, so each test
        // decides exactly when a reminder falls due.
        liste.courant.prochainRappel = prochain;
        liste.courant.rappel = rappel;
        // In a helper QVERIFY returns from the helper only: the test is marked as failed but its
        // next lines still run.
        QVERIFY(liste.ajoute());
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_racine = m_home->path() + QStringLiteral("/racine");
        // The root depends on the home and the folder on the root, so the order matters. The
        // folder must exist before a test writes a list into it.
        QVERIFY(QDir().mkpath(datas()));
    }
    void cleanup() { m_home.reset(); }

    // What the program writes: each field at its offset, reserved bytes zero, accents and
    // the euro sign in Windows-1252.
    void ecritOctetParOctet()
    {
        TALERTE liste;
        liste.setFichier(postit());
        // No file exists yet, and a missing list loads successfully as an empty one.
        QVERIFY(liste.charge());
        // A reference to the record that ajoute stores. Both reminders are prepared through it, so
        // the second one has to overwrite what the first one set.
        T_TABLE_ALERTE &c = liste.courant;
        c.motif = QStringLiteral("Relancer le devis de M. Dupont (1 200 €) à l'échéance");
        c.dateHeure = le(12, 3, 2025, 9, 0);
        c.rappel = 4;
        c.prevenir = 5;
        // Choice 5 is "La veille", which gives 11 March at midnight, the value k11Mars expected in
        // the file.
        c.prochainRappel = TALERTE::prochainRappel(c.prevenir, c.dateHeure);
        c.bip = true;
        QVERIFY(liste.ajoute());
        c.motif = QStringLiteral("Commander le carrelage");
        // 10:30 is 10.5/24 = 0.4375 of a day. Like 0.375 for 09:00 it is exact in binary, so the
        // stored bytes can be written down without rounding.
        c.dateHeure = le(12, 3, 2025, 10, 30);
        c.rappel = 0;
        c.prevenir = 0;
        c.prochainRappel = c.dateHeure;
        c.bip = false;
        QVERIFY(liste.ajoute());
        QVERIFY(liste.sauve());
        // The literal is split after some accents because a hexadecimal escape takes in as many
        // hex digits as follow: the c of "ch" and the a of "ance" would become part of it.
        const QByteArray attendu =
            alerte({1, "Relancer le devis de M. Dupont (1 200 \x80) \xe0 l'\xe9" "ch\xe9" "ance", k12Mars9h, 0, 4, 5, k11Mars, true})
            + alerte({2, "Commander le carrelage", 45728.4375, 0, 0, 0, 45728.4375, false});
        QCOMPARE(lit(postit()), attendu);
    }

    // A file written elsewhere: every field is read as stored, CodeBail is kept, the
    // reserved bytes come back as zero, and a save then a load changes nothing else.
    void relitEtReecrit()
    {
        // 08:00 is a third of a day, which has no exact binary form. Loading must still give 08:00
        // sharp, and saving must give the same eight bytes again.
        const Alerte a{7, "Visite de chantier", k12Mars9h, 31, 2, 3, k12Mars9h - 1.0 / 24, false};
        // A text of the full 120 bytes, and a lower code than the line before: the order of the
        // file is kept, not sorted. 44996 is midnight four days before day 45000.
        const Alerte b{3, QByteArray(120, 'x'), 45000.5, 0, 4, 6, 44996, true};
        // The reserved bytes are filled with 55 and 7F here, while the file expected after the
        // save has zeros there.
        QVERIFY(writeFileAtomically(postit(), alerte(a, '\x55') + alerte(b, '\x7f')));
        TALERTE liste;
        liste.setFichier(postit());
        QVERIFY(liste.charge());
        QCOMPARE(liste.nombre(), 2);
        const T_TABLE_ALERTE &r = liste.alertes().at(0);
        QCOMPARE(r.code, 7);
        QCOMPARE(r.motif, QStringLiteral("Visite de chantier"));
        QCOMPARE(r.dateHeure, le(12, 3, 2025, 9, 0));
        QCOMPARE(r.codeBail, 31);
        QCOMPARE(r.rappel, 2);
        QCOMPARE(r.prevenir, 3);
        QCOMPARE(r.prochainRappel, le(12, 3, 2025, 8, 0));
        QVERIFY(!r.bip);
        QCOMPARE(liste.alertes().at(1).motif, QString(120, QLatin1Char('x')));
        QVERIFY(liste.alertes().at(1).bip);
        QVERIFY(liste.sauve());
        QCOMPARE(lit(postit()), alerte(a) + alerte(b));
    }

    // A motif of 120 characters survives a save and a load; a longer one is cut at 120.
    void motifDe120Caracteres_data()
    {
        QTest::addColumn<QString>("motif");
        QTest::addColumn<QString>("relu");
        // 60 + 59 + 1 = 120 characters, with a euro sign as the last. In UTF-8 this would take 182
        // bytes, so a limit applied to the wrong encoding would cut it short.
        const QString cent20 = QString(60, QChar(u'é')) + QString(59, QLatin1Char('a')) + QChar(u'€');
        QTest::newRow("120") << cent20 << cent20;
        QTest::newRow("121") << cent20 + QLatin1Char('z') << cent20;
    }
    void motifDe120Caracteres()
    {
        QFETCH(QString, motif);
        QFETCH(QString, relu);
        TALERTE liste;
        liste.setFichier(postit());
        // The list is used without being loaded first; adding and saving then create the file.
        liste.courant.motif = motif;
        QVERIFY(liste.ajoute());
        QVERIFY(liste.sauve());
        TALERTE relue;
        relue.setFichier(postit());
        QVERIFY(relue.charge());
        QCOMPARE(relue.alertes().at(0).motif, relu);
        // The record keeps its size whatever the length of the text.
        QCOMPARE(lit(postit()).size(), 168);
    }

    // Deleting the only reminder leaves a file of 0 bytes, which reads as an empty list.
    void supprimerLaSeuleLaisseUnFichierVide()
    {
        TALERTE liste;
        liste.setFichier(postit());
        ajoute(liste, QStringLiteral("seule"), le(1, 1, 2025));
        QVERIFY(liste.sauve());
        // Deletes the line whose code is in courant, which ajoute left on the line just added.
        QVERIFY(liste.supprime());
        // No line has that code any more, so the second call reports failure and changes nothing.
        QVERIFY(!liste.supprime());
        QVERIFY(liste.sauve());
        QVERIFY(QFileInfo::exists(postit()));
        QCOMPARE(QFileInfo(postit()).size(), 0);
        QVERIFY(liste.charge());
        QCOMPARE(liste.nombre(), 0);
        ajoute(liste, QStringLiteral("première"), le(1, 1, 2025));
        // The numbering starts again at 1 once the list is empty.
        QCOMPARE(liste.courant.code, 1);
    }

    // The code of a new line is the largest + 1: it reuses the code of a deleted largest
    // line, and never wraps round past the largest 32-bit code (a file may hold one), for
    // reminders and traces alike.
    void codeDUneNouvelleLigne_data()
    {
        QTest::addColumn<QList<qint32>>("codes");
        QTest::addColumn<qint32>("supprime");
        QTest::addColumn<qint32>("attendu");
        // Adding 1 to this value, 2147483647, would overflow a signed 32-bit code.
        const qint32 max = std::numeric_limits<qint32>::max();
        // A 0 in the second column means that nothing is deleted before the addition.
        QTest::newRow("liste vide") << QList<qint32>{} << 0 << 1;
        QTest::newRow("à la suite") << QList<qint32>{1, 2, 3} << 0 << 4;
        QTest::newRow("le plus grand supprimé") << QList<qint32>{1, 2, 3} << 3 << 3;
        QTest::newRow("un autre supprimé") << QList<qint32>{1, 2, 3} << 2 << 4;
        // With the largest code taken, the next one follows the largest of the others: 2 gives 3.
        QTest::newRow("le plus grand code pris") << QList<qint32>{max, 1, 2} << 0 << 3;
        // No other line is left to count from, so the code is 1.
        QTest::newRow("seul le plus grand") << QList<qint32>{max} << 0 << 1;
        // Once the largest code is freed, the largest left is one below it, and adding 1 gives the
        // limit itself without passing it.
        QTest::newRow("le plus grand code libéré") << QList<qint32>{max - 1, max} << max << max;
    }
    void codeDUneNouvelleLigne()
    {
        QFETCH(QList<qint32>, codes);
        QFETCH(qint32, supprime);
        QFETCH(qint32, attendu);
        QByteArray fichierAlertes, fichierTraces;
        for (qint32 c : codes) {
            fichierAlertes += alerte({c, "x", 45000, 0, 0, 0, 45000, false});
            // A trace takes 176 bytes, with the code at 0, the text from 4 and the date at 168.
            fichierTraces += Octets(176).i32(0, c).str(4, "x").f64(168, 45000).bytes();
        }
        QVERIFY(writeFileAtomically(postit(), fichierAlertes));
        QVERIFY(writeFileAtomically(traces(), fichierTraces));
        TALERTE alertes;
        alertes.setFichier(postit());
        QVERIFY(alertes.charge());
        TCourrier courrier;
        courrier.setFichier(traces());
        QVERIFY(courrier.charge());
        // The line to delete is chosen through courant.code in both lists, and it must be found.
        if (supprime) {
            alertes.courant.code = supprime;
            QVERIFY(alertes.supprime());
            courrier.courant.code = supprime;
            QVERIFY(courrier.supprime());
        }
        QVERIFY(alertes.ajoute());
        QCOMPARE(alertes.courant.code, attendu);
        QVERIFY(courrier.ajoute());
        QCOMPARE(courrier.courant.code, attendu);
    }

    // A file that cannot be read: a French message naming it, the list read-only, and
    // nothing written over it.
    void fichierIllisible_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("dossier");
        // 168 + 5 = 173 bytes: one whole record and a remainder.
        QTest::newRow("taille pas multiple de 168") << alerte({1, "a", 45000, 0, 0, 0, 45000, false}) + QByteArray(5, 'x') << false;
        // A folder under the file's name cannot be read as a file whatever the user's rights,
        // whereas removing read permission would not stop an administrator.
        QTest::newRow("illisible") << QByteArray() << true;
    }
    void fichierIllisible()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, dossier);
        if (dossier)
            QVERIFY(QDir().mkpath(postit()));
        else
            QVERIFY(writeFileAtomically(postit(), contenu));
        TALERTE liste;
        liste.setFichier(postit());
        QString erreur;
        // The same list object goes through the failed load, the addition and the refused save,
        // since the refusal rests on the state that the load leaves behind.
        QVERIFY(!liste.charge(&erreur));
        QVERIFY2(erreur.contains(QDir::toNativeSeparators(postit())), qPrintable(erreur));
        QVERIFY(erreur.startsWith(QStringLiteral("Le fichier")) || erreur.startsWith(QStringLiteral("Impossible de lire")));
        QVERIFY(liste.lectureSeule());
        // The whole first record of the 173-byte file is not kept either: a damaged list shows
        // nothing, not a part of its lines.
        QCOMPARE(liste.nombre(), 0);
        // Adding in memory still works on a read-only list; it is the save that refuses.
        ajoute(liste, QStringLiteral("nouvelle"), le(1, 1, 2025));
        QVERIFY(!liste.sauve(&erreur));
        QVERIFY2(erreur.contains(QStringLiteral("PostIt.dtx")), qPrintable(erreur));
        // Only a file has contents to compare; for the folder, the next check shows that it is
        // still there.
        if (!dossier)
            QCOMPARE(lit(postit()), contenu);
        QVERIFY(QFileInfo(postit()).isDir() == dossier);
    }

    // The next reminder given by each warning choice for a reminder at T.
    void prochainRappel_data()
    {
        QTest::addColumn<int>("prevenir");
        QTest::addColumn<QDateTime>("quand");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDateTime>("attendu");
        const QDateTime t = le(12, 3, 2025, 9, 0);
        QTest::newRow("à l'heure") << 0 << t << "A l'heure pile" << t;
        QTest::newRow("15 min") << 1 << t << "15 minutes à l'avance" << le(12, 3, 2025, 8, 45);
        QTest::newRow("30 min") << 2 << t << "30 minutes à l'avance" << le(12, 3, 2025, 8, 30);
        QTest::newRow("1 h") << 3 << t << "1 heure à l'avance" << le(12, 3, 2025, 8, 0);
        QTest::newRow("4 h") << 4 << t << "4 heures à l'avance" << le(12, 3, 2025, 5, 0);
        // The choices in minutes and hours are subtracted from the moment itself, so 02:30 less 4
        // hours falls at 22:30 the day before.
        QTest::newRow("4 h la veille") << 4 << le(12, 3, 2025, 2, 30) << "4 heures à l'avance" << le(11, 3, 2025, 22, 30);
        // The choices in days drop the time of day and give midnight at the start of the day
        // reached.
        QTest::newRow("la veille") << 5 << t << "La veille" << le(11, 3, 2025);
        // 2024 is a leap year, so the day before 1 March is 29 February.
        QTest::newRow("la veille, 1er mars") << 5 << le(1, 3, 2024, 23, 59) << "La veille" << le(29, 2, 2024);
        QTest::newRow("4 jours") << 6 << t << "4 jours à l'avance" << le(8, 3, 2025);
        // Crosses both the month and the year: four days before 2 January 2025 is 29 December
        // 2024.
        QTest::newRow("4 jours, 2 janvier") << 6 << le(2, 1, 2025, 0, 10) << "4 jours à l'avance" << le(29, 12, 2024);
    }
    void prochainRappel()
    {
        QFETCH(int, prevenir);
        QFETCH(QDateTime, quand);
        QFETCH(QString, texte);
        QFETCH(QDateTime, attendu);
        // The label and the rule are checked with the same number, so the text a user picks cannot
        // drift from the delay applied.
        QCOMPARE(TALERTE::textePrevenir(prevenir), texte);
        QCOMPARE(TALERTE::prochainRappel(prevenir, quand), attendu);
    }

    // A reminder set "La veille" for 09:00 on 12 March is due just after midnight at the
    // start of 11 March, not at midnight itself; one "A l'heure pile" just after its time.
    void echeance_data()
    {
        QTest::addColumn<int>("prevenir");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<bool>("due");
        QTest::newRow("veille: 10/03 23:59") << 5 << le(10, 3, 2025, 23, 59, 59) << false;
        // The comparison is strict: a reminder is due once its time has passed, not at the same
        // instant.
        QTest::newRow("veille: 11/03 minuit") << 5 << le(11, 3, 2025) << false;
        QTest::newRow("veille: 11/03 00:00:01") << 5 << le(11, 3, 2025, 0, 0, 1) << true;
        QTest::newRow("veille: le jour même") << 5 << le(12, 3, 2025, 10, 0) << true;
        QTest::newRow("pile: 08:59") << 0 << le(12, 3, 2025, 8, 59) << false;
        QTest::newRow("pile: 09:00:01") << 0 << le(12, 3, 2025, 9, 0, 1) << true;
    }
    void echeance()
    {
        QFETCH(int, prevenir);
        QFETCH(QDateTime, instant);
        QFETCH(bool, due);
        T_TABLE_ALERTE a;
        // Only the next reminder time is filled in: whether a reminder is due is decided from it,
        // not from the date of the event.
        a.prochainRappel = TALERTE::prochainRappel(prevenir, le(12, 3, 2025, 9, 0));
        QCOMPARE(TALERTE::estDue(a, instant), due);
    }

    // "Me le rappeler plus tard" at moment N, by repeat choice: "1 fois par jour" at 16:20
    // makes the reminder due again just after midnight.
    void rappelPlusTard_data()
    {
        QTest::addColumn<int>("rappel");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDateTime>("attendu");
        const QDateTime n = le(12, 3, 2025, 16, 20);
        // The delay counts from the moment of the answer, not from the time the reminder was due,
        // here more than two months earlier.
        QTest::newRow("15 min") << 0 << n << "Toutes 15 minutes" << le(12, 3, 2025, 16, 35);
        QTest::newRow("30 min") << 1 << n << "Toutes 30 minutes" << le(12, 3, 2025, 16, 50);
        QTest::newRow("1 h") << 2 << n << "Toutes les heures" << le(12, 3, 2025, 17, 20);
        QTest::newRow("4 h, après minuit") << 3 << le(12, 3, 2025, 22, 0) << "Toutes les 4 heures" << le(13, 3, 2025, 2, 0);
        // Once a day means the next midnight, not 24 hours later: a snooze at 16:20 comes back
        // after less than eight hours.
        QTest::newRow("1 fois par jour") << 4 << n << "1 fois par jour" << le(13, 3, 2025);
        QTest::newRow("1 fois par jour, 31/12") << 4 << le(31, 12, 2025, 23, 59, 59) << "1 fois par jour" << le(1, 1, 2026);
    }
    void rappelPlusTard()
    {
        QFETCH(int, rappel);
        QFETCH(QDateTime, instant);
        QFETCH(QString, texte);
        QFETCH(QDateTime, attendu);
        QCOMPARE(TALERTE::texteRappel(rappel), texte);
        TALERTE liste;
        // Two reminders, coded 1 and 2, with the same time: only the one chosen through
        // courant.code may move.
        ajoute(liste, QStringLiteral("x"), le(1, 1, 2025), rappel);
        ajoute(liste, QStringLiteral("y"), le(1, 1, 2025), rappel);
        liste.courant.code = 1;
        QVERIFY(liste.rappelle(instant));
        QCOMPARE(liste.alertes().at(0).prochainRappel, attendu);
        QCOMPARE(liste.alertes().at(1).prochainRappel, le(1, 1, 2025));
        // No line has code 9, so there is nothing to snooze and the call says so.
        liste.courant.code = 9;
        QVERIFY(!liste.rappelle(instant));
    }

    // Three reminders due at one check show one after the other, the last first; the
    // answers delete, snooze, or leave one due; the file follows each answer; a check asked
    // for while one shows does nothing; the one left due shows again at the next check.
    void verificationDesEcheances()
    {
        // Replaces the current time seen by the check, so the results do not depend on when the
        // test runs. The test moves it forward further down.
        HorlogeTest horloge(le(12, 3, 2025, 16, 20));
        TALERTE liste;
        liste.setFichier(postit());
        // The codes follow the order of addition, 1 to 4. This reminder repeats once a day, the
        // others every 15 minutes.
        ajoute(liste, QStringLiteral("premier"), le(12, 3, 2025, 16, 0), 4);
        ajoute(liste, QStringLiteral("pas encore"), le(12, 3, 2025, 16, 30));
        ajoute(liste, QStringLiteral("deuxième"), le(12, 3, 2025, 16, 0));
        // One second before the clock's 16:20, so just due.
        ajoute(liste, QStringLiteral("troisième"), le(12, 3, 2025, 16, 19, 59));
        QVERIFY(liste.sauve());

        VerificationAlertes v(liste);
        QStringList montres;
        // Taken in the order of display: the third reminder is deleted, the second gets no
        // decision and stays due, the first is snoozed.
        QList<int> reponses = {VerificationAlertes::Supprimer, 0, VerificationAlertes::RappelerPlusTard};
        // Stands in for the reminder window: it receives the reminder to show and returns the
        // user's answer.
        v.montre = [&](const T_TABLE_ALERTE &a) {
            montres << a.motif;
            // A nested check that did show something would call this function again and take the
            // next answer from the list, so the order checked below would be wrong.
            v.verifie();  // the 30-second timer firing while the window shows
            return reponses.takeFirst();
        };
        v.verifie();
        QCOMPARE(montres, (QStringList{QStringLiteral("troisième"), QStringLiteral("deuxième"), QStringLiteral("premier")}));
        // The mark has to be cleared when the check ends, or the next check would do nothing.
        QVERIFY(!v.enCours());

        // Read by a second list from the disk. The test does not save after the answers, so what
        // it finds was written by the check itself.
        TALERTE relue;
        relue.setFichier(postit());
        QVERIFY(relue.charge());
        QCOMPARE(relue.nombre(), 3);
        QCOMPARE(relue.alertes().at(0).prochainRappel, le(13, 3, 2025));  // snoozed, once a day
        // After the deletion the lines left are "premier", "pas encore" and "deuxième", in the
        // order they were added.
        QCOMPARE(relue.alertes().at(2).motif, QStringLiteral("deuxième"));
        QCOMPARE(relue.alertes().at(2).prochainRappel, le(12, 3, 2025, 16, 0));

        montres.clear();
        reponses = {VerificationAlertes::RappelerPlusTard};
        // At 16:20:30 only "deuxième" is due: "premier" waits for midnight and "pas encore" for
        // 16:30.
        horloge.instant = horloge.instant.addSecs(30);
        v.verifie();
        QCOMPARE(montres, QStringList{QStringLiteral("deuxième")});
        // 16:20:30 plus 15 minutes, on the list in memory, which the check updates along with the
        // file.
        QCOMPARE(liste.alertes().at(2).prochainRappel, le(12, 3, 2025, 16, 35, 30));
    }

    // The command line lists the reminders (only the due ones with --due) and the traces,
    // as a table, CSV or JSON.
    void ligneDeCommande()
    {
        const Alerte due{4, "Rappeler M. Dupont", k12Mars9h, 0, 4, 5, k11Mars, true};
        // A date in 2100 keeps this reminder in the future without setting a clock. The quotes in
        // its text have to be escaped in the JSON output.
        const Alerte avenir{9, "Contr\xf4le \"annuel\"", 73051.5, 0, 0, 3, 73051.5 - 1.0 / 24, false};  // 01/01/2100
        QVERIFY(writeFileAtomically(postit(), alerte(due) + alerte(avenir)));
        // 45001.75 is 18:00 on 16 March 2023. The two spaces before the name must reach the output
        // unchanged.
        QVERIFY(writeFileAtomically(traces(), Octets(176).i32(0, 2).str(4, "G\xe9n\xe9ration d'un PDF - Facture N\xb0: FA0012 - M.  DUPONT")
                                                  .f64(168, 45001.75).bytes()));
        const QStringList racine = {QStringLiteral("--data-root"), m_racine};

        SortieCli s = lanceCli(racine + QStringList{QStringLiteral("postits"), QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(s.statut, 0);
        // The whole text is compared, so the names of the keys, their order and the date format
        // are fixed for programs that read this output.
        QCOMPARE(s.sortie.trimmed(),
                 QStringLiteral("[{\"code\":4,\"motif\":\"Rappeler M. Dupont\",\"date\":\"12/03/2025 09:00\",\"next\":\"11/03/2025 00:00\","
                                "\"repeat\":\"1 fois par jour\",\"warning\":\"La veille\",\"sound\":true},"
                                "{\"code\":9,\"motif\":\"Contrôle \\\"annuel\\\"\",\"date\":\"01/01/2100 12:00\",\"next\":\"01/01/2100 11:00\","
                                "\"repeat\":\"Toutes 15 minutes\",\"warning\":\"1 heure à l'avance\",\"sound\":false}]"));

        // Also covers the option written with an equals sign. The CSV lines end with CR LF, and
        // the reminder of 2100 is left out.
        s = lanceCli(racine + QStringList{QStringLiteral("postits"), QStringLiteral("--due"), QStringLiteral("--format=csv")});
        QCOMPARE(s.statut, 0);
        QCOMPARE(s.sortie, QStringLiteral("code,motif,date,next,repeat,warning,sound\r\n"
                                          "4,Rappeler M. Dupont,12/03/2025 09:00,11/03/2025 00:00,1 fois par jour,La veille,true\r\n"));

        // Without --format the output is a table: a line of titles and one line per reminder.
        s = lanceCli(racine + QStringList{QStringLiteral("postits")});
        QCOMPARE(s.statut, 0);
        const QStringList lignes = s.sortie.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lignes.size(), 3);
        QVERIFY2(lignes.at(0).startsWith(QStringLiteral("Code  Motif")), qPrintable(lignes.at(0)));
        // The table writes the sound as "oui" in its last column, where CSV and JSON write true.
        QVERIFY2(lignes.at(1).contains(QStringLiteral("La veille")) && lignes.at(1).endsWith(QStringLiteral("oui")), qPrintable(lignes.at(1)));

        s = lanceCli(racine + QStringList{QStringLiteral("traces"), QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(s.statut, 0);
        // Traces are listed with seconds, unlike the reminders.
        QCOMPARE(s.sortie.trimmed(), QStringLiteral("[{\"code\":2,\"date\":\"16/03/2023 18:00:00\","
                                                    "\"motif\":\"Génération d'un PDF - Facture N°: FA0012 - M.  DUPONT\"}]"));
    }

    // Wrong usage ends with 2; a damaged file with 1 and its name.
    void ligneDeCommandeEnEchec_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("abime");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("message");
        QTest::newRow("format inconnu") << QStringList{QStringLiteral("postits"), QStringLiteral("--format"), QStringLiteral("xml")}
                                        << false << 2 << "--format attend table, csv ou json";
        // --due belongs to "postits"; "traces" takes it for an unexpected argument.
        QTest::newRow("argument de trop") << QStringList{QStringLiteral("traces"), QStringLiteral("--due")} << false << 2
                                          << "argument inattendu : --due";
        QTest::newRow("post-it abîmés") << QStringList{QStringLiteral("postits")} << true << 1 << "PostIt.dtx";
        QTest::newRow("traces abîmées") << QStringList{QStringLiteral("traces")} << true << 1 << "Traces.dtx";
    }
    void ligneDeCommandeEnEchec()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, abime);
        QFETCH(int, statut);
        QFETCH(QString, message);
        if (abime) {
            // 200 is a multiple neither of 168 nor of 176, so the size alone makes both files
            // invalid.
            QVERIFY(writeFileAtomically(postit(), QByteArray(200, 'x')));
            QVERIFY(writeFileAtomically(traces(), QByteArray(200, 'x')));
        }
        const SortieCli s = lanceCli(QStringList{QStringLiteral("--data-root"), m_racine} + arguments);
        QCOMPARE(s.statut, statut);
        QVERIFY2(s.erreurs.contains(message), qPrintable(s.erreurs));
        // Nothing goes to the standard output on failure, so a script cannot take an error message
        // or half a list for data.
        QVERIFY(s.sortie.isEmpty());
    }
};

// Runs without a GUI application, so no display is needed: the check gets its answers from a
// function instead of a window.
QTEST_GUILESS_MAIN(TestAlertes)
#include "tst_alertes.moc"
