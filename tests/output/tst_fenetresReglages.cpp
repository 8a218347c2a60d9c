// The program settings window and the print settings window: each control reaches its
// setting on "&Valider" and nothing changes on "&Annuler"; the mail connection goes straight
// to the settings file, never its password.
#include "TestEnv.h"
#include "core/MessagerieTest.h"
#include "output/ReglagesTest.h"

#include "core/UDmFonction.h"
#include "catalogue/ui/USaisieValeur.h"
#include "output/ConnexionMail.h"
#include "output/ReglesConfiguration.h"
#include "output/ui/UConfigGen.h"
#include "output/ui/UConfigImpression.h"
#include "output/ui/UStyles.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>

using Attendu = QMap<QString, QString>;
// The alias is needed here: written out, the comma in QMap<QString, QString> would be read as
// separating two macro arguments. The declaration makes the map known to the meta-type system,
// which QTest::addColumn and QFETCH rely on to carry it from a data row to its test.
Q_DECLARE_METATYPE(Attendu)

namespace {
// A colour whose three components differ, so that a swapped red and blue shows.
const QColor bleuCanard(0x12, 0x34, 0x56);
// Stored colours are the decimal text of a number with blue in the high byte and red in the low
// one: 0x12, 0x34, 0x56 becomes 0x563412, that is "5649426". Written red first it would be
// 0x123456, so a swap can't pass unnoticed.
const QString bleuCanardBgr = QString::number(0x563412);

// The button is looked up by object name and given a real click, so the window's own connections
// run. A failed QVERIFY leaves this helper but not the test that called it; the caller goes on
// with its next line and the failure stays recorded.
void valide(QDialog &d)
{
    auto *b = d.findChild<QPushButton *>(QStringLiteral("BtnValider"));
    // A click on a disabled button has no effect, so the state is checked here rather than left to
    // show up later as a puzzling missing change.
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

void annule(QDialog &d)
{
    auto *b = d.findChild<QPushButton *>(QStringLiteral("BtnAnnuler"));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Builds the expected result of a row where one setting moves. The key has the form "Section/Key"
// and the value is text, as in the maps that difference() is compared with.
Attendu cle(const QString &c, const QString &v)
{
    return {{c, v}};
}
} // namespace

// The tests share one pattern: init() builds a fresh home and settings, the test opens a window on
// them, moves controls found by object name, then clicks a button through valide() or annule().
// The outcome is read from the settings object, or from the settings file for the mail connection.
// Object names are therefore part of the contract: renaming a control in a window breaks its rows
// here. The *_data slots feed the slot of the same name, one run per row.
class TestFenetresReglages : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so a setting changed by one row can't leak into the
    // next. The home comes first because the settings object is built from it.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_fonction = fonctionDeTest(*m_home);
        m_messages = std::make_unique<MessagerieTest>();
    }
    // Released in the reverse order of init(): the settings object was built on the home, so the
    // home goes last.
    void cleanup()
    {
        m_messages.reset();
        m_fonction.reset();
        m_home.reset();
    }

