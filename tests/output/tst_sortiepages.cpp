// Page sinks: font mapping, the recording sink, line wrapping shared by every sink, and real
// PDF files read back with poppler (pdftotext, pdffonts, pdftoppm).
#include "TestEnv.h"
#include "core/Reglages.h"
#include "editing/DocumentEdite.h"
#include "output/PageDeGarde.h"
#include "output/UGenerateurEtat.h"

#include "output/FontResolver.h"
#include "output/InfosEntreprise.h"
#include "output/PainterPageSink.h"
#include "output/PdfOutput.h"
#include "output/RecordingPageSink.h"

#include <QDir>
#include <QLocale>
#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
// A PDF point is 1/72 inch and an inch is 2.54 cm, hence about 28.35 points per centimetre.
constexpr double kPointsParCm = 72 / 2.54;

// Heights are measured downwards from the top of the page, as the page sinks do, so a lower line
// has a larger yMin.
struct Mot
{
    double xMin, yMin, xMax, yMax; // cm
};

// The words of a PDF with their boxes, from pdftotext -bbox.
QMultiMap<QString, Mot> mots(const QString &pdf)
{
    // Captures 1 to 4 are the box in points and capture 5 is the word as it stands in the HTML,
    // with entities left undecoded.
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // A multimap, because a word can occur several times. The page is not kept: words of both
    // pages land in the same map.
    QMultiMap<QString, Mot> r;
    const QString html = sortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        r.insert(m.captured(5), Mot{m.captured(1).toDouble() / kPointsParCm, m.captured(2).toDouble() / kPointsParCm,
                                    m.captured(3).toDouble() / kPointsParCm, m.captured(4).toDouble() / kPointsParCm});
    }
    return r;
}

// Long enough to wrap in the widths used here, and written with single spaces only, so that
// joining the wrapped lines with one space gives it back exactly.
const QString kParagraphe = QStringLiteral(
    "Fourniture et pose d'une fenêtre en PVC double vitrage, dimensions 120 x 135 cm, avec dépose de l'ancienne "
    "menuiserie, évacuation des gravats et reprise des tableaux en enduit; finitions soignées compris.");

// A small two-page document touching every operation.
void dessineExemple(PageSink &s)
{
    // Several tests read positions, pens and fonts of this drawing by value: a change here has to
    // be carried into enregistrement and pdfRelu.
    s.setPen(Qt::black, 8);
    s.rectangle(1, 9, 20, 9.7);
    s.setFont(FontSpec{QStringLiteral("Times New Roman"), 14, true, false, false, false, QColor(0, 0, 128)});
    s.textLeft(1.2, 9.6, QStringLiteral("FACTURE"));
    // This is the last pen set, so its width 4 is the one page 2 must start with.
    s.setPen(QColor(0, 0, 128), 4);
    s.line(1, 10, 20, 10);
    s.roundedRectangle(11, 3, 20, 7);
    s.setFont(FontSpec{QStringLiteral("Arial"), 10});
    s.textRight(19.9, 11, QStringLiteral("1 234,50 €"));
    s.textCentered(10.5, 12, QStringLiteral("Génération"));
    s.setFont(FontSpec{QStringLiteral("Times New Roman"), 10});
    // The last argument is the line spacing in cm, 18/34 or about 0.53. The box has to remain the
    // last operation of page 1, because the tests fetch it with constLast().
    s.textBox(1.1, 13, 12, kParagraphe, 18 / 34.0);
    s.newPage();
    // No font or pen is set after the page change, which shows that both carry over from page 1.
    s.textLeft(1, 2, QStringLiteral("Report..."));
}
} // namespace

