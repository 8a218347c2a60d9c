// The mail window driven as a user would: templates and their modified flag, the merge fields
// of the "Dossier" menu, "Voir", "Envoyer" to a real SMTP server on loopback (with the password
// asked when no keyring holds it), failures that keep what was typed, and the .eml file.
#include "TestEnv.h"
#include "core/MessagerieTest.h"
#include "output/ServeurSmtpTest.h"

#include "core/IniFile.h"
#include "core/MotDePasseMail.h"
#include "core/UDmFonction.h"
#include "output/ConnexionMail.h"
#include "output/ModelesMail.h"
#include "output/ui/Umail.h"
#include "reminders/ClassCourrier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// The first line of a template is the subject and the rest is the body. Each "< - ...>" is a merge
// field, replaced when the mail is shown or sent but kept as it stands in the edit fields.
const QString kModele = QStringLiteral("Votre < - Type de document> < - N° du document>\nBonjour < - Client/Nom>,\nCordialement\n");

// An invoice with what the window needs to fill in a mail. The numbered values feed the merge
// fields, whereas type, number, title and name also make up the trace line checked in envoyer().
DocumentMail documentExemple()
{
    DocumentMail d;
    // Value 1 replaces "Client/Nom", 14 the type of document and 16 its number: the template's
    // subject then reads "Votre Facture FA0012".
    d.champs.setValeur(1, QStringLiteral("M. DUPONT"));
    d.champs.setValeur(14, QStringLiteral("Facture"));
    d.champs.setValeur(16, QStringLiteral("FA0012"));
    // The spaces around the address are deliberate: the recipient field must show it trimmed.
    d.mailClient = QStringLiteral(" dupont@exemple.fr ");
    d.type = QStringLiteral("Facture");
    d.numero = QStringLiteral("FA0012");
    d.titreClient = QStringLiteral("M.");
    d.nomClient = QStringLiteral("DUPONT");
    // The PDF is supplied through a function instead of ready-made bytes; this one returns a tiny
    // fixed attachment whose name is looked for in the sent mail and in the .eml file.
    d.pdf = [](QString *) { return std::optional<PieceJointe>(PieceJointe{QStringLiteral("Facture FA0012.pdf"), "application/pdf", "%PDF-1.4 test"}); };
    return d;
}

// Finds a control by type and object name. The result is null if either does not match, and the
// tests use it directly, so renaming a control in the window means renaming it here.
template<typename T>
T *controle(QWidget &w, const char *nom)
{
    return w.findChild<T *>(QString::fromLatin1(nom));
}

// Runs `pendant` on the next modal window the action opens, then closes it.
void surFenetreModale(const std::function<void(QWidget *)> &pendant)
{
    // Must be called before the click that opens the window, since that click does not return
    // until the window is closed. The zero delay makes the timer fire inside the modal window's
    // own event loop. `pendant` is copied, but whatever it captures by reference must live until
    // the click returns.
    QTimer::singleShot(0, [pendant] {
        // Null if no modal window is open; `pendant` is still called, so that it can report this.
        QWidget *w = QApplication::activeModalWidget();
        pendant(w);
        if (w)
            w->close();
    });
}
} // namespace

// Each test gets its own home, settings and template, then works the window's controls by name.
// Password entry and file choices go through replaceable functions of the window, so no dialog
// waits for a user. Results are read back from the settings, the template files, the test server's
// folder or the saved .eml.
class TestFenetreMail : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;
    // Made once in initTestCase() and shared by all the tests; envoyer() gives it to both the
    // server and the connection.
    CertificatTest m_certificats;

    // Usable only between init() and cleanup(), while m_fonction exists.
    QString datas() const { return m_fonction->CheminDatas; }

