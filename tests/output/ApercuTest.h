#pragma once
// Shared by the preview and printing tests: a data root from the template whose header page
// carries a page-number field, documents built as the editor holds them, and the preview
// window driven while it is shown modally.
#include "browse/FenetresTest.h"
#include "tst_composition.h"

#include "output/RecordingPageSink.h"
#include "output/ui/UPreviewDocument.h"
#include "reminders/ClassCourrier.h"

#include <QFile>
#include <QImage>
#include <cmath>
#include <QPrinter>

namespace apercu {

// The template's header page writes the page number in 8 points, right-aligned at 20 cm; the
// second header page reads "Seconde entete" where the first reads "Votre entreprise".
inline void ecritEntetes(const QString &cheminDatas, bool alternatif)
{
    const QByteArray xml = contenuFichier(cheminDatas + QStringLiteral("PageDeGarde.xml"));
    QVERIFY(xml.contains("<CodeChamp>13</CodeChamp>"));
    QFile::remove(cheminDatas + QStringLiteral("PageDeGarde2.xml"));
    if (alternatif)
        QVERIFY(ecritFichier(cheminDatas + QStringLiteral("PageDeGarde2.xml"), QByteArray(xml).replace("Votre entreprise", "Seconde entete")));
}

// The page-number text drawn on a page, empty when none.
inline QString numeroPage(const RecordingPageSink &pages, int page)
{
    for (const RecordedOp &op : pages.page(page))
        if (op.kind == RecordedOp::Kind::TextRight && op.font.size == 8 && qFuzzyCompare(op.x1, 20.0))
            return op.text;
    return {};
}

inline bool contientTexte(const RecordingPageSink &pages, const QString &texte)
{
    for (int p = 1; p <= pages.pageCount(); ++p)
        if (pages.findText(p, texte))
            return true;
    return false;
}

inline bool contientImage(const RecordingPageSink &pages)
{
    for (int p = 1; p <= pages.pageCount(); ++p)
        for (const RecordedOp &op : pages.page(p))
            if (op.kind == RecordedOp::Kind::Picture)
                return true;
    return false;
}

// The mean difference of gray between two pictures of the same size, from 0 to 255.
inline double ecartMoyen(const QImage &a, const QImage &b)
{
    double somme = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            somme += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return somme / (a.width() * a.height());
}

// How much ink each row of pixels (or each column) holds: where the lines of text, the frames
// and the pictures fall, whatever the renderer's smoothing of each letter.
inline QList<double> encre(const QImage &image, bool lignes)
{
    const QImage gris = image.convertToFormat(QImage::Format_Grayscale8);
    QList<double> p(lignes ? gris.height() : gris.width(), 0.0);
    for (int y = 0; y < gris.height(); ++y) {
        const uchar *l = gris.constScanLine(y);
        for (int x = 0; x < gris.width(); ++x)
            p[lignes ? y : x] += 255 - l[x];
    }
    return p;
}

// Normalised correlation of two profiles, the second moved by `decalage` pixels: 1 when the
// ink falls at the same places in the same proportions.
inline double correlation(const QList<double> &a, const QList<double> &b, int decalage = 0)
{
    const qsizetype n = std::min(a.size(), b.size()) - decalage;
    double ma = 0, mb = 0;
    for (qsizetype i = 0; i < n; ++i) {
        ma += a[i + decalage];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double x = a[i + decalage] - ma, y = b[i] - mb;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return ab / std::sqrt(aa * bb);
}

// Seen from afar (a picture of 42 x 60 pixels), the gray difference between two pages.
inline QImage deLoin(const QImage &i)
{
    return i.convertToFormat(QImage::Format_Grayscale8).scaled(42, 60, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Page `page` of a PDF drawn at the screen's resolution at 100 %, by another renderer.
inline QImage pagePdf(const QString &pdf, int page, const QString &dossier)
{
    const QString racine = dossier + QStringLiteral("/page%1").arg(page);
    sortieOutil(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf, racine});
    return QImage(racine + QStringLiteral(".png"));
}

// Lines enough for an invoice of two pages.
constexpr int LignesDeuxPages = 40;

// A data root from the template, a document and the preview window made for it.
class Banc
{
public:
    explicit Banc(const QString &type = QStringLiteral("FA"), int lignes = LignesDeuxPages, bool enteteAlternatif = true)
    {
        ecritEntetes(env.fonction().CheminDatas, enteteAlternatif);
        reglages = env.fonction().reglages;
        document = essai::document(reglages, type, essai::lignesPrix(lignes, 12.5));
        fenetre = std::make_unique<TFormPreviewDossier>(env.fonction().CheminImages);
        fenetre->choisitFichierPdf = [this](const QString &propose) {
            proposes << propose;
            return fichierPdf;
        };
    }

    SourceApercu source()
    {
        SourceApercu s;
        s.document = document.get();
        s.client.titre = QStringLiteral("M.");
        s.client.nom = nomClient;
        s.reglages = reglages;
        s.cheminDatas = env.fonction().CheminDatas;
        s.cheminImages = env.fonction().CheminImages;
        s.cheminExports = env.fonction().CheminExports;
        return s;
    }

    // Shows the window in the mode and runs `action` on it while it is shown.
    void montre(TFormPreviewDossier::Mode mode, const std::function<void(TFormPreviewDossier *)> &action)
    {
        bool vu = false;
        const auto garde = quandOuvert<TFormPreviewDossier>([&](TFormPreviewDossier *f) {
            vu = true;
            action(f);
        });
        fenetre->montre(mode, source());
        QVERIFY2(vu, "la fenêtre de prévisualisation ne s'est pas montrée");
    }

    template <class T = QWidget>
    T *controle(const char *nom) const
    {
        T *c = fenetre->findChild<T *>(QLatin1String(nom));
        if (!c)
            qWarning() << "contrôle absent :" << nom;
        return c;
    }

    // The window as the user sees it, into ORDIVAL_CAPTURES when set.
    void capture(const QString &nom) const
    {
        const QString dossier = qEnvironmentVariable("ORDIVAL_CAPTURES");
        QApplication::processEvents();
        if (!dossier.isEmpty())
            fenetre->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
    }

    QStringList traces()
    {
        TCourrier t;
        t.setFichier(env.fonction().CheminDatas + TCourrier::nomFichier());
        t.charge();
        QStringList l;
        for (const T_TABLE_COURRIER &c : t.lignes())
            l << c.motif;
        return l;
    }

    EnvFenetres env;
    Reglages reglages;
    std::unique_ptr<TDocumentEdite> document;
    std::unique_ptr<TFormPreviewDossier> fenetre;
    QString nomClient = QStringLiteral(" DUPONT ");
    QString fichierPdf;
    QStringList proposes;
};

} // namespace apercu
