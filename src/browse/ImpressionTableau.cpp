/*
 * Lays out a table of texts as pages of a grid on a paged device, and reads and writes the page
 * set-up in the settings. A set-up starts from the constructor's defaults, which lis overrides
 * with stored values. imprime draws with the page layout the device has at that moment, so
 * appliqueMiseEnPage must come before it for orientation and margins to count. It measures texts
 * and columns in device pixels, counts the pages, then draws row by row with the same page
 * capacity as in the count.
 */
#include "ImpressionTableau.h"

#include "core/IniFile.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QString section = QStringLiteral("ImpressionGrille");

QFont police(const QString &famille, double points, bool gras)
{
    QFont f(famille);
    f.setPointSizeF(points);
    f.setBold(gras);
    return f;
}

double lisNombre(const IniFile &ini, const QString &cle, double defaut)
{
    bool ok = false;
    const double v = ini.value(section, cle).toDouble(&ok);
    return ok && v >= 0 ? v : defaut;
}

// The default serves both for an empty entry and for one that QFont cannot parse.
QFont lisPolice(const IniFile &ini, const QString &cle, const QFont &defaut)
{
    QFont f;
    const QString texte = ini.value(section, cle);
    return !texte.isEmpty() && f.fromString(texte) ? f : defaut;
}

// The pieces of a page, in device pixels.
struct Gabarit
{
    double largeur = 0;
    double hauteur = 0;
    double ligne = 0;       // height of a row, header row included
    double titre = 0;       // room taken by the title on the first page
    double pied = 0;        // room taken by the foot of each page
    double marge = 0;       // blank inside a cell, left and right
    QList<double> colonnes; // widths

    // Rows that fit below the header row, which takes one row's height on each page. With a height
    // of 1000, a foot of 50, a title of 60 and rows of 30, the first page holds 860 / 30, so 28
    // rows, and the next ones 920 / 30, so 30. The result is at least 1 even when nothing fits:
    // imprime subtracts it in a loop that would not end on 0.
    int lignesParPage(bool premiere) const
    {
        const double libre = hauteur - pied - ligne - (premiere ? titre : 0);
        return std::max(1, int(std::floor(libre / ligne)));
    }
};

// Each column as wide as its widest text. When the page is too narrow for them, the widest
// text columns give up room first, down to one common width (their texts end with "…"), so
// that short columns such as dates stay whole and the amounts keep their room; unless the
// amounts alone are too wide: then every column is narrowed alike.
QList<double> largeursColonnes(const TableSnapshot &table, const QSet<int> &aDroite, const QFontMetricsF &entetes,
                               const QFontMetricsF &cellules, double marge, double page)
{
    QList<double> voulues;
    QList<double> textes;
    double fixes = 0;
    for (int c = 0; c < table.entetes.size(); ++c) {
        double w = entetes.horizontalAdvance(table.entetes[c]);
        for (const QStringList &ligne : table.lignes)
            w = std::max(w, cellules.horizontalAdvance(ligne.value(c)));
        // One pixel more than text and blanks need, so that imprime does not elide the widest text
        // of a column left at this width.
        w += 2 * marge + 1;
        voulues << w;
        if (aDroite.contains(c))
            fixes += w;
        else
            textes << w;
    }
    double total = fixes;
    for (double w : std::as_const(textes))
        total += w;
    if (total <= page)
        return voulues;
    // Capping the text columns cannot suffice here, so one factor applies to all widths: 160
    // wanted on a page of 100 gives 0.625.
    if (fixes >= page || textes.isEmpty()) {
        for (double &w : voulues)
            w *= page / total;
        return voulues;
    }
    // The common width of the widest text columns that fills the page exactly.
    std::sort(textes.begin(), textes.end());
    // Narrowest first: a column below an equal share of the room left keeps its width, and the
    // wider ones share what it leaves. Page 100, amounts 20, texts 10, 30 and 60: 10 is under 80 /
    // 3, 30 is under 70 / 2, 60 is over 40, so the cap is 40 and 20 + 10 + 30 + 40 fill the page.
    // A cap is always found, because the widths together exceed the page.
    double reste = page - fixes;
    double plafond = 0;
    for (qsizetype i = 0; i < textes.size(); ++i) {
        const double parColonne = reste / double(textes.size() - i);
        if (textes[i] >= parColonne) {
            plafond = parColonne;
            break;
        }
        reste -= textes[i];
    }
    for (int c = 0; c < voulues.size(); ++c)
        if (!aDroite.contains(c))
            voulues[c] = std::min(voulues[c], plafond);
    return voulues;
}

} // namespace

