/*
 * Turns a table of raw colours into complete Theme values and keeps the one in force for the whole
 * process. theme() builds a fresh value from one table row, deriving by mixing, lightening or
 * transparency the colours the row does not hold. themeCourant() hands out a reference to a single
 * static copy. appliqueTheme() overwrites that copy first and only then changes the application's
 * style and palette, so painting code that reads the reference during the resulting repaint finds
 * the new colours.
 */
#include "Themes.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The rows of the table are filled by position, so a field added or moved here must be added or
// moved in each row too. Colours are 0xRRGGBB without alpha; QColor(QRgb) ignores the alpha byte
// and gives an opaque colour.
struct Teintes
{
    const char *nom;
    bool sombre;
    QRgb fenetre, base, texte, bouton, accent;
    QRgb fondOnglets, panneauHaut, panneauBas, bordure, titreGroupe;
};

// One line per theme: the window and field colours, the accent (selection, focus), then
// the ribbon's own colours.
const Teintes teintes[nombreThemes] = {
    {"Blue", false, 0xE3EBF6, 0xFFFFFF, 0x1E2A3A, 0xEDF2FA, 0x2F6FBF,
     0xD5E2F3, 0xF7FAFE, 0xDDE7F4, 0x9DB6D8, 0x3D5F8F},
    {"Silver", false, 0xECEEF1, 0xFFFFFF, 0x24282E, 0xF3F4F6, 0x4F6A8A,
     0xE0E3E8, 0xFBFBFC, 0xE4E7EB, 0xB5BBC4, 0x5A6470},
    {"Olive", false, 0xEBEEDF, 0xFFFFFF, 0x272C1C, 0xF3F5EA, 0x62803A,
     0xDDE3C8, 0xF9FAF3, 0xE2E7D0, 0xB2BD91, 0x55663A},
    {"Office XP", false, 0xEFEEE9, 0xFFFFFF, 0x222222, 0xF7F6F2, 0x316AC5,
     0xE3E1D8, 0xFDFDFB, 0xEBE9E1, 0xB9B5A6, 0x5F5B4E},
    {"Luna", false, 0xECEFF5, 0xFFFFFF, 0x1C2433, 0xF4F6FA, 0x2458C4,
     0xC9D8F0, 0xFFFFFF, 0xE3EAF6, 0x8FA9D6, 0x2B4C8C},
    {"Obsidian", true, 0x2B2D31, 0x1E1F22, 0xE4E6EA, 0x36383D, 0x4A90E2,
     0x202124, 0x3A3C41, 0x313337, 0x4C4F56, 0xA4A9B1},
    {"Silver", false, 0xF2F3F5, 0xFFFFFF, 0x202428, 0xF8F9FA, 0x2B79D0,
     0xE6E8EC, 0xFFFFFF, 0xECEEF1, 0xC3C8D0, 0x56606C},
};

// Linear mix, channel by channel: part 0 gives a, 1 gives b, and it must stay between them. Red
// 228 and red 30 mixed at 0.5 give 129. The result is opaque whatever the alpha of a and b.
QColor melange(const QColor &a, const QColor &b, qreal part)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * part, a.greenF() + (b.greenF() - a.greenF()) * part,
                            a.blueF() + (b.blueF() - a.blueF()) * part);
}