class TestSortiePages : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void polices_data()
    {
        QTest::addColumn<QString>("demandee");
        QTest::addColumn<QString>("famille");
        // The Liberation families have the same character widths as Times New Roman, Arial and
        // Courier New, so line breaks stay the same. The rows need these fonts, and DejaVu Serif,
        // installed on the machine.
        QTest::newRow("Times New Roman") << QStringLiteral("Times New Roman") << QStringLiteral("Liberation Serif");
        QTest::newRow("casse libre") << QStringLiteral("times new roman") << QStringLiteral("Liberation Serif");
        QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans");
        QTest::newRow("Courier New") << QStringLiteral("Courier New") << QStringLiteral("Liberation Mono");
        // Verdana and Georgia have no such twin here; only the kind of letter, without or with
        // serifs, is kept.
        QTest::newRow("Verdana") << QStringLiteral("Verdana") << QStringLiteral("Liberation Sans");
        QTest::newRow("Georgia") << QStringLiteral("Georgia") << QStringLiteral("Liberation Serif");
        // A family that is installed and has no replacement is used under its own name.
        QTest::newRow("installée") << QStringLiteral("DejaVu Serif") << QStringLiteral("DejaVu Serif");
        // A name that is neither mapped nor installed falls back to the sans-serif family.
        QTest::newRow("inconnue") << QStringLiteral("Police Fantaisie") << QStringLiteral("Liberation Sans");
    }
    void polices()
    {
        QFETCH(QString, demandee);
        QFETCH(QString, famille);
        QCOMPARE(FontResolver::family(demandee), famille);
        FontSpec f;
        f.name = demandee;
        f.bold = true;
        // QFont would only repeat the family requested; QFontInfo tells which font was matched,
        // and whether a bold one was found.
        const QFontInfo info(FontResolver::font(f));
        QCOMPARE(info.family(), famille); // really installed, not substituted behind our back
        QVERIFY(info.bold());
    }

    void couleurs()
    {
        // Red is the low byte and blue the high one: 255 is red, and 8388608, which is 0x800000,
        // is blue 128.
        QCOMPARE(couleurDepuisBgr(255), QColor(255, 0, 0));
        QCOMPARE(couleurDepuisBgr(8388608), QColor(0, 0, 128));
        // A negative value is no colour and reads as black.
        QCOMPARE(couleurDepuisBgr(-1), QColor(Qt::black));
        // Three different bytes show that the order is reversed: 12 34 56 becomes 0x563412.
        QCOMPARE(bgrDepuisCouleur(QColor(0x12, 0x34, 0x56)), 0x563412);
    }

    void enregistrement()
    {
        RecordingPageSink s;
        // A new sink already has page 1 open; newPage is called only to go on to the next one.
        QCOMPARE(s.pageNumber(), 1);
        dessineExemple(s);
        QCOMPARE(s.pageNumber(), 2);
        QCOMPARE(s.pageCount(), 2);

        // findText gives a null pointer when the text is not on that page, so the result is
        // checked before it is read.
        const RecordedOp *titre = s.findText(1, QStringLiteral("FACTURE"));
        QVERIFY(titre);
        QCOMPARE(titre->kind, RecordedOp::Kind::TextLeft);
        QCOMPARE(titre->x1, 1.2);
        QCOMPARE(titre->y1, 9.6);
        QCOMPARE(titre->font.size, 14.0);
        QVERIFY(titre->font.bold);
        QCOMPARE(titre->font.color, QColor(0, 0, 128));
        QCOMPARE(s.findText(1, QStringLiteral("1 234,50 €"))->kind, RecordedOp::Kind::TextRight);
        QCOMPARE(s.findText(1, QStringLiteral("Génération"))->kind, RecordedOp::Kind::TextCentered);

        // Only the shapes are kept: changes of font and pen are recorded as operations too, and
        // the text box counts as text.
        QList<RecordedOp::Kind> formes;
        for (const RecordedOp &op : s.page(1))
            if (!op.isText() && op.kind != RecordedOp::Kind::Font && op.kind != RecordedOp::Kind::Pen)
                formes << op.kind;
        using K = RecordedOp::Kind;
        // One call to line is recorded as two operations, a MoveTo and a LineTo.
        QCOMPARE(formes, (QList<K>{K::Rectangle, K::MoveTo, K::LineTo, K::RoundedRectangle}));
        // Despite its name this is the text box, the last thing dessineExemple puts on page 1.
        const RecordedOp &trait = s.page(1).constLast();
        QCOMPARE(trait.kind, K::TextBox);
        QCOMPARE(trait.lineSpacing, 18 / 34.0);
        QVERIFY(trait.lines.size() >= 2);
        // Wrapping swallows exactly the one space at each break, so joining with a space restores
        // the paragraph.
        QCOMPARE(trait.lines.join(QLatin1Char(' ')), kParagraphe);

        // Page 2 opens with the font and pen in force, so it can be drawn alone.
        QCOMPARE(s.page(2).at(0).kind, K::Font);
        QCOMPARE(s.page(2).at(0).font.name, QStringLiteral("Times New Roman"));
        QCOMPARE(s.page(2).at(1).kind, K::Pen);
        // The width in force at the page change is 4, not the 8 the drawing began with.
        QCOMPARE(s.page(2).at(1).penWidth, 4.0);
        QCOMPARE(s.texts(2), QStringList{QStringLiteral("Report...")});
    }

    void decoupage_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("largeur");
        QTest::addColumn<QStringList>("lignes");
        // An empty text gives no line at all, not one empty line.
        QTest::newRow("vide") << QString() << 5.0 << QStringList();
        QTest::newRow("une ligne") << QStringLiteral("Mur") << 5.0 << QStringList{QStringLiteral("Mur")};
        QTest::newRow("CR LF") << QStringLiteral("un\r\ndeux") << 5.0 << QStringList{QStringLiteral("un"), QStringLiteral("deux")};
        QTest::newRow("ligne vide gardée") << QStringLiteral("un\n\ndeux") << 5.0
                                           << QStringList{QStringLiteral("un"), QString(), QStringLiteral("deux")};
        // A line break at the very end does not open another line, unlike the one in the middle of
        // the row above.
        QTest::newRow("saut final") << QStringLiteral("un\r\n") << 5.0 << QStringList{QStringLiteral("un")};
        // In 10-point Times one four-letter word fits in 1.2 cm but two with their space do not,
        // so each word gets a line.
        QTest::newRow("aux mots") << QStringLiteral("aaaa bbbb cccc") << 1.2
                                  << QStringList{QStringLiteral("aaaa"), QStringLiteral("bbbb"), QStringLiteral("cccc")};
        // The empty list means that no exact lines are expected: the test then checks the pieces
        // themselves. An M is about 0.31 cm wide here, so 1 cm holds three of them.
        QTest::newRow("mot trop long") << QStringLiteral("MMMMMMMMMMMM") << 1.0 << QStringList();
    }
    void decoupage()
    {
        QFETCH(QString, texte);
        QFETCH(double, largeur);
        QFETCH(QStringList, lignes);
        RecordingPageSink s;
        s.setFont(FontSpec{QStringLiteral("Times New Roman"), 10});
        // The two numbers are the left and right edges of the box, not a position and a width.
        const QStringList obtenues = s.wrapText(2, 2 + largeur, texte);
        if (!lignes.isEmpty()) {
            QCOMPARE(obtenues, lignes);
        } else if (!texte.isEmpty()) {
            // A word wider than the box is cut anywhere, each piece fitting.
            QVERIFY(obtenues.size() > 1);
            // The pieces are joined with nothing between them: cutting inside a word must neither
            // drop nor add a letter.
            QCOMPARE(obtenues.join(QString()), texte);
        }
        // The small tolerance absorbs the rounding left by computing the width as the difference
        // of two edges.
        for (const QString &l : obtenues)
            QVERIFY2(s.textWidth(l) <= largeur + 1e-9, qPrintable(l));
        // Measuring, drawing and wrapping have to give the same count, since a caller may measure
        // a box first to decide whether it fits on the page.
        QCOMPARE(s.measureTextBox(2, 2 + largeur, texte), int(obtenues.size()));
        QCOMPARE(s.textBox(2, 3, 2 + largeur, texte), int(obtenues.size()));
    }

    // Labels far longer than a page, as a pasted text can be: every line fits, nothing is
    // lost, and each line is as full as the next word allows, also across the pieces the
    // long labels are laid out in.
    void tresLongsLibelles_data()
    {
        QTest::addColumn<QString>("texte");
        QString mots(30000, QLatin1Char('m'));
        // Puts a space at 7, 15, 23 and so on up to 29999, so the text is made of words of seven
        // letters and ends with a space.
        for (int i = 7; i < mots.size(); i += 8)
            mots[i] = QLatin1Char(' ');
        QString melange = mots;
        // Position 12000 starts a word, but the 5000 letters also cover the space at 16999. The
        // long word therefore runs on into the next seven m.
        melange.replace(12000, 5000, QString(5000, QLatin1Char('W')));
        QTest::newRow("un seul mot de 30 000 lettres") << QString(30000, QLatin1Char('M'));
        QTest::newRow("30 000 lettres en mots de 7") << mots;
        QTest::newRow("un mot de 5 000 lettres parmi les autres") << melange;
    }
    void tresLongsLibelles()
    {
        QFETCH(QString, texte);
        const double largeur = 9.0;
        RecordingPageSink s;
        s.setFont(FontSpec{QStringLiteral("Times New Roman"), 10});
        const QStringList lignes = s.wrapText(2, 2 + largeur, texte);
        QString sansBlancs = texte;
        // Spaces are removed on both sides because a break swallows one and the text may end with
        // one; what is left has to be identical letter for letter.
        QCOMPARE(lignes.join(QString()).remove(QLatin1Char(' ')), sansBlancs.remove(QLatin1Char(' ')));
        for (int i = 0; i < lignes.size(); ++i) {
            QVERIFY2(!lignes[i].isEmpty() && s.textWidth(lignes[i]) <= largeur + 1e-9, qPrintable(QString::number(i)));
            // The last line has no successor to compare with and may be short.
            if (i + 1 == lignes.size())
                break;
            // The next line's first word, or its first letter when it is cut anywhere, did not fit.
            const QString suivant = lignes[i + 1].section(QLatin1Char(' '), 0, 0);
            // If the text does not contain this line, a space and the first letter of the next
            // line, the break fell inside a word.
            const bool coupeDansLeMot = !texte.contains(lignes[i] + QLatin1Char(' ') + lignes[i + 1].left(1));
            // Builds the shortest line that would have been fuller: one more letter after a cut
            // inside a word, otherwise a space and the whole next word.
            const QString essai = coupeDansLeMot ? lignes[i] + suivant.left(1) : lignes[i] + QLatin1Char(' ') + suivant;
            // If this longer line still fitted, the wrapping would have broken too early, for
            // example where two pieces of a long label meet.
            QVERIFY2(s.textWidth(essai) > largeur, qPrintable(QStringLiteral("ligne %1 : %2").arg(i).arg(lignes[i])));
        }
    }

    void memesDecisionsPartout()
    {
        // The composition decides page breaks from line counts: the recording, the PDF and a
        // low-resolution screen image must agree on every width.
        QImage ecran(800, 1100, QImage::Format_RGB32);
        // The file is never read; the writer only serves as a device with a resolution far above
        // that of the image.
        QPdfWriter pdf(m_home->path() + QStringLiteral("/jetable.pdf"));
        pdf.setResolution(1200);
        // The painters are declared after their devices and before the sinks, so destruction runs
        // in the reverse order and a painter ends while its device still exists.
        QPainter surEcran(&ecran), surPdf(&pdf);
        PainterPageSink sinkEcran(surEcran), sinkPdf(surPdf);
        RecordingPageSink enregistre;
        const FontSpec police{QStringLiteral("Times New Roman"), 10, true};
        // The list type is spelled out because the three addresses have different types and share
        // only the base class PageSink.
        for (PageSink *s : std::initializer_list<PageSink *>{&sinkEcran, &sinkPdf, &enregistre})
            s->setFont(police);
        // Runs through 26 widths, from 2 cm to 10.75 cm, so that breaks near the limit of a line
        // are met as well.
        for (double largeur = 2.0; largeur <= 11.0; largeur += 0.35) {
            // The recording draws on no device, and its line count is the reference for the two
            // painted sinks.
            const int attendu = enregistre.textBox(1, 5, 1 + largeur, kParagraphe);
            QCOMPARE(sinkPdf.textBox(1, 5, 1 + largeur, kParagraphe), attendu);
            QCOMPARE(sinkEcran.textBox(1, 5, 1 + largeur, kParagraphe), attendu);
        }
    }

    void pdfRelu()
    {
        const QString chemin = m_home->path() + QStringLiteral("/exemple.pdf");
        QString erreur;
        QVERIFY2(writePdf(chemin, PdfInfo{QStringLiteral("Facture FA0012")}, dessineExemple, &erreur), qPrintable(erreur));

        const QString info = sortieOutil(QStringLiteral("pdfinfo"), {chemin});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("Facture FA0012")));
        // A4 is about 595.28 x 841.89 points; the pattern accepts the height printed as 841 or
        // 842, with or without decimals.
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))));

        const QString texte = sortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
        for (const char *attendu : {"FACTURE", "1 234,50 €", "Génération", "Fourniture et pose", "Report..."})
            QVERIFY2(texte.contains(QString::fromUtf8(attendu)), attendu);
        // pdftotext ends each page with a form feed, so two pages give two of them.
        QCOMPARE(texte.count(QLatin1Char('\f')), 2);

        // Every font is embedded (as a subset: the whole file stays small), and they are the
        // metric twins asked for.
        const QString polices = sortieOutil(QStringLiteral("pdffonts"), {chemin});
        // The first two lines printed by pdffonts are the column titles and a row of dashes.
        const QStringList lignes = polices.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        // The drawing uses three fonts: bold and regular Times New Roman, and Arial.
        QVERIFY(lignes.size() >= 3);
        // In these rows the encoding is followed by the column that says whether the font is
        // embedded, which has to be "yes".
        for (const QString &l : lignes)
            QVERIFY2(l.contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes\\s"))), qPrintable(l));
        QVERIFY(QFileInfo(chemin).size() < 100 * 1024);
        QVERIFY(polices.contains(QStringLiteral("LiberationSerif-Bold")));
        QVERIFY(polices.contains(QStringLiteral("LiberationSans")));

        // Positions on paper: left at x, right-aligned ending at x, centred on x.
        const auto m = mots(chemin);
        QVERIFY(m.contains(QStringLiteral("FACTURE")) && m.contains(QStringLiteral("€")) && m.contains(QStringLiteral("Génération")));
        QVERIFY(qAbs(m.value(QStringLiteral("FACTURE")).xMin - 1.2) < 0.05);
        // The amount contains spaces, so pdftotext cuts it into several words; the euro sign is
        // the last one and its right edge is that of the whole text.
        QVERIFY(qAbs(m.value(QStringLiteral("€")).xMax - 19.9) < 0.05);
        const Mot g = m.value(QStringLiteral("Génération"));
        QVERIFY(qAbs((g.xMin + g.xMax) / 2 - 10.5) < 0.05);
        QVERIFY(g.yMin < 12 && g.yMax > 11.8); // the baseline lies inside the word's box
        // Wrapped lines fall one line spacing (18/34 cm) apart.
        const Mot premier = m.value(QStringLiteral("Fourniture"));
        QVERIFY(qAbs(premier.xMin - 1.1) < 0.05);
        RecordingPageSink s;
        dessineExemple(s);
        // The first word of the second line depends on the wrapping, so it is taken from a
        // recording of the same drawing and not written out here.
        const QString debutLigne2 = s.page(1).constLast().lines.at(1).section(QLatin1Char(' '), 0, 0);
        // That word may occur elsewhere in the paragraph, so every box found for it is a
        // candidate.
        const QList<Mot> candidats = m.values(debutLigne2);
        // One candidate has to start at the left edge of the box, 1.1 cm, and lie 0.53 cm below
        // the first line.
        QVERIFY(std::any_of(candidats.begin(), candidats.end(), [&](const Mot &w) {
            return qAbs(w.xMin - 1.1) < 0.05 && qAbs(w.yMin - premier.yMin - 18 / 34.0) < 0.02;
        }));
    }

    void descriptionRejouee()
    {
        RecordingPageSink description;
        dessineExemple(description);
        const QString direct = m_home->path() + QStringLiteral("/direct.pdf");
        const QString rejoue = m_home->path() + QStringLiteral("/rejoue.pdf");
        QVERIFY(writePdf(direct, PdfInfo{}, dessineExemple));
        // Here writePdf receives a recording in place of a drawing function and plays it into the
        // PDF.
        QVERIFY(writePdf(rejoue, PdfInfo{}, description));
        const QStringList args{QStringLiteral("-layout")};
        // The laid-out text is compared, not the bytes of the two files, which may differ in more
        // than the drawing.
        QCOMPARE(sortieOutil(QStringLiteral("pdftotext"), args + QStringList{rejoue, QStringLiteral("-")}),
                 sortieOutil(QStringLiteral("pdftotext"), args + QStringList{direct, QStringLiteral("-")}));

        // One page alone, as a preview draws it.
        RecordingPageSink page2;
        // Replays from page 2 to page 2. The target's page 1 is already open and receives the
        // drawing, so no page is added before it.
        description.replay(page2, 2, 2);
        QCOMPARE(page2.pageCount(), 1);
        QCOMPARE(page2.texts(1), description.texts(2));
        // The font was set on page 1 of the recording; it reaches the lone page because each
        // recorded page starts with the state in force.
        QCOMPARE(page2.page(1).at(0).font, description.page(2).at(0).font);
    }

    void entetePourLesYeux()
    {
        // The installed letterhead, as shipped and once filled in, rendered to PNG in the
        // build folder (tests/apercus/, a folder per locale) to be looked at.
        PageDeGarde modele;
        QVERIFY(modele.charge(QStringLiteral(ORDIVAL_PROGRAM_DIR "/template/Datas/PageDeGarde.xml")));
        // A copy, so that the shipped letterhead keeps its placeholders: both versions are drawn
        // below.
        PageDeGarde remplie = modele;
        InfosEntreprise i;
        i.nom = QStringLiteral("SARL DUPUIS Bâtiment");
        i.adresse = QStringLiteral("12 rue des Lilas");
        i.codePostal = QStringLiteral("69003");
        i.commune = QStringLiteral("Lyon");
        i.telephone = QStringLiteral("04 78 12 34 56");
        i.portable = QStringLiteral("06 12 34 56 78");
        i.mail = QStringLiteral("contact@dupuis-batiment.fr");
        i.siteWeb = QStringLiteral("www.dupuis-batiment.fr");
        i.siret = QStringLiteral("812 345 678 00019");
        i.activites = {QStringLiteral("Maçonnerie générale"), QStringLiteral("Rénovation - Carrelage"), QString()};
        substitueEmplacements(remplie, i);
        // An empty invoice composed on each letterhead, as the program prints it.
        Reglages r;
        TDocumentEdite facture(r);
        facture.date = QDateTime(QDate(2025, 3, 15), QTime(0, 0));
        facture.CalculTotaux();
        FicheClient client;
        client.titre = QStringLiteral("M.");
        client.nom = QStringLiteral("DUPONT Jean");
        client.adresse1 = QStringLiteral("3 place Bellecour");
        client.adresse2 = QStringLiteral("Bâtiment B, 2e étage");
        client.codePostal = QStringLiteral("69002");
        client.commune = QStringLiteral("Lyon");
        client.tva = QStringLiteral("FR 12 345678901");
        EntreesEtat e;
        // Only the address is kept, as for the letterheads further down, so these objects have to
        // outlive the calls to Genere.
        e.document = &facture;
        e.champs = ChampsDocument(facture, client, r);
        e.reglages = r;
        e.cheminDatas = m_home->path() + QLatin1Char('/');
        e.cheminImages = m_home->path() + QLatin1Char('/');
        TGenerateurEtat generateur;
        // Captures by reference and switches the letterhead between two runs of the same
        // generator. The second run draws on the page that is open, hence the newPage between
        // them.
        const auto dessine = [&](PageSink &s) {
            e.entete = &modele;
            generateur.Genere(e, s);
            s.newPage();
            e.entete = &remplie;
            generateur.Genere(e, s);
        };
        // One folder per locale: the C and French runs of this test may run at the same time.
        const QDir dossier(QStringLiteral(ORDIVAL_PROGRAM_DIR "/../tests/apercus/") + QLocale().name());
        // Constructing a QDir creates nothing on disk; this makes the folder itself with its
        // missing parents.
        QVERIFY(dossier.mkpath(QStringLiteral(".")));
        const QString pdf = dossier.filePath(QStringLiteral("PageDeGarde.pdf"));
        QVERIFY(writePdf(pdf, PdfInfo{QStringLiteral("En-tête")}, dessine));
        // The folder outlives the test, so an image from an earlier run is removed first;
        // otherwise the existence check below would prove nothing.
        QFile::remove(dossier.filePath(QStringLiteral("PageDeGarde-1.png")));
        // The last argument is only the start of the file name; pdftoppm adds "-1.png" for page 1,
        // and would pad the number with a zero from ten pages on.
        sortieOutil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf,
                                           dossier.filePath(QStringLiteral("PageDeGarde"))});
        QVERIFY(QFileInfo::exists(dossier.filePath(QStringLiteral("PageDeGarde-1.png"))));

        // The text covers both letterheads: "Votre entreprise" checks the one as shipped, the
        // company lines the one filled in.
        const QString texte = sortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const char *attendu : {"Votre entreprise", "SARL DUPUIS Bâtiment", "Lyon, le 15/03/2025", "M. DUPONT Jean",
                                    "69002 Lyon", "SIRET : 812 345 678 00019", "SARL DUPUIS Bâtiment-12 rue des Lilas 69003 Lyon"})
            QVERIFY2(texte.contains(QString::fromUtf8(attendu)), attendu);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

// Fonts and painted text need a running GUI application, which this macro creates before the
// tests.
QTEST_MAIN(TestSortiePages)
#include "tst_sortiepages.moc"