MiseEnPageTableau::MiseEnPageTableau()
    : policeTitre(police(QStringLiteral("Liberation Sans"), 14, true))
    , policeTableau(police(QStringLiteral("Liberation Sans"), 9, false))
{
}

MiseEnPageTableau MiseEnPageTableau::lis(const IniFile &ini)
{
    // Starts with the defaults, and each field is its own fallback below, so default values are
    // stated in one place.
    MiseEnPageTableau m;
    m.titre = ini.value(section, QStringLiteral("Titre"), m.titre);
    m.bordures = ini.boolValue(section, QStringLiteral("Bordures"), m.bordures);
    m.policeTitre = lisPolice(ini, QStringLiteral("PoliceTitre"), m.policeTitre);
    m.policeTableau = lisPolice(ini, QStringLiteral("PoliceTableau"), m.policeTableau);
    m.dateHeure = ini.boolValue(section, QStringLiteral("DateHeure"), m.dateHeure);
    m.numerosPages = ini.boolValue(section, QStringLiteral("NumerosPages"), m.numerosPages);
    m.margeGauche = lisNombre(ini, QStringLiteral("MargeGauche"), m.margeGauche);
    m.margeHaut = lisNombre(ini, QStringLiteral("MargeHaut"), m.margeHaut);
    m.margeDroite = lisNombre(ini, QStringLiteral("MargeDroite"), m.margeDroite);
    m.margeBas = lisNombre(ini, QStringLiteral("MargeBas"), m.margeBas);
    m.espacement = lisNombre(ini, QStringLiteral("Espacement"), m.espacement);
    m.paysage = ini.boolValue(section, QStringLiteral("Paysage"), m.paysage);
    return m;
}

void MiseEnPageTableau::ecris(IniFile &ini) const
{
    // Numbers with a point whatever the user's formats: the file is read back on any desktop.
    const auto nombre = [](double v) { return QString::number(v, 'g', 10); };
    ini.setValue(section, QStringLiteral("Titre"), titre);
    ini.setBool(section, QStringLiteral("Bordures"), bordures);
    // Fonts are stored in QFont's own text form, the one lisPolice parses back.
    ini.setValue(section, QStringLiteral("PoliceTitre"), policeTitre.toString());
    ini.setValue(section, QStringLiteral("PoliceTableau"), policeTableau.toString());
    ini.setBool(section, QStringLiteral("DateHeure"), dateHeure);
    ini.setBool(section, QStringLiteral("NumerosPages"), numerosPages);
    ini.setValue(section, QStringLiteral("MargeGauche"), nombre(margeGauche));
    ini.setValue(section, QStringLiteral("MargeHaut"), nombre(margeHaut));
    ini.setValue(section, QStringLiteral("MargeDroite"), nombre(margeDroite));
    ini.setValue(section, QStringLiteral("MargeBas"), nombre(margeBas));
    ini.setValue(section, QStringLiteral("Espacement"), nombre(espacement));
    ini.setBool(section, QStringLiteral("Paysage"), paysage);
}

ImpressionTableau::ImpressionTableau(const TableSnapshot &table, const QSet<int> &aDroite, const MiseEnPageTableau &miseEnPage)
    : m_table(table)
    , m_aDroite(aDroite)
    , m_miseEnPage(miseEnPage)
{
}

void ImpressionTableau::appliqueMiseEnPage(QPagedPaintDevice &device, const MiseEnPageTableau &m)
{
    device.setPageOrientation(m.paysage ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(m.margeGauche, m.margeHaut, m.margeDroite, m.margeBas), QPageLayout::Millimeter);
}