private slots:
    void initTestCase() { QVERIFY(m_certificats.cree()); }

    void init()
    {
        m_home = std::make_unique<TestHome>();
        // Points the session bus at a socket inside the new home that nothing creates, so the
        // keyring of the machine running the tests is not reached and the password has to be asked
        // for.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("unix:path=") + m_home->path().toUtf8() + "/pas-de-bus");
        TDMFonction::Options o;
        o.racine = m_home->path() + QStringLiteral("/racine/");
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        m_fonction = std::make_unique<TDMFonction>(o);
        // Starts outside expert mode; changementDeModele() sets this again for each of its rows.
        m_fonction->reglages.Confirm = false;
        // Must be written before a window is built: the five templates made at the first showing
        // start from this text.
        QVERIFY(ecritFichier(datas() + ModelesMail::nomModele(), kModele.toUtf8()));
        // The password is remembered for the whole process, not per window. Without this, one kept
        // by envoyer() would carry over into a later test.
        MotDePasseMail::retiens({});
    }
    void cleanup()
    {
        m_fonction.reset();
        m_home.reset();
    }

    // First showing: the five templates are made, template 1 is loaded, the recipient is the
    // client's address, the copy follows the setting.
    void premiereOuverture()
    {
        // Set to false here so that the box starts unticked and the change written on closing can
        // be seen.
        m_fonction->reglages.EtreEnCopie = false;
        TFormMail w(documentExemple());
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Envoyer le document par mail"));
        for (int n = 1; n <= 5; ++n)
            QVERIFY(QFileInfo::exists(datas() + ModelesMail::nomFichier(n)));
        QVERIFY(controle<QToolButton>(w, "btnMessage1")->isChecked());
        // The template's first line has gone to the subject and the rest to the message, with the
        // merge fields not yet replaced.
        QCOMPARE(controle<QLineEdit>(w, "EdObjet")->text(), QStringLiteral("Votre < - Type de document> < - N° du document>"));
        QCOMPARE(controle<QPlainTextEdit>(w, "MemoMessage")->toPlainText(), QStringLiteral("Bonjour < - Client/Nom>,\nCordialement\n"));
        QCOMPARE(controle<QLineEdit>(w, "EdMailDest")->text(), QStringLiteral("dupont@exemple.fr"));
        QVERIFY(!controle<QCheckBox>(w, "CbEtreEnCopie")->isChecked());
        QCOMPARE(controle<QCheckBox>(w, "CbEtreEnCopie")->text(), QStringLiteral("Recevoir une copie."));
        // No certificate in the program folder: nothing to choose.
        QVERIFY(!controle<QGroupBox>(w, "GbTVA")->isEnabled());
        // Filling the fields from the template must not count as a change, or the user would be
        // asked to save a template never touched.
        QVERIFY(!w.modifie());
        // The window at its first size fits the smallest screen.
        QVERIFY(w.width() <= 1366 && w.height() <= 768);
        // A picture of the window is saved only if this environment variable names a folder;
        // otherwise the step does nothing.
        if (const QString captures = qEnvironmentVariable("ORDIVAL_CAPTURES"); !captures.isEmpty())
            w.grab().save(captures + QStringLiteral("/mail.png"));

        // Closing keeps the copy choice.
        controle<QCheckBox>(w, "CbEtreEnCopie")->setChecked(true);
        // The setting is written back when the window closes: the box was ticked just before, and
        // the setting is then true.
        controle<QPushButton>(w, "btn_close")->click();
        QVERIFY(m_fonction->reglages.EtreEnCopie);
    }

    // Typing in template 1 then choosing 3: asked outside expert mode, saved on yes, lost on
    // no; in expert mode saved without a question.
    void changementDeModele_data()
    {
        QTest::addColumn<bool>("expert");
        QTest::addColumn<bool>("reponse");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("enregistre");
        QTest::newRow("oui") << false << true << true << true;
        QTest::newRow("non") << false << false << true << false;
        // The answer is "no" on purpose: the text is saved all the same, which proves that no
        // answer is used in expert mode.
        QTest::newRow("expert") << true << false << false << true;
    }
    void changementDeModele()
    {
        QFETCH(bool, expert);
        QFETCH(bool, reponse);
        QFETCH(bool, question);
        QFETCH(bool, enregistre);
        MessagerieTest messagerie;
        // The answer the recorder gives to any confirmation asked while it exists.
        messagerie.reponse = reponse;
        m_fonction->reglages.Confirm = expert;
        TFormMail w(documentExemple());
        w.show();
        auto *memo = controle<QPlainTextEdit>(w, "MemoMessage");
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        // Real key presses are sent, as the modified flag has to react to typing.
        QTest::keyClicks(memo, QStringLiteral("PS : a bientot"));
        QVERIFY(w.modifie());
        controle<QToolButton>(w, "btnMessage3")->click();
        // The comparison works both ways: the question must be there when `question` is true and
        // absent when it is false. The space at the end is part of the text.
        QCOMPARE(messagerie.messages.contains(QStringLiteral("confirmation: Enregistrer ce modèle mail (il a été modifié) ? ")), question);
        QCOMPARE(w.modeleCourant(), 3);
        QVERIFY(controle<QToolButton>(w, "btnMessage3")->isChecked());
        QVERIFY(!w.modifie());
        // Template 1 is read again from disk, since the window now shows template 3.
        const ModeleMail un = *ModelesMail(datas()).lit(1);
        QCOMPARE(un.corps.contains(QStringLiteral("PS : a bientot")), enregistre);
        // The subject was not touched, so it must survive whether or not the body was saved.
        QCOMPARE(un.objet, QStringLiteral("Votre < - Type de document> < - N° du document>"));
        // The number is already in the settings file while the first window is still open, which
        // lets the second window below start on template 3.
        QCOMPARE(ConnexionMail::numeroModele(IniFile(m_fonction->cheminSettingsIni())), 3);

        // The next showing opens on template 3.
        TFormMail encore(documentExemple());
        encore.show();
        QVERIFY(controle<QToolButton>(encore, "btnMessage3")->isChecked());
    }

    // A field of the "Dossier" menu goes where the cursor is; with neither text focused it
    // only reaches the clipboard.
    void champs()
    {
        TFormMail w(documentExemple());
        w.show();
        // setFocus() gives a field the focus only in the active window, and the menu picks its
        // target from the focus.
        QApplication::setActiveWindow(&w);
        QMenu *menu = controle<QToolButton>(w, "btnDossier")->menu();
        QCOMPARE(menu->actions().size(), 16);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Nom du client"));
        // Finds a menu entry by its visible text. It gives null for an unknown text, and the
        // callers trigger the result directly, so these texts must match the menu exactly.
        const auto action = [&](const QString &texte) {
            for (QAction *a : menu->actions())
                if (a->text() == texte)
                    return a;
            return static_cast<QAction *>(nullptr);
        };

        auto *objet = controle<QLineEdit>(w, "EdObjet");
        objet->setFocus();
        objet->setCursorPosition(0);
        // With the cursor at position 0 the field lands before "Votre". This one has no group in
        // its name, whereas the client's fields carry "Client/".
        action(QStringLiteral("TTC"))->trigger();
        QVERIFY(objet->text().startsWith(QStringLiteral("< - TTC>Votre")));

        auto *memo = controle<QPlainTextEdit>(w, "MemoMessage");
        memo->setFocus();
        memo->moveCursor(QTextCursor::Start);
        action(QStringLiteral("N° TVA du client"))->trigger();
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("< - Client/N° TVA du client>Bonjour")));

        auto *dest = controle<QLineEdit>(w, "EdMailDest");
        dest->setFocus();
        action(QStringLiteral("Commune"))->trigger();
        // The recipient field has the focus but is not a target for merge fields: its text is
        // unchanged and the field can be pasted from the clipboard.
        QCOMPARE(dest->text(), QStringLiteral("dupont@exemple.fr"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("< - Client/Commune>"));
    }

    // "Voir": the merged subject and message; unbalanced brackets are warned about and shown
    // unchanged.
    void voir()
    {
        MessagerieTest messagerie;
        TFormMail w(documentExemple());
        w.show();
        QString vu;
        // Set up before the click, which blocks while the preview is open. The checks inside run
        // during that time, and `vu` is filled by the time the click returns.
        surFenetreModale([&](QWidget *f) {
            QVERIFY(f);
            QCOMPARE(f->windowTitle(), QStringLiteral("Corps du message Mail"));
            vu = f->findChild<QPlainTextEdit *>()->toPlainText();
            if (const QString captures = qEnvironmentVariable("ORDIVAL_CAPTURES"); !captures.isEmpty())
                f->grab().save(captures + QStringLiteral("/voir.png"));
        });
        controle<QPushButton>(w, "btnVoir")->click();
        // The preview is the subject line, a row of 34 asterisks, then the merged body.
        QCOMPARE(vu, QStringLiteral("Objet du message: Votre Facture FA0012\n") + QString(34, QLatin1Char('*'))
                         + QStringLiteral("\nBonjour M. DUPONT,\nCordialement\n"));
        QVERIFY(messagerie.messages.isEmpty());

        // An opening bracket with no closing one. The subject is still correct, but its fields
        // stay unmerged too, as the next checks show: one fault in the body stops the merge for
        // the whole mail.
        controle<QPlainTextEdit>(w, "MemoMessage")->setPlainText(QStringLiteral("Prix < 100"));
        surFenetreModale([&](QWidget *f) { vu = f->findChild<QPlainTextEdit *>()->toPlainText(); });
        controle<QPushButton>(w, "btnVoir")->click();
        QVERIFY(vu.endsWith(QStringLiteral("Prix < 100")));
        QVERIFY(vu.contains(QStringLiteral("< - Type de document>")));
        QCOMPARE(messagerie.messages.size(), 1);
        QVERIFY(messagerie.messages.first().startsWith(QStringLiteral("avertissement: Le texte de votre mail n'est pas correctement formaté.")));
    }

    // "Envoyer" with a login and no keyring: the password is asked once, kept for the session;
    // the message arrives with the PDF; the trace line is added; the window closes.
    void envoyer()
    {
        MessagerieTest messagerie;
        const QString recus = m_home->path() + QStringLiteral("/recus");
        ServeurSmtp serveur;
        // The server offers STARTTLS, requires this login and puts what it receives in `recus`.
        // The accent in the password checks that it is encoded the same way on both sides.
        QVERIFY(serveur.demarre(QStringLiteral("starttls"), recus,
                                m_certificats.options() + QStringList{QStringLiteral("--login"), QStringLiteral("artisan:pàss")}));
        IniFile ini(m_fonction->cheminSettingsIni());
        ConnexionMail c;
        c.smtp = QStringLiteral("127.0.0.1");
        // The port is known only once the server has started, so the settings are written after
        // it.
        c.port = QString::number(serveur.port);
        c.mail = QStringLiteral("artisan@exemple.fr");
        c.compte = QStringLiteral("artisan");
        c.tls = true;
        c.certificat = m_certificats.certificat;
        c.ecrit(ini);
        QVERIFY(ini.save());

        TFormMail w(documentExemple());
        w.show();
        QStringList demandes;
        // Stands in for the password dialog and notes each account asked about; the single entry
        // checked below proves that it was asked once.
        w.demandeMotDePasse = [&](const QString &compte) {
            demandes << compte;
            return QStringLiteral("pàss");
        };
        controle<QCheckBox>(w, "CbEtreEnCopie")->setChecked(false);
        controle<QPushButton>(w, "btnEnvoyer")->click();
        QCOMPARE(messagerie.messages, QStringList{QStringLiteral("information: Le mail a été envoyé à dupont@exemple.fr.")});
        QCOMPARE(demandes, QStringList{QStringLiteral("artisan")});
        QVERIFY(!w.isVisible());
        // The password is kept in memory for the session; the check on the settings file further
        // down makes sure it was not written there.
        QCOMPARE(MotDePasseMail::lit().motDePasse, QStringLiteral("pàss"));

        // The server numbers what it receives: 1.json holds details of the exchange such as the
        // login, and 1.eml the message itself.
        const QJsonObject enveloppe = QJsonDocument::fromJson(contenuFichier(recus + QStringLiteral("/1.json"))).object();
        QCOMPARE(enveloppe.value(QStringLiteral("login")).toString(), QStringLiteral("artisan"));
        const QByteArray recu = contenuFichier(recus + QStringLiteral("/1.eml"));
        // Including the line ending makes sure that nothing follows the merged subject.
        QVERIFY(recu.contains("Subject: Votre Facture FA0012\r\n"));
        QVERIFY(recu.contains("filename=\"Facture FA0012.pdf\""));
        QVERIFY(!contenuFichier(m_fonction->cheminSettingsIni()).contains("pàss"));

        TCourrier traces;
        traces.setFichier(datas() + TCourrier::nomFichier());
        QVERIFY(traces.charge());
        QCOMPARE(traces.lignes().size(), 1);
        // Two spaces separate "M." and "DUPONT": this line is built from titreClient and
        // nomClient, not from merge value 1, which has a single space.
        QCOMPARE(traces.lignes().first().motif, QStringLiteral("Envoi par mail - Facture N°: FA0012 - M.  DUPONT"));
    }

    // A refused sending keeps the window and everything typed in it.
    void echec()
    {
        MessagerieTest messagerie;
        TFormMail w(documentExemple());
        w.show();
        // The first address is valid and the second has no dot in its domain. The error names just
        // the second, so the addresses in the list are checked one by one, and a valid one does
        // not let the mail through.
        controle<QLineEdit>(w, "EdMailDest")->setText(QStringLiteral("dupont@exemple.fr, durand@exemple"));
        controle<QPlainTextEdit>(w, "MemoMessage")->setPlainText(QStringLiteral("Texte tapé"));
        controle<QPushButton>(w, "btnEnvoyer")->click();
        QCOMPARE(messagerie.messages,
                 QStringList{QStringLiteral("erreur: L'adresse « durand@exemple » n'est pas une adresse mail valide.")});
        QVERIFY(w.isVisible());
        QCOMPARE(controle<QPlainTextEdit>(w, "MemoMessage")->toPlainText(), QStringLiteral("Texte tapé"));

        // No server configured (the sender's address is): said, and nothing goes out.
        m_fonction->ecritReglage(ConnexionMail::Section, QStringLiteral("Mail"), QStringLiteral("artisan@exemple.fr"));
        // Cleared so that the count below covers the second attempt alone.
        messagerie.messages.clear();
        // The address must be valid this time, or its error would come up again instead of the one
        // about the server.
        controle<QLineEdit>(w, "EdMailDest")->setText(QStringLiteral("dupont@exemple.fr"));
        controle<QPushButton>(w, "btnEnvoyer")->click();
        QCOMPARE(messagerie.messages.size(), 1);
        QVERIFY(messagerie.messages.first().startsWith(QStringLiteral("erreur: Aucun serveur d'envoi (SMTP) n'est configuré")));
        QVERIFY(w.isVisible());
    }

    // "Enregistrer en .eml" with an extra attachment: the file a mail program opens.
    void enregistrerEml()
    {
        MessagerieTest messagerie;
        IniFile ini(m_fonction->cheminSettingsIni());
        // No server is started in this test: saving to a file works without one.
        ConnexionMail c;
        c.smtp = QStringLiteral("smtp.exemple.fr");
        c.mail = QStringLiteral("artisan@exemple.fr");
        c.ecrit(ini);
        QVERIFY(ini.save());
        // The space and the "ç" are there to force an encoded attachment name.
        const QString plan = m_home->path() + QStringLiteral("/Plan façade.txt");
        QVERIFY(ecritFichier(plan, "plan"));

        TFormMail w(documentExemple());
        w.show();
        // Replaces the file chooser: the window gets this path as if the user had picked it.
        w.choisitPieceJointe = [&] { return plan; };
        controle<QPushButton>(w, "btnJoindre")->click();
        QCOMPARE(controle<QLineEdit>(w, "EdPieceJointe")->text(), QDir::toNativeSeparators(plan));
        QString propose;
        // Given without an extension; the window adds ".eml", as the reads below show.
        const QString eml = m_home->path() + QStringLiteral("/mail");
        // Receives the name the window suggests and returns the one chosen, so both sides of the
        // exchange can be checked.
        w.choisitFichierEml = [&](const QString &p) {
            propose = p;
            return eml;
        };
        controle<QPushButton>(w, "btnEml")->click();
        QVERIFY(propose.endsWith(QStringLiteral("Facture FA0012.eml")));
        const QByteArray octets = contenuFichier(eml + QStringLiteral(".eml"));
        QVERIFY(octets.contains("Subject: Votre Facture FA0012\r\n"));
        // The name is percent-encoded UTF-8: the space gives %20 and "ç" the two bytes C3 A7. The
        // invoice's plain ASCII name keeps the ordinary quoted form.
        QVERIFY(octets.contains("filename*=UTF-8''Plan%20fa%C3%A7ade.txt"));
        QVERIFY(octets.contains("filename=\"Facture FA0012.pdf\""));
        QCOMPARE(messagerie.messages.size(), 1);
        QVERIFY(messagerie.messages.first().startsWith(QStringLiteral("information: Le mail est enregistré dans ")));

        // "Effacer" drops the extra attachment.
        controle<QPushButton>(w, "btnEffacer")->click();
        QVERIFY(controle<QLineEdit>(w, "EdPieceJointe")->text().isEmpty());
        // Saves over the same file, so the missing "Plan" shows that the attachment is gone from
        // the mail and not just from the field.
        controle<QPushButton>(w, "btnEml")->click();
        QVERIFY(!contenuFichier(eml + QStringLiteral(".eml")).contains("Plan"));
    }
};

QTEST_MAIN(TestFenetreMail)
#include "tst_fenetremail.moc"
