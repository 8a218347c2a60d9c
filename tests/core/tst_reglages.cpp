// Settings store: Settings.ini loaded into the record at start-up, written back at quitting,
// and read or written key by key.
#include "TestEnv.h"

#include "core/Formats.h"
#include "core/IniFile.h"
#include "core/UDmFonction.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// Most tests put a chosen Settings.ini in a temporary home, then build a TDMFonction, whose
// constructor loads the file into its public record. They check that record, or change it, call
// sauveReglages() and read the file again through a separate IniFile or a second TDMFonction. The
// file must therefore be written before the object is built. Loading repairs or refuses bad
// numbers, saving writes a chosen set of keys and leaves the rest alone, and litReglage and
// ecritReglage go to the file directly, past the record.
class TestReglages : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup()
    {
        m_home.reset();
        // The choice of formats is global to the process, so it is set back to France after each
        // test, even a failed one.
        Formats::definir(Formats::Choix::France);
    }

    void fichierVideDonneLesDefauts()
    {
        // Creates the file with nothing in it, which is a different case from the missing file
        // tested next.
        ecritFichier(QByteArray());
        TDMFonction f;
        const Reglages &r = f.reglages;
        QCOMPARE(r.LargeurLibelle, 392);
        QCOMPARE(r.HauteurLigne, 18);
        QCOMPARE(r.Tva, 20.0);
        QCOMPARE(r.SizeTxtCondition, 7);
        QCOMPARE(r.NumTheme, 4);
        QCOMPARE(r.Devis, 8388608);
        QCOMPARE(r.CouleurGrille, -1);
        QVERIFY(r.Confirm && r.EtreEnCopie && r.ForceEuro && !r.ForceSuisse && !r.VersPDF && !r.TypeSaisie);
        QCOMPARE(r.PoliceGrille, QStringLiteral("Times New Roman"));
        QCOMPARE(r.MotSousTotal, QStringLiteral("Sous total : "));
        QCOMPARE(r.LigneDevis1, QStringLiteral("Signature précédée de : Lu et approuvé. Bon pour accord"));
        QCOMPARE(r.LigneDevis2, QStringLiteral("Le : __/__/____"));
        QCOMPARE(r.Libelle, QStringLiteral("Libellé"));
        QCOMPARE(r.RetGar, QStringLiteral("Ret. Gar."));
        QCOMPARE(r.cptProrata, QStringLiteral("Cpt Prorata"));
        QCOMPARE(r.tvaIntra, QStringLiteral("TVA intra :"));
        // This default is not a constant: it is the number of the current day, so the expected
        // value is computed at run time.
        QCOMPARE(r.DateBackup, numeroJour(QDate::currentDate()));
        QCOMPARE(r.Mode, 0);
    }

    void fichierAbsentCreeAuChargement()
    {
        QVERIFY(!QFileInfo::exists(m_home->settingsIni()));
        TDMFonction f;
        // Building the object is enough to create the file; no save is asked for.
        QVERIFY(QFileInfo::exists(m_home->settingsIni()));
        QCOMPARE(f.reglages.LargeurLibelle, 392);
    }

    void valeursLues_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QString>("membre");
        QTest::addColumn<QVariant>("attendu");
        const QByteArray g = "[GeneralSettingsORV]\r\n";
        // A number that is too small but plausible is raised to the minimum of its key, not
        // replaced by the default: 4 gives 9, whereas the default is 18. Text that is no integer
        // gives 18.
        QTest::newRow("HauteurLigne 4 -> 9") << g + "HauteurLigne=4\r\n" << "HauteurLigne" << QVariant(9);
        QTest::newRow("HauteurLigne 30 kept") << g + "HauteurLigne=30\r\n" << "HauteurLigne" << QVariant(30);
        QTest::newRow("SizeTxtCondition 3 -> 7") << g + "SizeTxtCondition=3\r\n" << "SizeTxtCondition" << QVariant(7);
        QTest::newRow("LargeurLibelle 50 -> 100") << g + "LargeurLibelle=50\r\n" << "LargeurLibelle" << QVariant(100);
        QTest::newRow("malformed integer -> default") << g + "HauteurLigne=vingt\r\n" << "HauteurLigne" << QVariant(18);
        // Any non-zero integer counts as true, -1 included; a word such as "oui" is malformed and
        // gives the default.
        QTest::newRow("boolean 2 is true") << g + "TypeSaisie=2\r\n" << "TypeSaisie" << QVariant(true);
        QTest::newRow("boolean -1 is true") << g + "ArrondiComptable=-1\r\n" << "ArrondiComptable" << QVariant(true);
        QTest::newRow("boolean 0 is false") << g + "Confirm=0\r\n" << "Confirm" << QVariant(false);
        QTest::newRow("malformed boolean -> default") << g + "Confirm=oui\r\n" << "Confirm" << QVariant(true);
        // The file holds the rate in hundredths of a percent, the record in percent: 1950 / 100 =
        // 19.5.
        QTest::newRow("Tva 1950 -> 19.50") << QByteArray("[DiversORV]\r\nTva=1950\r\n") << "Tva" << QVariant(19.5);
        // A negative rate is let through as -2000 / 100 = -20, so the range check on this key must
        // not start at 0.
        QTest::newRow("first-run marker") << QByteArray("[DiversORV]\r\nTva=-2000\r\n") << "Tva" << QVariant(-20.0);
        QTest::newRow("names ignore case") << QByteArray("[generalsettingsorv]\r\nHAUTEURLIGNE=25\r\n") << "HauteurLigne" << QVariant(25);
        QTest::newRow("OffsetPied with a comma") << g + "OffsetPied=1,5\r\n" << "OffsetPied" << QVariant(1.5);
        QTest::newRow("OffsetPied with a point") << g + "OffsetPied=2.25\r\n" << "OffsetPied" << QVariant(2.25);
        QTest::newRow("backup date") << QByteArray("[Backup]\r\nDate=45000\r\n") << "DateBackup" << QVariant(45000);
        // The trailing space belongs to the value, since the text is put in front of an amount;
        // trimming on load would lose it.
        QTest::newRow("text kept as stored") << g + "MotSousTotal=Total partiel : \r\n" << "MotSousTotal" << QVariant(QStringLiteral("Total partiel : "));
    }

    // A number outside its key's range (a file edited by hand, or damaged) gives the key's
    // default and a warning naming the key; the rest of the file still loads.
    void horsLimites_data()
    {
        QTest::addColumn<QByteArray>("ligne");
        QTest::addColumn<QString>("membre");
        QTest::addColumn<QVariant>("attendu");
        // "inf" and "nan" can be read as floating-point numbers, so a successful conversion is not
        // enough: the value has to be checked against a range as well.
        QTest::newRow("OffsetPied inf") << QByteArray("OffsetPied=inf") << "OffsetPied" << QVariant(0.0);
        QTest::newRow("OffsetPied nan") << QByteArray("OffsetPied=nan") << "OffsetPied" << QVariant(0.0);
        QTest::newRow("OffsetPied 1e308") << QByteArray("OffsetPied=1e308") << "OffsetPied" << QVariant(0.0);
        QTest::newRow("OffsetPied negative") << QByteArray("OffsetPied=-3") << "OffsetPied" << QVariant(0.0);
        // This value fits an int and is still refused as too large, while the next row does not
        // fit at all. Both give the default 18, not the nearest limit.
        QTest::newRow("HauteurLigne at the integer limit") << QByteArray("HauteurLigne=2147483647") << "HauteurLigne" << QVariant(18);
        QTest::newRow("HauteurLigne beyond the integers") << QByteArray("HauteurLigne=99999999999") << "HauteurLigne" << QVariant(18);
        QTest::newRow("ConditionVoulue 9") << QByteArray("ConditionVoulue=9") << "ConditionVoulue" << QVariant(0);
        QTest::newRow("NumTheme -1") << QByteArray("NumTheme=-1") << "NumTheme" << QVariant(4);
        // -16777216 is -(2^24), a negative number beyond the 24 bits of a colour. Being negative
        // is not the whole test, as -1 is the default of CouleurGrille.
        QTest::newRow("colour beyond 24 bits") << QByteArray("Devis=-16777216") << "Devis" << QVariant(8388608);
        // The only row that opens its own section, since the rate is not stored with the general
        // settings. 2147483647 hundredths is over 21 million percent.
        QTest::newRow("Tva above 100 %") << QByteArray("[DiversORV]\r\nTva=2147483647") << "Tva" << QVariant(20.0);
    }
    void horsLimites()
    {
        QFETCH(QByteArray, ligne);
        QFETCH(QString, membre);
        QFETCH(QVariant, attendu);
        // The bad line sits between two good keys, so the checks below prove that loading neither
        // stopped at it nor dropped what was read before.
        ecritFichier("[GeneralSettingsORV]\r\nLargeurLibelle=500\r\n" + ligne + "\r\n[Grille]\r\nColor1=255\r\n");
        TDMFonction f;
        QCOMPARE(membreDe(f.reglages, membre), attendu);
        QCOMPARE(f.reglages.LargeurLibelle, 500);
        QCOMPARE(f.reglages.Color1, 255);
        // Exactly one warning: the two good keys must not raise any, and the bad one must not be
        // reported twice.
        QCOMPARE(f.avertissementsDemarrage().size(), 1);
        // Takes the key name out of the row. With a single line lastIndexOf gives -1, so mid(0)
        // keeps everything; with the "Tva" row the section header before the line break is cut off
        // and "Tva" remains.
        const QString cle = QString::fromLatin1(ligne.mid(ligne.lastIndexOf('\n') + 1).split('=').first());
        QVERIFY2(f.avertissementsDemarrage().first().contains(cle), qPrintable(f.avertissementsDemarrage().first()));
        QVERIFY(f.avertissementsDemarrage().first().contains(QStringLiteral("Settings.ini")));
    }

    // A start, a key read or a save that changes nothing leaves the file as it is: on a
    // full disk nothing can then be lost, and other programs see no change.
    void demarrageNeReecritPas()
    {
        // Bare line feeds and spaces around "=" differ from the form the program writes, so a
        // rewrite would change the bytes even with equal values.
        const QByteArray contenu = "[GeneralSettingsORV]\nHauteurLigne = 30\n";
        ecritFichier(contenu);
        const QDateTime avant = QFileInfo(m_home->settingsIni()).lastModified();
        // Lets the clock move on, so that a rewrite would get a time different from the one noted
        // above.
        QTest::qWait(20);
        {
            TDMFonction f;
            QCOMPARE(f.reglages.HauteurLigne, 30);
            // Neither this key nor the placement on the next line exists in the file; asking for
            // them must not add them.
            f.litReglage(QStringLiteral("Connect"), QStringLiteral("Smtp"));
            f.litPlacement(QStringLiteral("TheWinSelection"));
        }
        // Checked after the block, so the destruction of f is covered as well as its loading.
        QCOMPARE(QFileInfo(m_home->settingsIni()).lastModified(), avant);
        QFile f(m_home->settingsIni());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenu);
    }
    void valeursLues()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QString, membre);
        QFETCH(QVariant, attendu);
        ecritFichier(fichier);
        TDMFonction f;
        QCOMPARE(membreDe(f.reglages, membre), attendu);
    }

    void tauxEcritEnCentiemes()
    {
        TDMFonction f;
        f.reglages.Tva = 5.5;
        f.sauveReglages();
        // The rate is written as whole hundredths with no decimal mark: 5.5 becomes 550, the form
        // that loading divides by 100 again.
        QCOMPARE(lit().value(QStringLiteral("DiversORV"), QStringLiteral("Tva")), QStringLiteral("550"));
        f.reglages.Tva = 19.6;  // 1959.9999... once multiplied
        f.sauveReglages();
        QCOMPARE(lit().value(QStringLiteral("DiversORV"), QStringLiteral("Tva")), QStringLiteral("1960"));
    }

    void largeurLibelleRelevee()
    {
        TDMFonction f;
        f.reglages.LargeurLibelle = 40;
        f.sauveReglages();
        // The minimum of 100 holds on saving too, so a width of 40 set in memory does not reach
        // the file.
        QCOMPARE(lit().intValue(QStringLiteral("GeneralSettingsORV"), QStringLiteral("LargeurLibelle"), 0), 100);
    }

    void cptProrataUneSeuleCle()
    {
        // These keys start with a small letter, unlike the spelling the save uses.
        ecritFichier("[GeneralSettingsORV]\r\ncptProrata=Compte prorata\r\ntvaIntra=N° TVA :\r\n");
        TDMFonction f;
        QCOMPARE(f.reglages.cptProrata, QStringLiteral("Compte prorata"));
        QCOMPARE(f.reglages.tvaIntra, QStringLiteral("N° TVA :"));
        f.sauveReglages();
        const QStringList cles = lit().keys(QStringLiteral("GeneralSettingsORV"));
        // The filter ignores case, so a second key differing only in its capitals would make the
        // list longer. The single entry left carries the spelling of the save, and its value is
        // checked below.
        QCOMPARE(cles.filter(QStringLiteral("cptprorata"), Qt::CaseInsensitive), QStringList{QStringLiteral("CptProrata")});
        QCOMPARE(cles.filter(QStringLiteral("tvaintra"), Qt::CaseInsensitive), QStringList{QStringLiteral("TvaIntra")});
        QCOMPARE(lit().value(QStringLiteral("GeneralSettingsORV"), QStringLiteral("CptProrata")), QStringLiteral("Compte prorata"));
    }

    void clesInconnuesEtNonSauveesIntactes()
    {
        ecritFichier("; left by an older release\r\n[Ancien]\r\nCle=valeur d'avant\r\n"
                     "[GeneralSettingsORV]\r\nVersPDF=1\r\nCleOubliee=7\r\n"
                     "[Reseau]\r\nMode=2\r\nCheminReseau=/partage/\r\n[Backup]\r\nDate=44000\r\nPath=/cle/\r\n");
        TDMFonction f;
        QVERIFY(f.reglages.VersPDF);
        // These three members are changed in the record only to show that the save does not write
        // them: the file keeps 1, 2 and 44000.
        f.reglages.VersPDF = false;
        f.reglages.Mode = 0;
        f.reglages.DateBackup = 1;
        f.sauveReglages();
        const IniFile ini = lit();
        QCOMPARE(ini.value(QStringLiteral("Ancien"), QStringLiteral("Cle")), QStringLiteral("valeur d'avant"));
        QCOMPARE(ini.value(QStringLiteral("GeneralSettingsORV"), QStringLiteral("CleOubliee")), QStringLiteral("7"));
        QCOMPARE(ini.value(QStringLiteral("GeneralSettingsORV"), QStringLiteral("VersPDF")), QStringLiteral("1"));
        QCOMPARE(ini.value(QStringLiteral("Reseau"), QStringLiteral("Mode")), QStringLiteral("2"));
        QCOMPARE(ini.value(QStringLiteral("Backup"), QStringLiteral("Date")), QStringLiteral("44000"));
        // Comment lines survive a save as well, and stay in their place at the top.
        QVERIFY(ini.text().startsWith(QStringLiteral("; left by an older release\r\n")));
    }

    void sauveEcritLesCles()
    {
        TDMFonction f;
        f.reglages.HauteurLigne = 22;
        f.reglages.Confirm = false;
        f.reglages.Color2 = 0xabcdef;
        f.reglages.PoliceMontant = QStringLiteral("Liberation Serif");
        f.reglages.OffsetPied = 1.5;
        f.sauveReglages();
        // A second object loads from disk while the first is still alive, so the values can only
        // have come through the file.
        TDMFonction relu;
        QCOMPARE(relu.reglages.HauteurLigne, 22);
        QCOMPARE(relu.reglages.Confirm, false);
        QCOMPARE(relu.reglages.Color2, 0xabcdef);
        QCOMPARE(relu.reglages.PoliceMontant, QStringLiteral("Liberation Serif"));
        QCOMPARE(relu.reglages.OffsetPied, 1.5);
        // Decimals are written with a comma, while loading accepts a comma or a point.
        QCOMPARE(lit().value(QStringLiteral("GeneralSettingsORV"), QStringLiteral("OffsetPied")), QStringLiteral("1,5"));
        // The save never writes the keys of the network, the backup and the direct PDF mode.
        for (const auto &[s, k] : {std::pair{"Reseau", "Mode"}, {"Reseau", "CheminReseau"}, {"GeneralSettingsORV", "VersPDF"}, {"Backup", "Date"}})
            QVERIFY2(!lit().contains(QLatin1String(s), QLatin1String(k)), k);
    }

    // Older installs wrote the file in Windows-1252; it is read as such and written in UTF-8.
    void accents_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        // A lone 0xE9 before "s" is not valid UTF-8, which gives the older encoding away. 0x80 is
        // the euro sign in Windows-1252 but a control character in Latin-1, so the two cannot be
        // mixed up. In these literals the character after an escape must not be a hexadecimal
        // digit, or the compiler would read it as part of the escape.
        QTest::newRow("windows-1252") << QByteArray("[GeneralSettingsORV]\r\nLibelle=D\xe9signation \x80\r\n");
        QTest::newRow("utf-8") << QByteArray("[GeneralSettingsORV]\r\nLibelle=D\xc3\xa9signation \xe2\x82\xac\r\n");
        QTest::newRow("utf-8 with BOM") << QByteArray("\xef\xbb\xbf[GeneralSettingsORV]\r\nLibelle=D\xc3\xa9signation \xe2\x82\xac\r\n");
    }
    void accents()
    {
        QFETCH(QByteArray, fichier);
        ecritFichier(fichier);
        const QString attendu = QStringLiteral("Désignation €");
        {
            TDMFonction f;
            QCOMPARE(f.reglages.Libelle, attendu);
            f.sauveReglages();
        }
        // Read as raw bytes, because IniFile would decode the text and hide the encoding. The
        // three rows must end in the same UTF-8 line.
        QFile brut(m_home->settingsIni());
        QVERIFY(brut.open(QIODevice::ReadOnly));
        QVERIFY(brut.readAll().contains("Libelle=D\xc3\xa9signation \xe2\x82\xac\r\n"));
        // The converted file must load as the same text; taking it for Windows-1252 again would
        // garble the accents.
        TDMFonction relu;
        QCOMPARE(relu.reglages.Libelle, attendu);
    }

    void reglageCleParCle()
    {
        TDMFonction f;
        f.ecritReglage(QStringLiteral("Connect"), QStringLiteral("Smtp"), QStringLiteral("smtp.exemple.fr"));
        f.ecritReglage(QStringLiteral("Connect"), QStringLiteral("Port"), QStringLiteral("587"));
        // Section and key are asked for in small letters on purpose, since lookups ignore case.
        QCOMPARE(lit().value(QStringLiteral("connect"), QStringLiteral("smtp")), QStringLiteral("smtp.exemple.fr"));
        QCOMPARE(f.litReglage(QStringLiteral("Connect"), QStringLiteral("Port"), QStringLiteral("25")), QStringLiteral("587"));
        // "SSL" was never written, so the default handed in comes back.
        QCOMPARE(f.litReglage(QStringLiteral("Connect"), QStringLiteral("SSL"), QStringLiteral("0")), QStringLiteral("0"));
        // Each call reads the file afresh: a change made behind the program's back is seen.
        IniFile ini = lit();
        ini.setValue(QStringLiteral("Connect"), QStringLiteral("Port"), QStringLiteral("465"));
        QVERIFY(ini.save());
        QCOMPARE(f.litReglage(QStringLiteral("Connect"), QStringLiteral("Port")), QStringLiteral("465"));
        // A typed line break cannot open a section of its own.
        f.ecritReglage(QStringLiteral("Connect"), QStringLiteral("Compte"), QStringLiteral("moi\r\n[DiversORV]\r\nTva=1"));
        // The list is empty only because this test never calls sauveReglages(), which writes the
        // rate into that section.
        QCOMPARE(lit().keys(QStringLiteral("DiversORV")), QStringList());
        QCOMPARE(f.litReglage(QStringLiteral("Connect"), QStringLiteral("Port")), QStringLiteral("465"));
    }