    // The size is held between 7 and 12: "6" rises to 7 and "20" falls to 12. Text that isn't a
    // whole number gives 7, and so does "99999999999": too large for an int, it counts as
    // unreadable rather than as a big number to bring down to 12. Spaces around the digits are
    // accepted.
    void tailleDesConditions_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("attendu");
        const QList<QPair<const char *, int>> cas{{"9", 9}, {" 10 ", 10}, {"7", 7}, {"12", 12}, {"6", 7}, {"20", 12}, {"-3", 7},
                                                  {"abc", 7}, {"", 7}, {"9,5", 7}, {"99999999999", 7}};
        // The text itself serves as the row's name, so a failure shows which input caused it.
        for (const auto &c : cas)
            QTest::newRow(c.first) << QString::fromUtf8(c.first) << c.second;
    }
    void tailleDesConditions()
    {
        QFETCH(QString, texte);
        QFETCH(int, attendu);
        QCOMPARE(configuration::tailleTexteCondition(texte), attendu);
    }

    void bandes()
    {
        // Which colour each of the first six lines takes, by band length.
        const auto suite = [](int longueur) {
            QString s;
            for (int ligne = 0; ligne < 6; ++ligne) {
                const std::optional<int> b = configuration::bande(ligne, longueur);
                s += b ? QString::number(*b) : QStringLiteral("-");
            }
            return s;
        };
        QCOMPARE(suite(1), QStringLiteral("010101"));
        QCOMPARE(suite(2), QStringLiteral("001100"));
        QCOMPARE(suite(4), QStringLiteral("000011"));
        // Zero and negative lengths both mean no bands. They need their own answer, since a length
        // of 0 can't be used as a divisor.
        QCOMPARE(suite(0), QStringLiteral("------"));
        QCOMPARE(suite(-1), QStringLiteral("------"));
        // Choosing a colour while the length is 0 raises it to 1, otherwise the chosen colour
        // wouldn't show; a length already set, such as 3, is left alone.
        QCOMPARE(configuration::interligneApresCouleur(0), 1);
        QCOMPARE(configuration::interligneApresCouleur(3), 3);
    }

    void configGenControles()
    {
        TFormConfigGen d(m_fonction->reglages, m_fonction->cheminSettingsIni(), cheminStyles());
        QCOMPARE(d.windowTitle(), QStringLiteral("Configuration générale du programme"));
        const char *noms[] = {"CbTypeSaisie", "Cb_ArrondiCpt", "CbExpert", "CbAlerteBackup", "chkEuro", "ChkSuisse", "RgTheme", "GridConfig",
                              "btn_Color1", "btn_Color2", "udInterligne", "EdLibelle", "EdRetGar", "EdCptProrata", "EdSoustotal",
                              "EdTvaIntra", "EdMailProp", "EdPort", "EdMDP", "EdSmtp", "Ed_compte", "ED_MailPublic", "CB_Priorite",
                              "CbSSL", "CB_TLS", "CbEtreEnCopie", "BtnTauxTva", "BtnStyles", "BtnMiseEnPage", "BtnValider", "BtnAnnuler"};
        // Passing the name to QVERIFY2 tells which control is missing or lacks an accessible name,
        // which a bare failure inside a loop wouldn't.
        for (const char *n : noms) {
            auto *w = d.findChild<QWidget *>(QLatin1String(n));
            QVERIFY2(w, n);
            QVERIFY2(!w->accessibleName().isEmpty(), n);
        }
        QStringList themes;
        for (auto *r : d.findChild<QGroupBox *>(QStringLiteral("RgTheme"))->findChildren<QRadioButton *>())
            themes << r->text();
        // "Silver" appears twice, at places 1 and 6, so a theme can't be identified by its text.
        // The buttons are named RgTheme0 to RgTheme6 and it is that number which is stored.
        QCOMPARE(themes, QStringList({"Blue", "Silver", "Olive", "Office XP", "Luna", "Obsidian", "Silver"}));
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("EdMDP"))->echoMode(), QLineEdit::Password);
        QVERIFY(d.findChild<QRadioButton *>(QStringLiteral("RgTheme4"))->isChecked());
    }

    // Each row gives a control, the value to put in it and the complete set of settings that must
    // differ afterwards. The value has to differ from the default one: if it were the same,
    // nothing would change and the comparison with a non-empty map would fail.
    void configGenChaqueControle_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<Attendu>("attendu");
        const QString g = QStringLiteral("GeneralSettingsORV/");
        QTest::newRow("sauts de ligne") << "CbTypeSaisie" << QVariant(true) << cle(g + "TypeSaisie", "1");
        QTest::newRow("arrondi") << "Cb_ArrondiCpt" << QVariant(true) << cle(g + "ArrondiComptable", "1");
        QTest::newRow("expert") << "CbExpert" << QVariant(false) << cle(g + "Confirm", "0");
        QTest::newRow("alerte sauvegarde") << "CbAlerteBackup" << QVariant(false) << cle(g + "AlerteBackup", "0");
        QTest::newRow("euros") << "chkEuro" << QVariant(false) << cle(g + "ForceEuro", "0");
        QTest::newRow("francs suisses") << "ChkSuisse" << QVariant(true) << cle(g + "ForceSuisse", "1");
        // A radio button takes no value, hence the empty QVariant: picking the button is itself
        // the choice.
        QTest::newRow("thème Blue") << "RgTheme0" << QVariant() << cle(g + "NumTheme", "0");
        QTest::newRow("thème Obsidian") << "RgTheme5" << QVariant() << cle(g + "NumTheme", "5");
        QTest::newRow("second Silver") << "RgTheme6" << QVariant() << cle(g + "NumTheme", "6");
        // A colour chosen while the bands are off turns them on, one line each.
        QTest::newRow("couleur primaire") << "btn_Color1" << QVariant(bleuCanard)
                                          << Attendu{{"Grille/Color1", bleuCanardBgr}, {"Grille/GrilleInterligne", "1"}};
        QTest::newRow("couleur secondaire") << "btn_Color2" << QVariant(bleuCanard)
                                            << Attendu{{"Grille/Color2", bleuCanardBgr}, {"Grille/GrilleInterligne", "1"}};
        QTest::newRow("interlignage") << "udInterligne" << QVariant(3) << cle("Grille/GrilleInterligne", "3");
        QTest::newRow("libellé") << "EdLibelle" << QVariant("Désignation") << cle(g + "Libelle", "Désignation");
        QTest::newRow("retenue") << "EdRetGar" << QVariant("Retenue") << cle(g + "RetGar", "Retenue");
        QTest::newRow("prorata") << "EdCptProrata" << QVariant("Prorata") << cle(g + "CptProrata", "Prorata");
        QTest::newRow("sous-total") << "EdSoustotal" << QVariant("Total partiel : ") << cle(g + "MotSousTotal", "Total partiel : ");
        QTest::newRow("tva intra") << "EdTvaIntra" << QVariant("N° TVA :") << cle(g + "TvaIntra", "N° TVA :");
        QTest::newRow("être en copie") << "CbEtreEnCopie" << QVariant(false) << cle(g + "EtreEnCopie", "0");
    }
    // Plays the same change twice from the same starting settings, once confirmed and once given
    // up. Comparing the whole set of differences, and not just the setting aimed at, also catches
    // a control that moves a neighbour's setting.
    void configGenChaqueControle()
    {
        QFETCH(QString, controle);
        QFETCH(QVariant, valeur);
        QFETCH(Attendu, attendu);
        // A copy, not a reference: the window writes into m_fonction->reglages, and the copy is
        // both the point of comparison and the state put back for the second half.
        const Reglages avant = m_fonction->reglages;
        {
            // The inner block destroys the first window before the settings are compared and
            // reset, so it can't act on them while the second one is open.
            TFormConfigGen d(m_fonction->reglages, m_fonction->cheminSettingsIni(), cheminStyles());
            QSignalSpy appliques(&d, &TFormConfigGen::reglagesAppliques);
            QVERIFY(regleControle(d.findChild<QWidget *>(controle), valeur));
            valide(d);
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(appliques.count(), 1);
        }
        QCOMPARE(difference(avant, m_fonction->reglages), attendu);

        // The same change given up: nothing moves.
        m_fonction->reglages = avant;
        TFormConfigGen d(m_fonction->reglages, m_fonction->cheminSettingsIni(), cheminStyles());
        QSignalSpy appliques(&d, &TFormConfigGen::reglagesAppliques);
        QVERIFY(regleControle(d.findChild<QWidget *>(controle), valeur));
        annule(d);
        QCOMPARE(difference(avant, m_fonction->reglages), Attendu());
        // The signal tells the rest of the program to take up new settings, so giving up must not
        // send it, even though a control was moved.
        QCOMPARE(appliques.count(), 0);
    }

    void couleursEtInterligne()
    {
        // 255 is pure red here because red sits in the low byte; read the other way round it would
        // show as blue.
        m_fonction->reglages.Color1 = 255;
        m_fonction->reglages.GrilleInterligne = 2;
        TFormConfigGen d(m_fonction->reglages, m_fonction->cheminSettingsIni(), cheminStyles());
        auto *c1 = d.findChild<PastilleCouleur *>(QStringLiteral("btn_Color1"));
        QCOMPARE(c1->couleurAffichee(), QColor(Qt::red));
        auto *exemple = d.findChild<QTableWidget *>(QStringLiteral("GridConfig"));
        // Two lines of the primary colour, then two of the secondary one.
        QCOMPARE(exemple->item(1, 0)->background().color(), QColor(Qt::red));
        QCOMPARE(exemple->item(2, 0)->background().color(), QColor(Qt::black));
        // A colour chosen while bands are on keeps their length.
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("btn_Color2")), bleuCanard));
        QCOMPARE(exemple->item(2, 0)->background().color(), bleuCanard);
        // Interline 0 turns the bands off, even with colours chosen.
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("udInterligne")), 0));
        // The sample is checked for having no brush at all, not for a white one, so the table's
        // own background shows through.
        QCOMPARE(exemple->item(0, 0)->background().style(), Qt::NoBrush);
        valide(d);
        QCOMPARE(m_fonction->reglages.GrilleInterligne, 0);
        // Turning the bands off doesn't throw the colours away: the secondary one is still saved
        // and is there when the bands come back.
        QCOMPARE(m_fonction->reglages.Color2, 0x563412);
    }

    // The type of "reponse" selects the case. A text means the rate button isn't clicked, an
    // invalid QVariant means the value window is cancelled, and a number is the rate it returns.
    // The last row shows that a confirmed rate stays pending in the window: 10 is answered, but
    // "&Annuler" leaves 20.
    void tauxDeTva_data()
    {
        QTest::addColumn<QVariant>("reponse");  // what the value window answers, none: cancelled
        QTest::addColumn<bool>("valider");
        QTest::addColumn<double>("attendu");
        QTest::newRow("pas demandé") << QVariant(QStringLiteral("non")) << true << 20.0;
        QTest::newRow("confirmé") << QVariant(5.5) << true << 5.5;
        QTest::newRow("fenêtre de valeur abandonnée") << QVariant() << true << 20.0;
        QTest::newRow("confirmé puis réglages annulés") << QVariant(10.0) << false << 20.0;
    }
    void tauxDeTva()
    {
        QFETCH(QVariant, reponse);
        QFETCH(bool, valider);
        QFETCH(double, attendu);
        m_fonction->reglages.Tva = 20;
        TFormConfigGen d(m_fonction->reglages, m_fonction->cheminSettingsIni(), cheminStyles());
        // An impossible rate as a starting value: if the callback were never called, the check
        // against 20 below would fail instead of passing by chance.
        double montre = -1;
        // Replaces the real value window, which would wait for a user, and records the rate
        // offered to it. An empty optional stands for a cancelled window.
        d.demandeTva = [&](double tva) -> std::optional<double> {
            montre = tva;
            if (!reponse.isValid())
                return std::nullopt;
            return reponse.toDouble();
        };
        if (reponse.typeId() != QMetaType::QString) {
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BtnTauxTva")), Qt::LeftButton);
            QCOMPARE(montre, 20.0);
        }
        if (valider)
            valide(d);
        else
            annule(d);
        QCOMPARE(m_fonction->reglages.Tva, attendu);
    }

    void tvaValueWindowCaption()
    {
        // The real value window: caption, unit, the current rate.
        m_fonction->reglages.Tva = 8.5;
        TFormConfigGen d(m_fonction->reglages, m_fonction->cheminSettingsIni(), cheminStyles());
        QString legende, unite, valeur;
        // The value window is modal, so the click that opens it doesn't return until it closes.
        // The timer is started beforehand and does its work from inside that wait.
        auto minuteur = std::make_unique<QTimer>();
        connect(minuteur.get(), &QTimer::timeout, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            // The timer may fire before the value window is up, or while another modal window is
            // active. Those ticks are ignored and the next one, 10 ms later, tries again.
            if (!w || w == &d || w->objectName() != QStringLiteral("FormSaisieTvaCourante"))
                return;
            // Stopped before any key is sent, so that a later tick can't type into the window a
            // second time.
            minuteur->stop();
            for (QLabel *l : w->findChildren<QLabel *>())
                legende += l->text() + QLatin1Char('|');
            legende += qobject_cast<TFormSaisieValeur *>(w)->unite();
            auto *e = w->findChild<QLineEdit *>();
            valeur = e->text();
            // The field already holds the current rate; selecting it makes the "7" replace that
            // text instead of joining it.
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("7"));
            QTest::keyClick(e, Qt::Key_Return);
        });
        minuteur->start(10);
        d.show();
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BtnTauxTva")), Qt::LeftButton);
        QVERIFY2(legende.contains(QStringLiteral("TVA courante")), qPrintable(legende));
        QVERIFY2(legende.contains(QStringLiteral("%")), qPrintable(legende));
        QVERIFY2(valeur.startsWith(QStringLiteral("8")), qPrintable(valeur));
        // The rate is held by the window at this point; it reaches the settings with the click on
        // "&Valider" just after.
        QCOMPARE(d.tvaChoisie(), std::optional<double>(7.0));
        valide(d);
        QCOMPARE(m_fonction->reglages.Tva, 7.0);
    }

    void connexionMail()
    {
        {
            IniFile ini(m_fonction->cheminSettingsIni());
            // No control of the window shows this key. It is written first to check, at the end of
            // the test, that saving the connection keeps a certificate path the user put in the
            // file by hand.
            ini.setValue(QStringLiteral("Connect"), QStringLiteral("Certificat"), QStringLiteral("/etc/mon-serveur.pem"));
            QVERIFY(ini.save());
        }
        TFormConfigGen d(m_fonction->reglages, m_fonction->cheminSettingsIni(), cheminStyles());
        // Nothing stored yet: port 25, every flag off.
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("EdPort"))->text(), QStringLiteral("25"));
        for (const char *n : {"CB_Priorite", "CbSSL", "CB_TLS"})
            QVERIFY2(!d.findChild<QCheckBox *>(QLatin1String(n))->isChecked(), n);
        const QList<QPair<const char *, QVariant>> saisie{{"EdMailProp", " moi@exemple.fr "}, {"EdSmtp", "smtp.exemple.fr "},
                                                          {"EdPort", "587"},                 {"Ed_compte", " moi"},
                                                          {"ED_MailPublic", "devis@exemple.fr"}, {"EdMDP", "secret-123"},
                                                          {"CbSSL", true},                   {"CB_Priorite", true}};
        for (const auto &s : saisie)
            QVERIFY2(regleControle(d.findChild<QWidget *>(QLatin1String(s.first)), s.second), s.first);
        // The port takes digits only.
        QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("EdPort")), QStringLiteral("x"));
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("EdPort"))->text(), QStringLiteral("587"));
        valide(d);

        // The raw bytes are kept beside the parsed connection, because a search for the password
        // must cover the whole file and not just the keys that ConnexionMail knows.
        const QByteArray fichier = contenuFichier(m_fonction->cheminSettingsIni());
        const ConnexionMail c = ConnexionMail::lit(IniFile(m_fonction->cheminSettingsIni()));
        ConnexionMail attendu;
        attendu.mail = QStringLiteral("moi@exemple.fr");
        attendu.smtp = QStringLiteral("smtp.exemple.fr");
        attendu.port = QStringLiteral("587");
        attendu.compte = QStringLiteral("moi");
        attendu.mailPublic = QStringLiteral("devis@exemple.fr");
        attendu.ssl = true;
        attendu.priorite = true;
        attendu.certificat = QStringLiteral("/etc/mon-serveur.pem");
        QCOMPARE(c, attendu);
        // A flag left off is written as 0 rather than left out of the file.
        QVERIFY2(fichier.contains("TLS=0"), fichier.constData());
        // Looks for both the typed password and the key name "Mdp", so an empty or transformed
        // password entry would be caught too.
        QVERIFY2(!fichier.contains("secret-123") && !fichier.contains("Mdp"), fichier.constData());
    }

    void connexionMailAnnulee()
    {
        TFormConfigGen d(m_fonction->reglages, m_fonction->cheminSettingsIni(), cheminStyles());
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("EdSmtp")), QStringLiteral("smtp.exemple.fr")));
        annule(d);
        QVERIFY(!contenuFichier(m_fonction->cheminSettingsIni()).contains("smtp.exemple.fr"));
    }

    // Both callbacks are replaced by counters, so no other window opens and the test sees which
    // button calls which one. Coming back from the styles also sends stylesModifies, once.
    void ecransDeConfiguration()
    {
        TFormConfigGen d(m_fonction->reglages, m_fonction->cheminSettingsIni(), cheminStyles());
        int styles = 0, impression = 0;
        d.ouvreStyles = [&] { ++styles; };
        d.ouvreImpression = [&] { ++impression; };
        QSignalSpy modifies(&d, &TFormConfigGen::stylesModifies);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BtnStyles")), Qt::LeftButton);
        QCOMPARE(styles, 1);
        QCOMPARE(modifies.count(), 1);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BtnMiseEnPage")), Qt::LeftButton);
        QCOMPARE(impression, 1);
        QCOMPARE(d.isVisible(), false);
    }

    // ---------------------------------------------------------------- print settings

    void configEtatChaqueControle_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<Attendu>("attendu");
        const QString g = QStringLiteral("GeneralSettingsORV/");
        const QString famille = autrePolice();
        QTest::newRow("répéter l'entête") << "chkRepeter" << QVariant(false) << cle(g + "RappelEntete", "0");
        QTest::newRow("report") << "chkReport" << QVariant(false) << cle(g + "VoirReport", "0");
        QTest::newRow("TVA et TTC") << "chkToujoursVoirTVA_TTC" << QVariant(false) << cle(g + "ToujoursVoirTVA_TTC", "0");
        QTest::newRow("toutes lettres") << "chk_lettre" << QVariant(false) << cle(g + "VoirTouteLettre", "0");
        QTest::newRow("numérotation") << "chkNumerotation" << QVariant(false) << cle(g + "Numerotation", "0");
        QTest::newRow("conditions première page") << "RgConditions1" << QVariant() << cle(g + "ConditionVoulue", "1");
        QTest::newRow("conditions nulle part") << "RgConditions4" << QVariant() << cle(g + "ConditionVoulue", "4");
        QTest::newRow("interlignes") << "trckbr" << QVariant(30) << cle(g + "HauteurLigne", "30");
        // A value below the slider's range is brought up to its lowest position: 5 is asked for
        // and 9 is stored.
        QTest::newRow("interlignes au plus petit") << "trckbr" << QVariant(5) << cle(g + "HauteurLigne", "9");
        QTest::newRow("ligne devis 1") << "edt_LigneDevis1" << QVariant("Bon pour accord") << cle(g + "LigneDevis1", "Bon pour accord");
        QTest::newRow("ligne devis 2") << "edt_LigneDevis2" << QVariant("Date :") << cle(g + "LigneDevis2", "Date :");
        QTest::newRow("couleur Devis") << "ShapeDevis" << QVariant(bleuCanard) << cle(g + "Devis", bleuCanardBgr);
        QTest::newRow("couleur Facture") << "ShapeFacture" << QVariant(bleuCanard) << cle(g + "Facture", bleuCanardBgr);
        QTest::newRow("couleur Situation") << "ShapeSituation" << QVariant(bleuCanard) << cle(g + "Situation", bleuCanardBgr);
        // The decimal part is written with a comma, "1,25", whatever the C++ literal looks like.
        QTest::newRow("remonter le pied") << "EdOffsetPied" << QVariant(1.25) << cle(g + "OffsetPied", "1,25");
        QTest::newRow("taille conditions") << "EdsizeCGV" << QVariant("9") << cle(g + "SizeTxtCondition", "9");
        // The three size rows follow the rule of tailleDesConditions(): "9" is kept, "20" is
        // brought down to 12, and "dix", which isn't a number, gives 7.
        QTest::newRow("taille conditions trop grande") << "EdsizeCGV" << QVariant("20") << cle(g + "SizeTxtCondition", "12");
        QTest::newRow("taille conditions en lettres") << "EdsizeCGV" << QVariant("dix") << cle(g + "SizeTxtCondition", "7");
        QTest::newRow("couleur document") << "ColorGrille" << QVariant(bleuCanard) << cle(g + "CouleurGrille", bleuCanardBgr);
        QTest::newRow("police document") << "cbbFonts" << QVariant(famille) << cle(g + "PoliceGrille", famille);
        QTest::newRow("couleur montants") << "ColorMontant" << QVariant(bleuCanard) << cle(g + "CouleurMontant", bleuCanardBgr);
        QTest::newRow("police montants") << "CbbFontsMontant" << QVariant(famille) << cle(g + "PoliceMontant", famille);
    }
    void configEtatChaqueControle()
    {
        QFETCH(QString, controle);
        QFETCH(QVariant, valeur);
        QFETCH(Attendu, attendu);
        Reglages &r = m_fonction->reglages;
        // A starting size of 8 differs from 7, 9 and 12, the sizes the rows expect, so each of
        // those rows produces a visible difference.
        r.SizeTxtCondition = 8;
        const Reglages avant = r;
        {
            TFormConfigEtat d(r);
            QVERIFY2(d.findChild<QWidget *>(controle), qPrintable(controle));
            regleControle(d.findChild<QWidget *>(controle), valeur);
            valide(d);
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QCOMPARE(difference(avant, r), attendu);
        // r refers to the settings of m_fonction, so this assignment restores them in place for
        // the second window.
        r = avant;
        TFormConfigEtat d(r);
        regleControle(d.findChild<QWidget *>(controle), valeur);
        annule(d);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(difference(avant, r), Attendu());
    }

    void configEtatMontreLesReglages()
    {
        Reglages &r = m_fonction->reglages;
        r.ConditionVoulue = 3;
        r.HauteurLigne = 27;
        r.Facture = 255;
        r.PoliceMontant = autrePolice();
        // A name no machine is expected to have, to stand for settings made on another computer.
        r.PoliceGrille = QStringLiteral("Police Absente De Cette Machine");
        TFormConfigEtat d(r);
        QCOMPARE(d.windowTitle(), QStringLiteral("Configuration des impressions"));
        QVERIFY(d.findChild<QRadioButton *>(QStringLiteral("RgConditions3"))->isChecked());
        QCOMPARE(d.findChild<QSlider *>(QStringLiteral("trckbr"))->value(), 27);
        QCOMPARE(d.findChild<PastilleCouleur *>(QStringLiteral("ShapeFacture"))->couleurAffichee(), QColor(Qt::red));
        auto *montant = d.findChild<QComboBox *>(QStringLiteral("CbbFontsMontant"));
        QCOMPARE(montant->currentText(), autrePolice());
        // The montant font is installed, so its list holds the machine's families and no extra
        // entry.
        QCOMPARE(montant->count(), QFontDatabase::families().size());
        // A font of the settings that this machine lacks stays chosen, and is kept.
        auto *grille = d.findChild<QComboBox *>(QStringLiteral("cbbFonts"));
        QCOMPARE(grille->currentText(), r.PoliceGrille);
        // Taken once the window is open and confirmed without touching a control: the empty
        // difference shows that loading and saving alone alter nothing, the absent font included.
        const Reglages avant = r;
        valide(d);
        QCOMPARE(difference(avant, r), Attendu());
    }

    // Each window fits the smallest screen of our users; with ORDIVAL_CAPTURES set, what it
    // shows is saved there to be looked at.
    void tiennentDansLEcran()
    {
        TFormConfigGen gen(m_fonction->reglages, m_fonction->cheminSettingsIni(), cheminStyles());
        TFormConfigEtat etat(m_fonction->reglages);
        TFormStyle styles(cheminStyles());
        const QList<QPair<QDialog *, QString>> fenetres{{&gen, "reglages"}, {&etat, "impressions"}, {&styles, "styles"}};
        for (const auto &f : fenetres) {
            f.first->show();
            // The size of the frame is known once the window system has really shown the window,
            // so measuring waits for that.
            QVERIFY(QTest::qWaitForWindowExposed(f.first));
            // The frame counts with its title bar: a window whose contents fit could still
            // overflow the screen.
            const QSize taille = f.first->frameGeometry().size();
            QVERIFY2(taille.width() <= 1366 && taille.height() <= 740, qPrintable(f.second));
            const QString dossier = qEnvironmentVariable("ORDIVAL_CAPTURES");
            if (!dossier.isEmpty())
                f.first->grab().save(dossier + QLatin1Char('/') + f.second + QStringLiteral(".png"));
            f.first->hide();
        }
    }

private:
    // The file name is appended directly, so CheminDatas must end with a separator.
    QString cheminStyles() const { return m_fonction->CheminDatas + QStringLiteral("StyleORV.dtx"); }
    // Gives a font family for the rows that change a font. It prefers a fixed name so that results
    // are alike from one machine to the next, and otherwise takes the first installed family;
    // value(0) returns an empty text, not an error, if there is none.
    static QString autrePolice()
    {
        const QStringList familles = QFontDatabase::families();
        return familles.contains(QStringLiteral("DejaVu Sans")) ? QStringLiteral("DejaVu Sans") : familles.value(0);
    }

    // Declared in the order they are built. Members are destroyed in reverse, so even without
    // cleanup() the settings object would go before its home.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;
    std::unique_ptr<MessagerieTest> m_messages;
};

// The class with Q_OBJECT lives in this source and not in a header, which is why the generated
// .moc is included after it.
QTEST_MAIN(TestFenetresReglages)
#include "tst_fenetresReglages.moc"