QPalette palette(const Teintes &t)
{
    const QColor fenetre(t.fenetre), base(t.base), texte(t.texte), bouton(t.bouton), accent(t.accent);
    QPalette p;
    p.setColor(QPalette::Window, fenetre);
    p.setColor(QPalette::WindowText, texte);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, melange(base, fenetre, t.sombre ? 0.35 : 0.55));
    p.setColor(QPalette::Text, texte);
    p.setColor(QPalette::Button, bouton);
    p.setColor(QPalette::ButtonText, texte);
    p.setColor(QPalette::BrightText, QColor(0xFF5A5A));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, t.sombre ? QColor(0x3A3C41) : QColor(0xFFFFF2));
    p.setColor(QPalette::ToolTipText, texte);
    p.setColor(QPalette::PlaceholderText, melange(texte, base, 0.5));
    p.setColor(QPalette::Link, t.sombre ? accent.lighter(130) : accent);
    p.setColor(QPalette::LinkVisited, t.sombre ? accent.lighter(110) : accent.darker(130));
    // The bevel colours Fusion draws frames and separators with.
    p.setColor(QPalette::Light, t.sombre ? bouton.lighter(130) : Qt::white);
    // Reads Light back from the palette, so it has to come after the line that sets it.
    p.setColor(QPalette::Midlight, melange(bouton, p.color(QPalette::Light), 0.5));
    p.setColor(QPalette::Mid, t.sombre ? bouton.lighter(115) : fenetre.darker(125));
    p.setColor(QPalette::Dark, t.sombre ? QColor(0x151618) : fenetre.darker(160));
    p.setColor(QPalette::Shadow, t.sombre ? QColor(0x0C0C0D) : fenetre.darker(250));
    // The calls above, given no colour group, write the role for all groups at once. The Disabled
    // and Inactive exceptions must therefore stay below them, or they would be overwritten.
    const QColor eteint = melange(texte, fenetre, 0.48);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, eteint);
    p.setColor(QPalette::Disabled, QPalette::Base, t.sombre ? melange(base, fenetre, 0.5) : fenetre.lighter(104));
    p.setColor(QPalette::Disabled, QPalette::Highlight, melange(accent, fenetre, 0.6));
    p.setColor(QPalette::Inactive, QPalette::Highlight, t.sombre ? melange(accent, fenetre, 0.3) : accent);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    return p;
}

// Built on first use, which is why the default theme is there before any appliqueTheme(). The
// reference is writable so that appliqueTheme() can replace the value in place.
Theme &courant()
{
    static Theme t = theme(themeParDefaut);
    return t;
}

} // namespace

Theme theme(int numTheme)
{
    // The number is corrected before it is stored: theme(9).numero is 4, not 9.
    if (numTheme < 0 || numTheme >= nombreThemes)
        numTheme = themeParDefaut;
    const Teintes &t = teintes[numTheme];
    Theme th;
    th.numero = numTheme;
    th.nom = QString::fromLatin1(t.nom);
    th.sombre = t.sombre;
    th.palette = palette(t);
    th.fondOnglets = QColor(t.fondOnglets);
    th.panneauHaut = QColor(t.panneauHaut);
    th.panneauBas = QColor(t.panneauBas);
    th.bordure = QColor(t.bordure);
    th.separateur = melange(th.bordure, th.panneauBas, 0.35);
    th.titreGroupe = QColor(t.titreGroupe);
    th.texteOnglet = t.sombre ? QColor(0xC9CCD2) : melange(QColor(t.texte), QColor(t.accent), 0.35);
    // Hover and pressed colours are the accent made translucent, so that the panel gradient shows
    // through; pressed is the denser of the two, and dark themes need more of both.
    QColor survol(t.accent);
    survol.setAlphaF(t.sombre ? 0.28 : 0.14);
    th.survol = survol;
    QColor enfonce(t.accent);
    enfonce.setAlphaF(t.sombre ? 0.45 : 0.28);
    th.enfonce = enfonce;
    return th;
}

// Follows the same fallback as theme(): nomTheme(-1) is "Luna". A name does not identify a theme,
// since 1 and 6 are both "Silver"; keep the number.
QString nomTheme(int numTheme)
{
    return theme(numTheme).nom;
}

// The reference stays valid, but its contents change at the next appliqueTheme(); copy the Theme
// to keep its colours.
const Theme &themeCourant()
{
    return courant();
}

void appliqueTheme(int numTheme)
{
    courant() = theme(numTheme);
    // The style is replaced only when it is not Fusion already, and stays as it is if Fusion
    // cannot be created. QApplication takes ownership of the new style.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
    // Setting the palette sends every widget a palette change: the ribbons repaint with
    // the new colours they read from themeCourant().
    QApplication::setPalette(courant().palette);
}
