// Printing on a real print queue: the CUPS PDF printer "OrdivalPDF" that the test set-up
// makes (imprimante-pdf.sh), read back from the file the printer wrote. That file's letters
// come back from the print chain as drawings without their characters, so it is read by
// drawing its pages and comparing them with the pages the window printed.
#include "ApercuTest.h"
#include "output/ui/VuePages.h"

#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

using namespace apercu;

class TestImpression : public QObject
{
    Q_OBJECT

private slots:
    void factureDeDeuxPagesSurLaFile()
    {
        const QString file = QStringLiteral("OrdivalPDF");
        if (!QPrinterInfo::availablePrinterNames().contains(file))
            QSKIP("la file d'impression OrdivalPDF n'existe pas : tests/output/imprimante-pdf.sh la crée quand il tourne en root avec CUPS");
        const passwd *utilisateur = getpwuid(getuid());
        QVERIFY(utilisateur);
        const QDir sortie(QStringLiteral("/var/spool/cups-pdf/") + QString::fromLocal8Bit(utilisateur->pw_name));

        Banc b;
        // The job title is the client's name, and the printer names its file after it: one
        // name per run, so that the runs of the suite side by side find their own file.
        const QString nom = QStringLiteral("ESSAI%1").arg(QCoreApplication::applicationPid());
        b.nomClient = nom;
        b.fenetre->dialogueImpression = [&](QPrinter &p, int) {
            p.setPrinterName(file);
            p.setCopyCount(2);
            return true;
        };
        QImage imprimees[2];
        b.montre(TFormPreviewDossier::Imprimante, [&](TFormPreviewDossier *f) {
            QTest::mouseClick(f->findChild<QToolButton *>(QStringLiteral("Bt_Imprimer")), Qt::LeftButton);
            // What was sent: composed again, with "n/N" page numbers.
            QCOMPARE(numeroPage(*f->pages(), 2), QStringLiteral("2/2"));
            imprimees[0] = f->vue()->imagePage(1);
            imprimees[1] = f->vue()->imagePage(2);
        });
        QVERIFY2(b.env.messagerie.messages.isEmpty(), qPrintable(b.env.messagerie.messages.join(QLatin1Char('\n'))));
        QCOMPARE(b.traces(), QStringList{QStringLiteral("Impression en 2 exemplaire(s) - Facture N°: N-1 - M.  %1").arg(nom)});

        QString imprime;
        const auto cherche = [&] {
            const QStringList l = sortie.entryList({QStringLiteral("*%1*.pdf").arg(nom)}, QDir::Files);
            imprime = l.isEmpty() ? QString() : sortie.filePath(l.first());
            return !imprime.isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(cherche(), 60000);
        // The printer may still be writing it.
        QTRY_VERIFY_WITH_TIMEOUT(sortieOutil(QStringLiteral("pdfinfo"), {imprime}).contains(QStringLiteral("Pages:")), 20000);
        const QString info = sortieOutil(QStringLiteral("pdfinfo"), {imprime});
        QTemporaryDir dessins;
        // The queue makes the two copies: pages 1, 2, 1, 2.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))), qPrintable(info));
        // A4 from the sheet's corner: the same size and the same places as on screen.
        for (int p = 0; p < 4; ++p) {
            const QImage papier = pagePdf(imprime, p + 1, dessins.path());
            const QImage &ecran = imprimees[p % 2];
            QVERIFY(qAbs(papier.width() - ecran.width()) <= 2 && qAbs(papier.height() - ecran.height()) <= 2);
            const double meme = ecartMoyen(deLoin(ecran), deLoin(papier));
            const double autre = ecartMoyen(deLoin(imprimees[1 - p % 2]), deLoin(papier));
            const double lignes = correlation(encre(ecran, true), encre(papier, true));
            QVERIFY2(meme < 2.5 && autre > 1.5 * meme && lignes > 0.8,
                     qPrintable(QStringLiteral("page %1 : %2 / %3 / %4").arg(p + 1).arg(meme).arg(autre).arg(lignes)));
        }
        QFile::remove(imprime);
    }
};

QTEST_MAIN(TestImpression)
#include "tst_impression.moc"
#include "core/moc_NavigateurTest.cpp"
