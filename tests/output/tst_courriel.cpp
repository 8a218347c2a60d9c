// The mail's own rules, without a server: the merge of the document fields, the five
// templates, the MIME message read back by Python's email package as a mail program would,
// and the checks made before anything is sent.
#include "TestEnv.h"

#include "output/ConnexionMail.h"
#include "output/CourrielDocument.h"
#include "output/FusionMail.h"
#include "output/MessageMime.h"
#include "output/ModelesMail.h"
#include "output/UGenerateurEtat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

namespace {
// Every code first gets a placeholder such as "v5", so a merge that picks the wrong field shows
// which one it took. Codes 1, 14, 16 and 17 then get readable values, because the rows of
// fusion_data expect them for the tags "< - Client/Nom>", "< - Type de document>", "< - N° du
// document>" and "< - TTC>".
ChampsDocument champsExemple()
{
    ChampsDocument c;
    // Codes start at 1 and Nombre is itself a valid code, hence the inclusive bound.
    for (int code = 1; code <= ChampsDocument::Nombre; ++code)
        c.setValeur(code, QStringLiteral("v%1").arg(code));
    c.setValeur(1, QStringLiteral("M. DUPONT"));
    c.setValeur(14, QStringLiteral("Facture"));
    c.setValeur(16, QStringLiteral("FA0012"));
    c.setValeur(17, QStringLiteral("1 234,50 €"));
    return c;
}

// The message as Python's email package reads it; its attachments go to `dossier`.
QJsonObject litMessage(const QByteArray &octets, const QString &dossier)
{
    // The script takes a path, so the bytes go to disk untouched before it runs.
    const QString eml = dossier + QStringLiteral("/message.eml");
    ecritFichier(eml, octets);
    const QString sortie = sortieOutil(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral(ORDIVAL_FIXTURES "/output/lit_mail.py"), eml, dossier + QStringLiteral("/pieces")});
    // If the script prints something other than JSON, the object comes back empty and the
    // comparisons on its text values fail.
    return QJsonDocument::fromJson(sortie.toUtf8()).object();
}
} // namespace

