// ordival-cli mail against real SMTP servers started on loopback (Python's aiosmtpd): plain,
// STARTTLS and TLS from the first byte with a certificate made here, with and without a login;
// then the failures a user meets. The received message is read back with Python's email
// package; its PDF must show what "ordival-cli pdf" writes.
#include "TestEnv.h"
#include "output/ServeurSmtpTest.h"

#include "core/Fichiers.h"
#include "core/IniFile.h"
#include "output/ModelesMail.h"
#include "reminders/ClassCourrier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

namespace {
const QString kFacture = QStringLiteral("SCI LES TILLEULS###28-04-2025 17-02-51.xml");
// Accents and a blank make sure the password reaches the server with its exact UTF-8 bytes.
const QString kMotDePasse = QStringLiteral("pàss wörd");

// The final "-" makes pdftotext print to its standard output, and "-layout" keeps the placing of
// the text on the page, so a shifted column shows up as a difference too.
QString texte(const QString &pdf)
{
    return sortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}
} // namespace

// Each test writes the settings with connexion, runs the program with mail, then looks at what the
// server stored, at the trace file and at the settings. The certificate is made once for the run,
// while the home folder and data root are rebuilt for every row. The server must be started before
// connexion is called, because its port is not known earlier.
class TestEnvoiMail : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Lives as long as the test object, because the paths taken from it in initTestCase are used
    // by all the rows that follow.
    CertificatTest m_certificats;
    QString m_racine;
    QString m_certificat;
    QString m_cle;

    // Valid only once init has set the data root; the same holds for the two paths below.
    QString datas() const { return m_racine + QStringLiteral("/Ordival/Datas/"); }
    QString dossier() const { return m_racine + QStringLiteral("/Ordival/Dossiers/") + kFacture; }
    // The server writes what it accepts here, numbered from 1: "1.eml" for the message and
    // "1.json" for its envelope.
    QString recus() const { return m_home->path() + QStringLiteral("/recus"); }

    // Runs the command on document 1 of the test job. The arguments given come last, so a test
    // states only what it varies.
    SortieCli mail(const QStringList &arguments) const
    {
        return lanceCli(QStringList{QStringLiteral("--data-root"), m_racine, QStringLiteral("mail"), dossier(), QStringLiteral("--doc"),
                                    QStringLiteral("1")}
                        + arguments);
    }

    // Section "Connect" as the settings window writes it.
    void connexion(int port, bool ssl, bool tls, bool compte, bool certificat = true, const QString &motDePasse = {})
    {
        // In a new home the settings folder may not exist yet, and saving needs it.
        QDir().mkpath(QFileInfo(m_home->settingsIni()).absolutePath());
        IniFile ini(m_home->settingsIni());
        ini.setValue(QStringLiteral("Connect"), QStringLiteral("Smtp"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("Connect"), QStringLiteral("Port"), QString::number(port));
        // Mail and MailPublic differ on purpose: the first must come out as the envelope's sender,
        // the second as the reply address.
        ini.setValue(QStringLiteral("Connect"), QStringLiteral("Mail"), QStringLiteral("artisan@exemple.fr"));
        ini.setValue(QStringLiteral("Connect"), QStringLiteral("MailPublic"), QStringLiteral("contact@exemple.fr"));
        // An empty account together with no password means no login is tried.
        ini.setValue(QStringLiteral("Connect"), QStringLiteral("Compte"), compte ? QStringLiteral("artisan") : QString());
        ini.setValue(QStringLiteral("Connect"), QStringLiteral("SSL"), ssl ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setValue(QStringLiteral("Connect"), QStringLiteral("TLS"), tls ? QStringLiteral("1") : QStringLiteral("0"));
        // Without this entry the server's certificate, made for the test, is unknown to the
        // program, which is what two rows of echecs_data need.
        ini.setValue(QStringLiteral("Connect"), QStringLiteral("Certificat"), certificat ? m_certificat : QString());
        // The entry is written only when a password is given, so that its absence at the end of
        // envoi means something.
        if (!motDePasse.isEmpty())
            ini.setValue(QStringLiteral("Connect"), QStringLiteral("Mdp"), motDePasse);
        // On in every test, which is why the sender is expected among the envelope's recipients.
        ini.setValue(QStringLiteral("GeneralSettingsORV"), QStringLiteral("EtreEnCopie"), QStringLiteral("1"));
        QVERIFY(ini.save());
    }

    QJsonObject litMessage(const QString &eml) const
    {
        // The script also saves the attachments in "pieces", where verifieMessage picks up the
        // PDF.
        const QString sortie = sortieOutil(QStringLiteral("/usr/bin/python3"),
                                           {QStringLiteral(ORDIVAL_FIXTURES "/output/lit_mail.py"), eml, m_home->path() + QStringLiteral("/pieces")});
        return QJsonDocument::fromJson(sortie.toUtf8()).object();
    }

    // The received message carries the merged template 2 and the document's PDF.
    void verifieMessage(const QString &eml)
    {
        const QJsonObject m = litMessage(eml);
        const QString objet = m.value(QStringLiteral("subject")).toString();
        // Only the fixed parts of the template are compared, since the number between them comes
        // from the document.
        QVERIFY2(objet.startsWith(QStringLiteral("Votre Facture n° ")) && objet.endsWith(QStringLiteral(" – été")), qPrintable(objet));
        const QString corps = m.value(QStringLiteral("body")).toString();
        QVERIFY2(corps.startsWith(QStringLiteral("Bonjour ")) && corps.contains(QStringLiteral("SCI LES TILLEULS,\n")), qPrintable(corps));
        QVERIFY(corps.contains(QStringLiteral("À bientôt")));
        // A "<" left in the body would be a tag that was not replaced, and "NON RESOLU" a tag
        // whose name is unknown.
        QVERIFY(!corps.contains(QLatin1Char('<')) && !corps.contains(QStringLiteral("NON RESOLU")));
        QCOMPARE(m.value(QStringLiteral("to")).toString(), QStringLiteral("client@exemple.fr"));
        QCOMPARE(m.value(QStringLiteral("reply_to")).toString(), QStringLiteral("contact@exemple.fr"));
        const QJsonArray pieces = m.value(QStringLiteral("attachments")).toArray();
        QCOMPARE(pieces.size(), 1);
        const QString nom = pieces[0].toObject().value(QStringLiteral("nom")).toString();
        QVERIFY2(nom.startsWith(QStringLiteral("Facture ")) && nom.endsWith(QStringLiteral(".pdf")), qPrintable(nom));

        const QString reference = m_home->path() + QStringLiteral("/reference.pdf");
        // The reference is made by the pdf command from the same document at the time of the test,
        // so a change in the layout needs no update here.
        const SortieCli pdf = lanceCli({QStringLiteral("--data-root"), m_racine, QStringLiteral("pdf"), dossier(), QStringLiteral("--doc"),
                                        QStringLiteral("1"), QStringLiteral("-o"), reference});
        QCOMPARE(pdf.statut, 0);
        const QString attendu = texte(reference);
        // Makes sure the reference holds real text; two empty extractions would otherwise compare
        // as equal.
        QVERIFY(attendu.contains(QStringLiteral("Facture")));
        // The text of the two files is compared, not their bytes.
        QCOMPARE(texte(m_home->path() + QStringLiteral("/pieces/") + nom), attendu);
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the tests of the class, as none could start a
        // server.
        QVERIFY(m_certificats.cree());
        m_certificat = m_certificats.certificat;
        m_cle = m_certificats.cle;
    }

    void init()
    {
        // Replaces the home folder of the previous row, with its settings, received messages and
        // traces.
        m_home = std::make_unique<TestHome>();
        m_racine = m_home->path() + QStringLiteral("/racine");
        // Tests work on a copy of the program's template folder, so the traces and mail templates
        // they write never reach the source tree.
        QVERIFY(fichiers::copieDossier(QStringLiteral(ORDIVAL_PROGRAM_DIR "/template"), m_racine + QStringLiteral("/Ordival")));
        // Template 2, with accents and fields in both the subject and the message.
        const ModelesMail modeles(datas());
        // Must come before the next step: when the first template is missing, prepare rewrites all
        // five and would wipe out a template 2 written earlier.
        QVERIFY(modeles.prepare());
        QVERIFY(modeles.ecrit(2, {QStringLiteral("Votre < - Type de document> n° < - N° du document> – été"),
                                  QStringLiteral("Bonjour < - Client/Nom>,\n\nCi-joint « < - Titre du document> » : < - TTC>.\nÀ bientôt,\n")}));
        // No keyring of the user's desktop is ever reached.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("unix:path=") + m_home->path().toUtf8() + "/pas-de-bus");
        // Environment variables belong to the whole process, so a password set by the previous row
        // would otherwise still be there.
        qunsetenv("ORDIVAL_SMTP_PASSWORD");
    }

    void envoi_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("compte");
        // The names cross over: the server mode "starttls" goes with the setting TLS, and the mode
        // "tls", encrypted from the first byte, goes with the setting SSL.
        QTest::newRow("sans chiffrement, sans identification") << "plain" << false << false << false;
        QTest::newRow("sans chiffrement, avec identification") << "plain" << false << false << true;
        QTest::newRow("TLS (STARTTLS), avec identification") << "starttls" << false << true << true;
        QTest::newRow("TLS (STARTTLS), sans identification") << "starttls" << false << true << false;
        QTest::newRow("SSL, avec identification") << "tls" << true << false << true;
        QTest::newRow("SSL, sans identification") << "tls" << true << false << false;
    }
    void envoi()
    {
        QFETCH(QString, mode);
        QFETCH(bool, ssl);
        QFETCH(bool, tls);
        QFETCH(bool, compte);
        // The one from an older version's Settings.ini; the keyring is absent here, so the
        // password serves this sending and leaves the file.
        const bool ancien = compte && mode == QLatin1String("plain");
        // Given in every mode, even the one without encryption, which keeps a single way of
        // starting the server.
        QStringList options{QStringLiteral("--cert"), m_certificat, QStringLiteral("--key"), m_cle};
        // The server then expects this exact account and password.
        if (compte)
            options << QStringLiteral("--login") << QStringLiteral("artisan:") + kMotDePasse;
        ServeurSmtp serveur;
        QVERIFY(serveur.demarre(mode, recus(), options));
        // The port comes from the running server. The password goes into the settings only for the
        // row that plays the older file.
        connexion(serveur.port, ssl, tls, compte, true, ancien ? kMotDePasse : QString());
        // The other rows with a login get the password through the environment, so the settings
        // file never holds it.
        if (compte && !ancien)
            qputenv("ORDIVAL_SMTP_PASSWORD", kMotDePasse.toUtf8());

        const SortieCli r = mail({QStringLiteral("--to"), QStringLiteral("client@exemple.fr"), QStringLiteral("--template"), QStringLiteral("2"),
                                  QStringLiteral("--timeout"), QStringLiteral("20")});
        QVERIFY2(r.statut == 0, qPrintable(r.erreurs));
        QVERIFY(r.sortie.startsWith(QStringLiteral("Mail envoyé à client@exemple.fr : Facture ")));

        // The envelope is what the server was told during the exchange, apart from the headers in
        // the message itself.
        const QJsonObject enveloppe = QJsonDocument::fromJson(contenuFichier(recus() + QStringLiteral("/1.json"))).object();
        QCOMPARE(enveloppe.value(QStringLiteral("from")).toString(), QStringLiteral("artisan@exemple.fr"));
        // "Etre en copie": the sender is a recipient of the envelope.
        QCOMPARE(enveloppe.value(QStringLiteral("to")).toArray(),
                 QJsonArray({QStringLiteral("client@exemple.fr"), QStringLiteral("artisan@exemple.fr")}));
        // Empty when no login took place, so the rows without an account also prove that none was
        // tried.
        QCOMPARE(enveloppe.value(QStringLiteral("login")).toString(), compte ? QStringLiteral("artisan") : QString());
        // Seen from the server's side: the mail really travelled encrypted, whatever the settings
        // claim.
        QCOMPARE(enveloppe.value(QStringLiteral("tls")).toBool(), ssl || tls);
        verifieMessage(recus() + QStringLiteral("/1.eml"));

        TCourrier traces;
        traces.setFichier(datas() + TCourrier::nomFichier());
        QVERIFY(traces.charge());
        // Checked first because first() must not be called on an empty list.
        QVERIFY(!traces.lignes().isEmpty());
        QVERIFY2(traces.lignes().first().motif.startsWith(QStringLiteral("Envoi par mail - Facture N°: ")), qPrintable(traces.lignes().first().motif));

        // Never a password in the settings file.
        const QByteArray ini = contenuFichier(m_home->settingsIni());
        // An empty read would satisfy the two checks below without proving anything.
        QVERIFY(!ini.isEmpty());
        QVERIFY(!ini.contains(kMotDePasse.toUtf8()));
        // The entry itself is gone, not just its value.
        QVERIFY(!ini.contains("Mdp"));
    }

    // What went wrong is said in French with the server's own words; nothing is sent,
    // nothing is traced.
    void echecs_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("certificat");
        QTest::addColumn<QString>("destinataires");
        QTest::addColumn<QStringList>("attendus");
        const QString client = QStringLiteral("client@exemple.fr");
        // An empty mode tells echecs to start no server at all.
        QTest::newRow("aucun serveur") << "" << QStringList() << false << false << true << client
                                       << QStringList{"Impossible de se connecter au serveur d'envoi « 127.0.0.1 »"};
        // This option also makes echecs write an account name in the settings. 535 is the SMTP
        // code for a refused login.
        QTest::newRow("identification refusée") << "plain" << QStringList{"--refuse-login"} << false << false << true << client
                                                << QStringList{"a refusé l'identification du compte « artisan »", "Réponse du serveur : 535"};
        // The first address is good, but one refusal stops the whole mail: the test expects no
        // stored message, not one with a recipient fewer.
        QTest::newRow("destinataire refusé") << "plain" << QStringList() << false << false << true << "client@exemple.fr, refuse@exemple.fr"
                                             << QStringList{"Le serveur a refusé le destinataire « refuse@exemple.fr ».", "Réponse du serveur : 550"};
        QTest::newRow("certificat inconnu") << "tls" << QStringList() << true << false << false << client
                                            << QStringList{"n'est pas reconnu", "indiquez son certificat dans la configuration"};
        QTest::newRow("certificat inconnu, STARTTLS") << "starttls" << QStringList() << false << true << false << client
                                                      << QStringList{"n'est pas reconnu"};
        // Encryption is asked for and the server does not offer it: the sending must fail rather
        // than go on in clear.
        QTest::newRow("STARTTLS absent") << "plain" << QStringList() << false << true << true << client
                                         << QStringList{"ne propose pas de connexion chiffrée"};
        // The server accepts the connection and says nothing. The 2 seconds in the text come from
        // the "--timeout" option passed by echecs.
        QTest::newRow("serveur muet") << "silent" << QStringList() << false << false << true << client
                                      << QStringList{"ne répond pas (pas de réponse en 2 secondes)"};
        // Stopped by the program's own address check, even though a working server is waiting.
        QTest::newRow("adresse fausse") << "plain" << QStringList() << false << false << true << "client@exemple.fr,client@exemple"
                                        << QStringList{"L'adresse « client@exemple » n'est pas une adresse mail valide."};
    }
    void echecs()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, options);
        QFETCH(bool, ssl);
        QFETCH(bool, tls);
        QFETCH(bool, certificat);
        QFETCH(QString, destinataires);
        QFETCH(QStringList, attendus);
        ServeurSmtp serveur;
        int port = 0;
        if (mode.isEmpty()) {
            // A port nobody listens on any more.
            QTcpServer libre;
            // No port is given, so the system picks a free one. The listener closes at the end of
            // this block, and the program then finds nobody at that port.
            QVERIFY(libre.listen(QHostAddress::LocalHost));
            port = libre.serverPort();
        } else {
            QVERIFY(serveur.demarre(mode, recus(), options + QStringList{QStringLiteral("--cert"), m_certificat, QStringLiteral("--key"), m_cle}));
            port = serveur.port;
        }
        connexion(port, ssl, tls, options.contains(QStringLiteral("--refuse-login")), certificat);
        qputenv("ORDIVAL_SMTP_PASSWORD", kMotDePasse.toUtf8());

        const SortieCli r = mail({QStringLiteral("--to"), destinataires, QStringLiteral("--timeout"), QStringLiteral("2")});
        // Status 1 means that the sending failed; a wrong command line gives 2, as usage checks.
        QCOMPARE(r.statut, 1);
        for (const QString &attendu : attendus)
            QVERIFY2(r.erreurs.contains(attendu), qPrintable(r.erreurs));
        QVERIFY(!QFileInfo::exists(recus() + QStringLiteral("/1.eml")));
        // The trace file must not even exist, since a mail that did not leave must not be recorded
        // as sent.
        QVERIFY(!QFileInfo::exists(datas() + TCourrier::nomFichier()));
    }

    // "Enregistrer en .eml": the message a mail program sends as it stands, nothing sent.
    void fichierEml()
    {
        // No server is started and nothing here listens on port 1, so success shows that writing
        // the file needs no connection.
        connexion(1, false, false, false);
        const QString eml = m_home->path() + QStringLiteral("/envoi.eml");
        const SortieCli r = mail({QStringLiteral("--to"), QStringLiteral("client@exemple.fr"), QStringLiteral("--template"), QStringLiteral("2"),
                                  QStringLiteral("--eml"), eml});
        QVERIFY2(r.statut == 0, qPrintable(r.erreurs));
        // The file must pass the same checks as a message received by a server.
        verifieMessage(eml);
        // "Date" may be the very first header, with no line end before it, hence the two forms.
        QVERIFY(contenuFichier(eml).contains("\r\nDate: ") || contenuFichier(eml).startsWith("Date: "));
        QVERIFY(contenuFichier(eml).contains("\r\nMessage-ID: <"));
    }

    void usage()
    {
        // A missing recipient is an error of usage, reported with status 2 and not 1.
        QCOMPARE(mail({}).statut, 2);
        // Templates are numbered 1 to 5, so 6 is just past the end.
        QCOMPARE(mail({QStringLiteral("--to"), QStringLiteral("a@bc.fr"), QStringLiteral("--template"), QStringLiteral("6")}).statut, 2);
        // A password is not accepted on the command line; the tests above pass it through the
        // environment or the settings file.
        QCOMPARE(mail({QStringLiteral("--to"), QStringLiteral("a@bc.fr"), QStringLiteral("--password"), QStringLiteral("x")}).statut, 2);
    }
};

QTEST_MAIN(TestEnvoiMail)
#include "tst_envoimail.moc"
