// The company information window: what the user types replaces the placeholders of the
// header page in the data folder; refused entries are told in order and keep the window open.
#include "TestEnv.h"
#include "core/MessagerieTest.h"

#include "core/AtomicFile.h"
#include "core/UDmFonction.h"
#include "output/PageDeGarde.h"
#include "output/ui/UConfigInit.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Saisie = QMap<QString, QString>;  // field objectName -> text typed

namespace {
// Messages are recorded with their level in front; errors start with "erreur: " instead.
const QString warn = QStringLiteral("avertissement: ");

// A complete entry that is accepted as it stands; the refusal tests change one or two fields of
// it. The name and the town end with a blank, which must not reach the page. EdAdresse2, EdSiret,
// EdPortable and EdActivite2 are not listed and so stay empty.
Saisie dupuis()
{
    return {{QStringLiteral("Ed_NomEntreprise"), QStringLiteral("SARL DUPUIS ")},
            {QStringLiteral("EdAdresse1"), QStringLiteral("12 rue des Lilas")},
            {QStringLiteral("EdCP"), QStringLiteral("69003")},
            {QStringLiteral("EdCommune"), QStringLiteral("Lyon ")},
            {QStringLiteral("EdTel"), QStringLiteral("04 78 00 00 00")},
            {QStringLiteral("EdMail"), QStringLiteral("dupuis@exemple.fr")},
            {QStringLiteral("EdSiteWeb"), QStringLiteral("www.dupuis.fr")},
            {QStringLiteral("EdActivite1"), QStringLiteral("Maçonnerie")},
            {QStringLiteral("EdActivite3"), QStringLiteral("Carrelage")}};
}

// Texts of the page's text elements, in page order; other kinds of element are skipped. A page
// that can't be loaded gives one marker text, which none of the expected texts matches.
QStringList textes(const QString &chemin)
{
    PageDeGarde p;
    if (!p.charge(chemin))
        return {QStringLiteral("(illisible)")};
    QStringList r;
    for (const ElementPageDeGarde &e : p.elements())
        if (e.genre == GenreElement::Texte)
            r << e.texte;
    return r;
}

// Raw bytes, to prove that a page was not rewritten at all, which comparing texts alone would not
// show.
QByteArray contenu(const QString &chemin)
{
    QByteArray octets;
    readWholeFile(chemin, octets);
    return octets;
}
} // namespace