// Each slot ending in "_data" supplies the rows of the slot with the same name without that
// ending. No state is shared between tests: each builds its own fields, message or settings, and
// those that touch the disk create their own TestHome.
class TestCourriel : public QObject
{
    Q_OBJECT

private slots:
    void fusion_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<bool>("malFormate");
        // A tag runs from "<" to ">", and the blank and dash after "<" belong to its name. Nothing
        // is added around the value, so "Bonjour" and "M. DUPONT" end up stuck together.
        QTest::newRow("champ entre un mot et une virgule") << "Bonjour< - Client/Nom>," << "BonjourM. DUPONT," << false;
        QTest::newRow("dernier caractère copié") << "< - N° du document>x" << "FA0012x" << false;
        // Two tags with nothing between them: "Facture" and "FA0012" join, then the literal " : "
        // is copied before the amount.
        QTest::newRow("plusieurs champs, sans rien autour") << "< - Type de document>< - N° du document> : < - TTC>"
                                                            << "FactureFA0012 : 1 234,50 €" << false;
        // An unknown name stays readable in the result, with one blank before the marker and two
        // after it. The brackets are balanced, so the text does not count as malformed.
        QTest::newRow("nom inconnu") << "a<Inconnu>b" << "a (>>>>Inconnu<<<< NON RESOLU !)  b" << false;
        // Names are matched with their case. The name printed in the marker keeps its leading " -
        // ".
        QTest::newRow("casse différente: inconnu") << "< - client/nom>" << " (>>>> - client/nom<<<< NON RESOLU !)  " << false;
        // A malformed text comes back exactly as it was given, with only the flag to tell the
        // caller.
        QTest::newRow("chevron ouvrant seul") << "Prix < 100" << "Prix < 100" << true;
        // The first tag is valid by itself, yet it is not replaced: one bracket too many stops the
        // whole merge.
        QTest::newRow("chevron fermant en trop") << "< - TTC>>" << "< - TTC>>" << true;
        QTest::newRow("sans champ") << "Ligne 1\nLigne 2" << "Ligne 1\nLigne 2" << false;
    }
    void fusion()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QFETCH(bool, malFormate);
        const ResultatFusion r = fusionneMail(texte, champsExemple());
        QCOMPARE(r.texte, attendu);
        // Checked apart from the text, because an unresolved name and an unbalanced bracket both
        // leave brackets in the result but only the second sets the flag.
        QCOMPARE(r.malFormate, malFormate);
    }

    // Every entry of the "Dossier" menu stands for its own document field.
    void champsDuMenu()
    {
        // Menu order matters, since entries are compared by position. Code 13 has no entry, so the
        // list goes from 12 to 14 and holds 16 codes.
        const QList<int> codes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17};
        // The size comes first so that the loop below cannot index past the end of the menu.
        QCOMPARE(champsMail().size(), codes.size());
        ChampsDocument c;
        // Each field holds its own code, for example "[14]" for code 14, so two swapped tags
        // cannot give the same text.
        for (int code : codes)
            c.setValeur(code, QStringLiteral("[%1]").arg(code));
        QString texte;
        QString attendu;
        for (int i = 0; i < codes.size(); ++i) {
            QCOMPARE(champsMail()[i].code, codes[i]);
            texte += champsMail()[i].balise();
            attendu += QStringLiteral("[%1]").arg(codes[i]);
        }
        // All tags are merged in one pass. A tag the merge does not know would leave "NON RESOLU"
        // here, and a tag tied to another field would show that field's number.
        QCOMPARE(fusionneMail(texte, c).texte, attendu);
    }

    void apercu()
    {
        const ResultatFusion r = apercuMail(QStringLiteral("< - N° du document>"), QStringLiteral("Bonjour < - Client/Nom>"), champsExemple());
        // The preview is one text: the label with the merged subject, a line of 34 asterisks, then
        // the merged body.
        QCOMPARE(r.texte, QStringLiteral("Objet du message: FA0012\n") + QString(34, QLatin1Char('*')) + QStringLiteral("\nBonjour M. DUPONT"));
        // One unbalanced bracket anywhere: nothing is replaced, in the subject either.
        QVERIFY(apercuMail(QStringLiteral("< - N° du document>"), QStringLiteral("a < b"), champsExemple()).malFormate);
    }

    // Mail1.TXT missing: the model goes over all five, even over a template the user changed.
    void modeles()
    {
        TestHome home;
        const QString datas = home.path() + QStringLiteral("/Datas/");
        // The model is in a one-byte encoding, where \xe9 is "é", with CRLF line ends. Its first
        // line is the subject and the rest is the body.
        QVERIFY(ecritFichier(datas + QStringLiteral("Mail.TXT"), "Objet \xe9t\xe9\r\nBonjour,\r\n\r\nCordialement\r\n"));
        const ModelesMail m(datas);
        bool crees = false;
        // With no numbered template present, prepare makes all five from Mail.TXT and reports it
        // through crees.
        QVERIFY(m.prepare(&crees));
        QVERIFY(crees);
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(m.lit(n)->objet, QStringLiteral("Objet été"));
        // CRLF is read as a plain line feed, and the line feed that ends the last line is kept.
        QCOMPARE(m.lit(1)->corps, QStringLiteral("Bonjour,\n\nCordialement\n"));

        // Saved: subject first, trailing empty lines dropped, read back the same.
        QVERIFY(m.ecrit(3, {QStringLiteral("Relance n°2 – été"), QStringLiteral("Madame,\n\nMerci.\n\n\n")}));
        // Templates are saved as UTF-8 with CRLF, although the model was in a one-byte encoding,
        // so reading has to cope with both. The three line feeds at the end of the body shrink to
        // a single line end.
        QCOMPARE(contenuFichier(m.chemin(3)), QStringLiteral("Relance n°2 – été\r\nMadame,\r\n\r\nMerci.\r\n").toUtf8());
        QCOMPARE(m.lit(3)->objet, QStringLiteral("Relance n°2 – été"));
        QCOMPARE(m.lit(3)->corps, QStringLiteral("Madame,\n\nMerci.\n"));

        // With all five templates in place, prepare changes nothing, and the edit made to template
        // 3 survives.
        QVERIFY(m.prepare(&crees));
        QVERIFY(!crees);
        QCOMPARE(m.lit(3)->objet, QStringLiteral("Relance n°2 – été"));
        // Only the first template is removed, yet that alone makes prepare rewrite the five.
        QVERIFY(QFile::remove(m.chemin(1)));
        QVERIFY(m.prepare(&crees));
        QVERIFY(crees);
        // The saved subject is gone: template 3 holds the model's again.
        QCOMPARE(m.lit(3)->objet, QStringLiteral("Objet été"));

        // A missing template leaves nothing to load.
        QVERIFY(QFile::remove(m.chemin(4)));
        QVERIFY(!m.lit(4));
    }

    // The bytes read back as a mail program reads them: accents in the subject, the body and
    // the attachment's name; lines a server takes (ASCII, at most 78 characters).
    void messageMime()
    {
        TestHome home;
        MessageMime m;
        m.expediteur = QStringLiteral("artisan@exemple.fr");
        m.reponseA = QStringLiteral("contact@exemple.fr");
        m.destinataires = {QStringLiteral("a@exemple.fr"), QStringLiteral("b@exemple.fr")};
        // Long enough to need several header lines once encoded, with accents, a dash and a euro
        // sign that must not be damaged where the lines are cut.
        m.objet = QStringLiteral("Facture N° FA0012 – rénovation de la façade côté cour, réfection complète des enduits à la chaux €");
        // Cases the body's encoding must carry unchanged: a line starting with a dot, blanks at a
        // line's end, a literal "=", and a line of 122 characters, well above the length allowed
        // in the message.
        m.corps = QStringLiteral("Bonjour Mme Bérénice,\n\n.Ligne qui commence par un point\nFin avec des blancs   \n")
            + QString(120, QLatin1Char('x')) + QStringLiteral("é=\nCordialement");
        m.prioriteHaute = true;
        QByteArray pdf("%PDF-1.4\n");
        // The 2000 bytes run through all 256 values at least seven times, including zero, CR and
        // LF, so an attachment handled as text would come back altered.
        for (int i = 0; i < 2000; ++i)
            pdf += char(i % 256);
        m.pieces.append({QStringLiteral("Facture FA0012 – Bérénice.pdf"), "application/pdf", pdf});
        m.pieces.append({QStringLiteral("plan.txt"), "text/plain", "plan\n"});
        // A fixed offset of 3600 seconds gives "+0100" whatever the time zone of the machine. The
        // one-digit hour, minute and second check the zero padding.
        const QDateTime quand(QDate(2026, 12, 15), QTime(5, 7, 9), QTimeZone(3600));
        // The date, identifier and boundary are passed in, which lets the test know them in
        // advance.
        const QByteArray octets = m.octets(quand, "1234@exemple.fr", "=_frontiere");

        for (const QByteArray &ligne : octets.split('\n')) {
            // Splitting on the line feed leaves the CR at the end of each line, so 78 characters
            // count as 79 here.
            QVERIFY2(ligne.size() <= 79, ligne.constData());
            // Plain char may be signed, and a byte such as 0xE9 would then be negative and pass
            // the test; the cast to uchar prevents that.
            for (char c : ligne)
                QVERIFY(uchar(c) < 128);
        }
        // Day and month names must be the English ones of the mail format, even on a French
        // system.
        QVERIFY(octets.contains("Date: Tue, 15 Dec 2026 05:07:09 +0100\r\n"));

        const QJsonObject r = litMessage(octets, home.path());
        QCOMPARE(r.value(QStringLiteral("subject")).toString(), m.objet);
        QCOMPARE(r.value(QStringLiteral("from")).toString(), m.expediteur);
        QCOMPARE(r.value(QStringLiteral("reply_to")).toString(), m.reponseA);
        QCOMPARE(r.value(QStringLiteral("to")).toString(), QStringLiteral("a@exemple.fr, b@exemple.fr"));
        // The identifier is given bare; the angle brackets are added when the message is written.
        QCOMPARE(r.value(QStringLiteral("message_id")).toString(), QStringLiteral("<1234@exemple.fr>"));
        QCOMPARE(r.value(QStringLiteral("priority")).toString(), QStringLiteral("1"));
        QCOMPARE(r.value(QStringLiteral("body")).toString(), m.corps);
        QCOMPARE(r.value(QStringLiteral("defects")).toArray().size(), 0);
        const QJsonArray pieces = r.value(QStringLiteral("attachments")).toArray();
        // Checked before the entries are read by index.
        QCOMPARE(pieces.size(), 2);
        QCOMPARE(pieces[0].toObject().value(QStringLiteral("nom")).toString(), m.pieces[0].nom);
        QCOMPARE(pieces[0].toObject().value(QStringLiteral("type")).toString(), QStringLiteral("application/pdf"));
        // The file is looked up under its accented name, so this checks both the decoded name and
        // the binary content.
        QCOMPARE(contenuFichier(home.path() + QStringLiteral("/pieces/") + m.pieces[0].nom), pdf);
        QCOMPARE(contenuFichier(home.path() + QStringLiteral("/pieces/plan.txt")), QByteArray("plan\n"));
    }

    // Every recipient is checked before anything goes out, and the faulty one is named.
    void verifications_data()
    {
        QTest::addColumn<QString>("destinataires");
        QTest::addColumn<QString>("smtp");
        QTest::addColumn<QString>("expediteur");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("deux bonnes") << "a@bc.fr, dupont@exemple.fr" << "smtp.exemple.fr" << "moi@exemple.fr" << "";
        QTest::newRow("une mauvaise parmi d'autres") << "a@bc.fr,b@b.fr, c@exemple.fr" << "smtp.exemple.fr" << "moi@exemple.fr"
                                                     << "L'adresse « b@b.fr » n'est pas une adresse mail valide.";
        QTest::newRow("accent") << "é@exemple.fr" << "smtp.exemple.fr" << "moi@exemple.fr"
                                << "L'adresse « é@exemple.fr » n'est pas une adresse mail valide.";
        // Commas and blanks alone count as no recipient.
        QTest::newRow("aucune") << " , " << "smtp.exemple.fr" << "moi@exemple.fr" << "Indiquez l'adresse mail du destinataire.";
        QTest::newRow("sans serveur") << "a@bc.fr" << "" << "moi@exemple.fr"
                                      << "Aucun serveur d'envoi (SMTP) n'est configuré : indiquez-le dans la configuration générale du programme.";
        QTest::newRow("expéditeur faux") << "a@bc.fr" << "smtp.exemple.fr" << "moi"
                                         << "Votre adresse mail (« moi ») n'est pas valide : corrigez-la dans la configuration générale du programme.";
    }
    void verifications()
    {
        QFETCH(QString, destinataires);
        QFETCH(QString, smtp);
        QFETCH(QString, expediteur);
        QFETCH(QString, erreur);
        ConnexionMail c;
        c.smtp = smtp;
        c.mail = expediteur;
        DemandeMail d;
        d.destinataires = destinataires;
        d.objet = QStringLiteral("< - N° du document>");
        d.corps = QStringLiteral("Bonjour < - Client/Nom>,");
        d.copie = true;
        QString e;
        // Merges the fields into the subject and body, and checks the request. On failure it
        // returns nothing and puts the message for the user in e.
        const std::optional<MailPret> pret = courriel::prepare(d, champsExemple(), c, {QStringLiteral("d.pdf"), "application/pdf", "x"}, &e);
        // Either a message is ready or there is an error text, never both and never neither.
        QCOMPARE(pret.has_value(), e.isEmpty());
        // A message is made without a server (it can be kept as a ".eml" file); only the
        // sending needs one.
        if (pret)
            e = courriel::empechementEnvoi(c);
        QCOMPARE(e, erreur);
        // Only the row with two good addresses gets this far, which is why its addresses are
        // written out below.
        if (pret && erreur.isEmpty()) {
            QCOMPARE(pret->message.objet, QStringLiteral("FA0012"));
            QCOMPARE(pret->message.corps, QStringLiteral("Bonjour M. DUPONT,"));
            // The copy goes to the sender through the envelope only.
            QCOMPARE(pret->enveloppe, QStringList({QStringLiteral("a@bc.fr"), QStringLiteral("dupont@exemple.fr"), expediteur}));
            // The copy is absent from the message's own list, so the "To" header does not show it.
            QCOMPARE(pret->message.destinataires, QStringList({QStringLiteral("a@bc.fr"), QStringLiteral("dupont@exemple.fr")}));
        }
    }

    // The connection settings as the sending uses them.
    void parametres_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("securite");
        QTest::addColumn<int>("portAttendu");
        QTest::newRow("rien") << false << false << "25" << int(SecuriteSmtp::Aucune) << 25;
        QTest::newRow("TLS") << false << true << "587" << int(SecuriteSmtp::StartTls) << 587;
        QTest::newRow("SSL") << true << false << "465" << int(SecuriteSmtp::Ssl) << 465;
        // A port that is not a number falls back to 465 when SSL is on.
        QTest::newRow("SSL, port illisible") << true << false << "4x5" << int(SecuriteSmtp::Ssl) << 465;
    }
    void parametres()
    {
        QFETCH(bool, ssl);
        QFETCH(bool, tls);
        QFETCH(QString, port);
        QFETCH(int, securite);
        QFETCH(int, portAttendu);
        ConnexionMail c;
        // The blanks around the name check that the server name is trimmed before use.
        c.smtp = QStringLiteral(" smtp.exemple.fr ");
        c.mail = QStringLiteral("moi@exemple.fr");
        c.port = port;
        c.ssl = ssl;
        c.tls = tls;
        const ParametresSmtp p = courriel::parametres(c, QStringLiteral("secret"));
        QCOMPARE(p.serveur, QStringLiteral("smtp.exemple.fr"));
        QCOMPARE(int(p.securite), securite);
        QCOMPARE(p.port, portAttendu);
        // Without an account name the sender's address is the login; no password, no login.
        QCOMPARE(p.compte, QStringLiteral("moi@exemple.fr"));
        // An empty password leaves the account empty too, even though the address could serve as a
        // login.
        QVERIFY(courriel::parametres(c, QString()).compte.isEmpty());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that the program does not link.
QTEST_MAIN(TestCourriel)
#include "tst_courriel.moc"