private:
    // Replaces the whole file, and has to run before the TDMFonction that should load it. The file
    // is closed on return, so the content is on disk by then.
    void ecritFichier(const QByteArray &contenu)
    {
        // Opening a file for writing does not create its folders, and in a new home the one for
        // the settings may not exist yet.
        QDir().mkpath(QFileInfo(m_home->settingsIni()).path());
        QFile f(m_home->settingsIni());
        // On failure this leaves only the helper: the test is marked as failed, but its caller
        // goes on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    // Parses the file anew on each call, so a result kept from before a save does not show that
    // save.
    IniFile lit() const { return IniFile(m_home->settingsIni()); }

    // Lets a data row name a member as text. A row that tests another member needs an entry here
    // as well.
    static QVariant membreDe(const Reglages &r, const QString &nom)
    {
        const QHash<QString, QVariant> m = {
            {QStringLiteral("HauteurLigne"), r.HauteurLigne},
            {QStringLiteral("SizeTxtCondition"), r.SizeTxtCondition},
            {QStringLiteral("LargeurLibelle"), r.LargeurLibelle},
            {QStringLiteral("TypeSaisie"), r.TypeSaisie},
            {QStringLiteral("ArrondiComptable"), r.ArrondiComptable},
            {QStringLiteral("Confirm"), r.Confirm},
            {QStringLiteral("Tva"), r.Tva},
            {QStringLiteral("OffsetPied"), r.OffsetPied},
            {QStringLiteral("DateBackup"), r.DateBackup},
            {QStringLiteral("MotSousTotal"), r.MotSousTotal},
            {QStringLiteral("ConditionVoulue"), r.ConditionVoulue},
            {QStringLiteral("NumTheme"), r.NumTheme},
            {QStringLiteral("Devis"), r.Devis},
        };
        // An unknown name gives an invalid QVariant, which differs from the expected values, so a
        // misspelt row fails instead of passing unnoticed.
        return m.value(nom);
    }

    std::unique_ptr<TestHome> m_home;
};

// No window is opened here, so a core application is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestReglages)
#include "tst_reglages.moc"