int ImpressionTableau::imprime(QPagedPaintDevice &device, const QDateTime &moment) const
{
    QPainter p;
    if (!p.begin(&device))
        return 0;
    const MiseEnPageTableau &m = m_miseEnPage;
    const double pointsParMm = device.logicalDpiX() / 25.4;
    const QRectF zone = device.pageLayout().paintRectPixels(device.logicalDpiX());
    QFont gras = m.policeTableau;
    gras.setBold(true);
    // Measured for the device, not the screen: the widths must be in the same pixels as the page.
    const QFontMetricsF cellules(m.policeTableau, &device);
    const QFontMetricsF entetes(gras, &device);

    Gabarit g;
    g.largeur = zone.width();
    g.hauteur = zone.height();
    g.ligne = std::max(cellules.height(), entetes.height()) + 2 * m.espacement * pointsParMm;
    g.titre = m.titre.trimmed().isEmpty() ? 0 : QFontMetricsF(m.policeTitre, &device).height() * 1.6;
    // One line of text plus 3 mm that stay blank between the last row and the foot.
    g.pied = (m.dateHeure || m.numerosPages) ? cellules.height() + 3 * pointsParMm : 0;
    g.marge = pointsParMm;
    g.colonnes = largeursColonnes(m_table, m_aDroite, entetes, cellules, g.marge, g.largeur);

    const int nombreLignes = int(m_table.lignes.size());
    int pages = 1;
    // The total is needed before drawing, since each foot may show it. With 28 rows on the first
    // page and 30 on the others, 70 rows leave 42, then 12, then none: 3 pages. An empty table
    // still gives one page, with its header.
    for (int reste = nombreLignes - g.lignesParPage(true); reste > 0; reste -= g.lignesParPage(false))
        ++pages;

    const QPen trait(QColor(0x70, 0x70, 0x70), std::max(1.0, 0.2 * pointsParMm));
    const auto rangee = [&](double y, const QStringList &textes, const QFont &f, const QFontMetricsF &fm, bool entete) {
        double x = 0;
        // Set again for each row, because the title and the foot change the painter's font.
        p.setFont(f);
        for (int c = 0; c < g.colonnes.size(); ++c) {
            const QRectF cellule(x, y, g.colonnes[c], g.ligne);
            if (entete)
                p.fillRect(cellule, QColor(0xE4, 0xE4, 0xE4));
            if (m.bordures) {
                p.setPen(trait);
                p.drawRect(cellule);
            }
            p.setPen(Qt::black);
            const QRectF texte = cellule.adjusted(g.marge, 0, -g.marge, 0);
            const QString t = fm.elidedText(textes.value(c), Qt::ElideRight, texte.width());
            const Qt::Alignment a = m_aDroite.contains(c) ? Qt::AlignRight : Qt::AlignLeft;
            p.drawText(texte, int(a | Qt::AlignVCenter), t);
            x += g.colonnes[c];
        }
        if (!m.bordures && entete) {
            p.setPen(trait);
            p.drawLine(QPointF(0, y + g.ligne), QPointF(x, y + g.ligne));
        }
    };

    int ligne = 0;
    for (int page = 1; page <= pages; ++page) {
        // Starting the painter has already opened the first page.
        if (page > 1)
            device.newPage();
        double y = 0;
        if (page == 1 && g.titre > 0) {
            p.setFont(m.policeTitre);
            p.setPen(Qt::black);
            p.drawText(QRectF(0, 0, g.largeur, g.titre), int(Qt::AlignLeft | Qt::AlignTop), m.titre.trimmed());
            y = g.titre;
        }
        rangee(y, m_table.entetes, gras, entetes, true);
        y += g.ligne;
        for (int n = g.lignesParPage(page == 1); n > 0 && ligne < nombreLignes; --n, ++ligne) {
            rangee(y, m_table.lignes[ligne], m.policeTableau, cellules, false);
            y += g.ligne;
        }
        if (g.pied > 0) {
            p.setFont(m.policeTableau);
            p.setPen(Qt::black);
            const QRectF pied(0, g.hauteur - cellules.height(), g.largeur, cellules.height());
            if (m.dateHeure)
                p.drawText(pied, int(Qt::AlignLeft | Qt::AlignVCenter),
                           QStringLiteral("Imprimé le %1 à %2").arg(moment.toString(QStringLiteral("dd/MM/yyyy")),
                                                                    moment.toString(QStringLiteral("HH:mm"))));
            if (m.numerosPages)
                p.drawText(pied, int(Qt::AlignRight | Qt::AlignVCenter), QStringLiteral("Page %1 / %2").arg(page).arg(pages));
        }
    }
    p.end();
    return pages;
}