class TestConfigInit : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The order counts: the data paths come from the options, which lie inside the test home,
        // and the folder must exist before the page is copied into it.
        m_home = std::make_unique<TestHome>();
        TDMFonction::Options o;
        o.racine = m_home->path() + QStringLiteral("/racine/");
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        m_fonction = std::make_unique<TDMFonction>(o);
        QDir().mkpath(m_fonction->CheminDatas);
        m_page = m_fonction->CheminDatas + PageDeGarde::nomFichier();
        // QFile::copy() refuses to replace an existing file, so this also checks that the page was
        // not there yet.
        QVERIFY(QFile::copy(QStringLiteral(ORDIVAL_PROGRAM_DIR "/template/Datas/PageDeGarde.xml"), m_page));
        // The copy takes over the permissions of the template. If that is read-only, the window
        // could not save the page.
        QFile::setPermissions(m_page, QFile::ReadOwner | QFile::WriteOwner);
    }
    void cleanup()
    {
        // Released before the home, since its data folder lies inside it.
        m_fonction.reset();
        m_home.reset();
    }

    void controlesNommes()
    {
        TFormConfigInit d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Configuration de la page d'entête de l'entreprise"));
        // No path is handed to the window, so it has to find the page of the data folder prepared
        // by init() by itself.
        QCOMPARE(d.cheminPage(), m_page);
        // The keys are the object names by which all the tests find the fields, the values the
        // names read out by screen readers.
        const QMap<QString, QString> champs{
            {QStringLiteral("Ed_NomEntreprise"), QStringLiteral("Nom (Exemple SARL DUPUIS)")},
            {QStringLiteral("EdAdresse1"), QStringLiteral("Adresse")},
            {QStringLiteral("EdAdresse2"), QStringLiteral("Complement d'adresse")},
            {QStringLiteral("EdCP"), QStringLiteral("Code Postal")},
            {QStringLiteral("EdCommune"), QStringLiteral("Commune")},
            {QStringLiteral("EdTel"), QStringLiteral("Téléphone")},
            {QStringLiteral("EdSiret"), QStringLiteral("N° de Siret")},
            {QStringLiteral("EdMail"), QStringLiteral("Email")},
            {QStringLiteral("EdPortable"), QStringLiteral("Portable")},
            {QStringLiteral("EdSiteWeb"), QStringLiteral("Site WEB")},
            {QStringLiteral("EdActivite1"), QStringLiteral("Activité 1")},
            {QStringLiteral("EdActivite2"), QStringLiteral("Activité 2")},
            {QStringLiteral("EdActivite3"), QStringLiteral("Activité 3")}};
        for (auto c = champs.cbegin(); c != champs.cend(); ++c) {
            const auto *e = d.findChild<QLineEdit *>(c.key());
            QVERIFY2(e, qPrintable(c.key()));
            QCOMPARE(e->accessibleName(), c.value());
        }
        // Same count on both sides, so a field added to the window without being listed here makes
        // the test fail.
        QCOMPARE(d.findChildren<QLineEdit *>().size(), champs.size());

        // Tab goes down the company block, then contact, then activities, then the buttons.
        QStringList ordre;
        QWidget *premier = d.findChild<QLineEdit *>(QStringLiteral("Ed_NomEntreprise"));
        QWidget *w = premier;
        // The focus chain is a ring, so the walk ends when it is back at the first field. The test
        // comes after the step because w starts out equal to premier. Other widgets in the chain,
        // such as the dialog itself, are passed over.
        do {
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPushButton *>(w))
                ordre << w->objectName();
            w = w->nextInFocusChain();
        } while (w != premier);
        QCOMPARE(ordre, QStringList({"Ed_NomEntreprise", "EdAdresse1", "EdAdresse2", "EdCP", "EdCommune", "EdSiret", "EdTel",
                                     "EdPortable", "EdMail", "EdSiteWeb", "EdActivite1", "EdActivite2", "EdActivite3",
                                     "BT_Valider", "BtAnnuler"}));

        // The & marks the keyboard shortcut in the button's text and must not appear in the
        // accessible name.
        const struct { const char *nom, *texte, *accessible, *bulle; } boutons[] = {
            {"BT_Valider", "&Valider", "Valider", "Enregistre les informations"},
            {"BtAnnuler", "&Annuler", "Annuler", "Quitter sans enregistrer"}};
        for (const auto &b : boutons) {
            const auto *p = d.findChild<QPushButton *>(QString::fromLatin1(b.nom));
            QVERIFY2(p, b.nom);
            QCOMPARE(p->text(), QString::fromUtf8(b.texte));
            QCOMPARE(p->accessibleName(), QString::fromUtf8(b.accessible));
            QCOMPARE(p->toolTip(), QString::fromUtf8(b.bulle));
        }
    }

    void valideRemplaceLesEmplacements()
    {
        // Set up before the window is used, so that any message it gives is recorded here.
        MessagerieTest messagerie;
        TFormConfigInit d;
        ouvre(d);
        tape(d, dupuis());
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BT_Valider")), Qt::LeftButton);
        QCOMPARE(messagerie.messages, QStringList());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());

        // contains() on a list compares whole elements, so "SARL DUPUIS" is found only if the
        // typed trailing blank was removed.
        const QStringList t = textes(m_page);
        QVERIFY(t.contains(QStringLiteral("SARL DUPUIS")));
        QVERIFY(!t.contains(QStringLiteral("Votre entreprise")));
        // Postcode and town share one element: "69003" and "Lyon " become "69003 Lyon". The town
        // is used again in the date line and in the line that joins name and address.
        QVERIFY(t.contains(QStringLiteral("69003 Lyon")));
        QVERIFY(t.contains(QStringLiteral("Lyon, le ")));
        // An empty SIRET does not take its line away, unlike the optional details below; the line
        // asks for it to be filled in.
        QVERIFY(t.contains(QStringLiteral("SIRET : A renseigner")));
        QVERIFY(t.contains(QStringLiteral("SARL DUPUIS-12 rue des Lilas 69003 Lyon")));
        QVERIFY(t.contains(QStringLiteral("Maçonnerie")));
        // Empty optional details take their element away.
        for (const char *parti : {"06 02 03 04 05", "Adresse suite", "Votre Activité 2"})
            QVERIFY2(!t.contains(QString::fromUtf8(parti)), parti);
        QVERIFY(PageDeGarde().charge(m_page));
        // The window's placement is kept for the next time.
        QVERIFY(!m_fonction->litReglage(QStringLiteral("WindowPositions"), QStringLiteral("FormConfigInitLeft")).isEmpty());

        // A second run finds no placeholder left: the page stays as it is.
        const QByteArray apres = contenu(m_page);
        TFormConfigInit encore;
        ouvre(encore);
        // Only the name, the address and the town are typed, which is enough for the entry to be
        // accepted.
        tape(encore, {{QStringLiteral("Ed_NomEntreprise"), QStringLiteral("AUTRE")},
                      {QStringLiteral("EdAdresse1"), QStringLiteral("1 place")},
                      {QStringLiteral("EdCommune"), QStringLiteral("Paris")}});
        // Return inside a field has to act like the Valider button.
        QTest::keyClick(encore.findChild<QLineEdit *>(QStringLiteral("EdCommune")), Qt::Key_Return);
        QCOMPARE(encore.result(), int(QDialog::Accepted));
        QCOMPARE(contenu(m_page), apres);
    }

    void refus_data()
    {
        // Each row gives the fields that differ from dupuis(), the one message expected and the
        // field that must receive the focus.
        QTest::addColumn<Saisie>("changes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("champ");
        // Compared character for character, including the blank at the end.
        const QString mail = QStringLiteral("Attention l'email saisi n'est pas correct ! ");
        const QString nom = QStringLiteral("Attention, le nom de l'entreprise n'a pas été saisie! ");
        const QString adresse = QStringLiteral("Attention, l'adresse de l'entreprise n'a pas été saisie! ");
        const QString commune = QStringLiteral("Attention, la commune de l'entreprise n'a pas été saisie! ");
        const QString edMail = QStringLiteral("EdMail"), edNom = QStringLiteral("Ed_NomEntreprise"),
                      edAdresse = QStringLiteral("EdAdresse1"), edCommune = QStringLiteral("EdCommune");
        // The checks run in the order mail, name, address, town. Rows with two bad fields prove
        // it: with both a bad mail and an empty name, only the mail is reported.
        QTest::newRow("mail sans arobase") << Saisie{{edMail, QStringLiteral("dupuis.exemple.fr")}} << mail << edMail;
        // An @ is not enough: the part after it needs a dot, so "dupuis@fr" is refused.
        QTest::newRow("mail sans domaine") << Saisie{{edMail, QStringLiteral("dupuis@fr")}} << mail << edMail;
        QTest::newRow("mail avant le nom") << Saisie{{edMail, QStringLiteral("du puis@exemple.fr")}, {edNom, QString()}} << mail << edMail;
        QTest::newRow("nom vide") << Saisie{{edNom, QString()}} << nom << edNom;
        // A field holding only blanks counts as empty.
        QTest::newRow("nom de blancs") << Saisie{{edNom, QStringLiteral("   ")}} << nom << edNom;
        QTest::newRow("nom avant l'adresse") << Saisie{{edNom, QString()}, {edAdresse, QString()}} << nom << edNom;
        QTest::newRow("adresse vide") << Saisie{{edAdresse, QString()}, {edCommune, QString()}} << adresse << edAdresse;
        QTest::newRow("commune vide") << Saisie{{edCommune, QString()}} << commune << edCommune;
        QTest::newRow("commune de blancs") << Saisie{{edCommune, QStringLiteral(" ")}} << commune << edCommune;
    }
    void refus()
    {
        // QFETCH is a macro, so the type must be written without a comma; the Saisie alias sees to
        // that.
        QFETCH(Saisie, changes);
        QFETCH(QString, message);
        QFETCH(QString, champ);
        // Read before the window exists, so that any write it makes would show in the last
        // comparison.
        const QByteArray avant = contenu(m_page);
        MessagerieTest messagerie;
        TFormConfigInit d;
        ouvre(d);
        Saisie saisie = dupuis();
        // Inserting a map overwrites the keys already present: for "commune vide", "Lyon " becomes
        // an empty text and the other fields keep their values.
        saisie.insert(changes);
        tape(d, saisie);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BT_Valider")), Qt::LeftButton);
        // Exactly one message, so checking stops at the first bad field.
        QCOMPARE(messagerie.messages, QStringList{warn + message});
        QVERIFY(d.isVisible());
        // The user is put back in the field to correct. focusWidget() needs an active window,
        // which ouvre() waits for.
        QCOMPARE(QApplication::focusWidget(), d.findChild<QLineEdit *>(champ));
        QCOMPARE(contenu(m_page), avant);
    }

    void mailAccepte_data()
    {
        QTest::addColumn<QString>("mail");
        // The mail is optional, so leaving it empty is no error.
        QTest::newRow("vide") << QString();
        QTest::newRow("blancs autour") << QStringLiteral("  dupuis@exemple.fr ");
    }
    void mailAccepte()
    {
        QFETCH(QString, mail);
        MessagerieTest messagerie;
        TFormConfigInit d;
        ouvre(d);
        Saisie saisie = dupuis();
        // Replaces the mail of the complete entry; the empty row leaves the field cleared.
        saisie[QStringLiteral("EdMail")] = mail;
        tape(d, saisie);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BT_Valider")), Qt::LeftButton);
        QCOMPARE(messagerie.messages, QStringList());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Without a mail the address must be absent from the page. With blanks around it, the
        // trimmed address must be an element of its own.
        QCOMPARE(textes(m_page).contains(QStringLiteral("dupuis@exemple.fr")), !mail.isEmpty());
    }

    void annuler_data()
    {
        // Both ways of leaving, the button and the Escape key, must behave the same.
        QTest::addColumn<bool>("echap");
        QTest::newRow("bouton") << false;
        QTest::newRow("Echap") << true;
    }
    void annuler()
    {
        QFETCH(bool, echap);
        const QByteArray avant = contenu(m_page);
        MessagerieTest messagerie;
        TFormConfigInit d;
        ouvre(d);
        // Refused entries are not even checked on the way out.
        tape(d, {{QStringLiteral("EdMail"), QStringLiteral("pas une adresse")}});
        // Escape is sent to the dialog and not to a field, as closing is the dialog's own reaction
        // to it.
        if (echap)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BtAnnuler")), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
        // The bad mail typed above would have given a warning if it had been checked.
        QCOMPARE(messagerie.messages, QStringList());
        QCOMPARE(contenu(m_page), avant);
    }

    void pageIllisible()
    {
        // Without its header page the window says so, naming the file, and keeps what was typed.
        QVERIFY(QFile::remove(m_page));
        MessagerieTest messagerie;
        TFormConfigInit d;
        ouvre(d);
        tape(d, dupuis());
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BT_Valider")), Qt::LeftButton);
        QCOMPARE(messagerie.messages.size(), 1);
        QVERIFY(messagerie.messages.first().startsWith(QStringLiteral("erreur: ")));
        QVERIFY2(messagerie.messages.first().contains(QStringLiteral("PageDeGarde.xml")), qPrintable(messagerie.messages.first()));
        QVERIFY(d.isVisible());
        // The trailing blank is still there: trimming applies to what goes into the page, not to
        // the field on screen.
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("Ed_NomEntreprise"))->text(), QStringLiteral("SARL DUPUIS "));
        // The failed save must not create a new page in place of the missing one.
        QVERIFY(!QFile::exists(m_page));
    }

private:
    // Shows the window and waits until it is active; without that, the keyboard focus that refus()
    // checks would not be reliable.
    static void ouvre(TFormConfigInit &d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }
    // Types each text into its field as the user would (a field not named stays empty).
    static void tape(TFormConfigInit &d, const Saisie &saisie)
    {
        // A QMap is walked in key order, not in tab order. Since "_" sorts after capital letters,
        // Ed_NomEntreprise is filled after the other fields.
        for (auto s = saisie.cbegin(); s != saisie.cend(); ++s) {
            auto *e = d.findChild<QLineEdit *>(s.key());
            QVERIFY2(e, qPrintable(s.key()));
            e->setFocus();
            // Empties the field first, so the typed text replaces what was there and an empty
            // value leaves the field blank.
            e->clear();
            // Key by key, accents included (keyClicks takes only ASCII).
            for (const QChar c : s.value())
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Members are destroyed in reverse order, so m_fonction goes before the home here too, as in
    // cleanup().
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;
    // Path of the page copy in the data folder, set by init(); the tests read it to see what the
    // window saved.
    QString m_page;
};

QTEST_MAIN(TestConfigInit)
#include "tst_configinit.moc"
