// The drawings of the icon set, on a 32 x 32 grid. Flat colours with a darker outline of
// the same hue, so that each icon keeps its shape on a dark theme as on a light one.
#include <QHash>
#include <QString>
#include <QStringList>

namespace {

// Shared pieces, joined by the compiler into whole drawings.
#define DOSSIER_FOND "<path d='M3 8a2 2 0 0 1 2-2h7l3 3h12a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z' fill='#E8A93A' stroke='#B97F1E'/>"
// The front starts at y = 12, three units under the top edge of the back at y = 9, so that a strip
// and the tab of the back stay visible. DOSSIER_FOND is kept apart because "dossier-ouvrir" lays a
// sheet and a slanted front of its own over it.
#define DOSSIER DOSSIER_FOND "<path d='M3 12h26v13a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z' fill='#F6C955' stroke='#B97F1E' stroke-linejoin='round'/>"
// A blank sheet from x = 6 to 26 and y = 3 to 29, its top right corner cut off. The second path
// fills the folded corner: it is left open, so only two sides get a stroke, and the slanted third
// is the outline already drawn. "pdf", "tableur", "bilan" and "mise-en-page" start from this piece
// since they bring their own contents.
#define PAGE_NUE "<path d='M7 3h13l6 6v19a1 1 0 0 1-1 1H7a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1z' fill='#FFFFFF' stroke='#6F7C8B'/>" \
                 "<path d='M20 3v6h6' fill='#E3E8EE' stroke='#6F7C8B' stroke-linejoin='round'/>"
#define LIGNES "<path d='M10 14h12M10 18h12M10 22h8' stroke='#AEB8C4' stroke-width='1.5'/>"
// The order counts: SVG paints elements one over the other as they come, so the lines must follow
// the white sheet or it would hide them.
#define PAGE PAGE_NUE LIGNES
// Round badge for the lower right corner, put after the base drawing to lie on top. With its
// centre at 24 and a radius of 7 it reaches 31, and half of the one-unit outline brings it to
// 31.5, just inside the grid. The arguments must be string literals, as they are joined to their
// neighbours at compile time. The spaces around the parameters matter: a name glued to a closing
// quote is read as a literal suffix and is not replaced.
#define PASTILLE(couleur, bord) "<circle cx='24' cy='24' r='7' fill='" couleur "' stroke='" bord "'/>"
// The two bars cross at the centre of the badge, 24, 24: each starts at 20.5 and runs 7 units to
// 27.5. Straight segments enclose no area, so the default black fill of SVG does not show.
#define PLUS PASTILLE("#2E9E4F", "#1F7438") "<path d='M24 20.5v7M20.5 24h7' stroke='#fff' stroke-width='2.2' stroke-linecap='round'/>"
// Both strokes span 21.5 to 26.5, which centres the cross on 24, 24 as well.
#define CROIX PASTILLE("#D64541", "#9E2E2B") "<path d='M21.5 21.5l5 5M26.5 21.5l-5 5' stroke='#fff' stroke-width='2.2' stroke-linecap='round'/>"
// Unlike the plus and the cross this path bends, from 20.8, 24.2 down to 23, 26.4 and up to 27.2,
// 21.8; without a fill of none the angle would be filled in black.
#define COCHE PASTILLE("#2E9E4F", "#1F7438") "<path d='M20.8 24.2l2.2 2.2 4.2-4.6' fill='none' stroke='#fff' stroke-width='2.2' stroke-linecap='round' stroke-linejoin='round'/>"
// The parts go from back to front: body, shutter with its slot, label, then the writing on the
// label. A badge such as CROIX can follow, because it covers only the lower right corner and
// leaves the shutter, which ends at y = 12, in view.
#define DISQUETTE "<path d='M4 5a1 1 0 0 1 1-1h17l5 5v18a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1z' fill='#2F6DB5' stroke='#1D4F8C'/>" \
                  "<rect x='9' y='4' width='11' height='8' fill='#DDE6F2' stroke='#1D4F8C'/><rect x='16' y='5.5' width='2.5' height='5' fill='#2F6DB5'/>" \
                  "<rect x='7.5' y='16' width='15' height='11' rx='1' fill='#fff' stroke='#1D4F8C'/>" \
                  "<path d='M10 19.5h10M10 22.5h10' stroke='#9FB6D6' stroke-width='1.2'/>"
// A coloured band with a short word in white. The band runs from x = 3 to 24, so its middle is 3 +
// 21 / 2 = 13.5, where the middle anchor centres the word whichever of the fonts is found; y =
// 23.3 is the baseline of the letters, not their top. The word is pasted into the SVG as it
// stands, so an ampersand in it would have to be written as an entity.
#define BANDEAU(couleur, texte) "<rect x='3' y='16' width='21' height='9' rx='1.5' fill='" couleur "'/>" \
    "<text x='13.5' y='23.3' font-family='DejaVu Sans,Liberation Sans,Arial,sans-serif' font-size='7.2' font-weight='bold' fill='#fff' text-anchor='middle'>" texte "</text>"
// The disk starts at y = 18, which leaves the upper part of the grid free for an arrow.
#define DISQUE "<rect x='3' y='18' width='26' height='10' rx='2' fill='#7A8796' stroke='#56616D'/>" \
               "<circle cx='24.5' cy='23' r='1.4' fill='#7CD67F'/><path d='M7 23h10' stroke='#B9C2CC' stroke-width='1.5'/>"
// The tip is at y = 15; half of the 3.5 stroke, 1.75, takes it to 16.75, which stays clear of the
// disk, whose outline begins at 17.5.
#define FLECHE_BAS(couleur) "<path d='M16 3v11M10.5 9.5l5.5 5.5 5.5-5.5' fill='none' stroke='" couleur "' stroke-width='3.5' stroke-linecap='round' stroke-linejoin='round'/>"
// Same room as the downward arrow: the tip is at y = 4, and the rounded end of the shaft reaches
// 15 + 1.75 = 16.75.
#define FLECHE_HAUT(couleur) "<path d='M16 15V4M10.5 9.5L16 4l5.5 5.5' fill='none' stroke='" couleur "' stroke-width='3.5' stroke-linecap='round' stroke-linejoin='round'/>"
// Slants from the upper right to a point at 16.8, 25.7, the sum of the relative moves from 28,
// 12.5. It goes after PAGE so as to lie over the written lines.
#define STYLO "<path d='M28 12.5l2 2-10 10-3.2 1.2 1.2-3.2z' fill='#E8A93A' stroke='#8A6238' stroke-linejoin='round'/>"

struct Dessin
{
    const char *nom;
    // Holds the inner elements only; table() adds the enclosing svg element. Attributes use single
    // quotes, which need no escape in a C++ string.
    const char *corps;
};

// A comma separates name and body; the pieces of one body have none between them, so that they are
// joined into one string. Coordinates must stay within 0 to 32, since what lies beyond the view
// box falls outside the icon. The teeth of "programme" come from its dash pattern: a circle of
// radius 11 is about 69.1 long, and a dash and a gap of 4.32 make 8.64, which goes in 8 times.
// Changing the radius means changing the dashes, or the last tooth no longer meets the first
// evenly.
const Dessin dessins[] = {
    // Dossiers
    {"dossier-nouveau", DOSSIER PLUS},
    {"dossier-ouvrir", DOSSIER_FOND "<rect x='8' y='8.5' width='17' height='11' fill='#fff' stroke='#9AA5B1'/>"
                       "<path d='M7.5 13H30l-3.8 12.6a2 2 0 0 1-1.9 1.4H4.6a1.5 1.5 0 0 1-1.4-2z' fill='#F6C955' stroke='#B97F1E' stroke-linejoin='round'/>"},
    {"dossier-fermer", DOSSIER CROIX},
    {"bilan", PAGE_NUE "<rect x='9.5' y='17' width='3.5' height='8' fill='#3A78C8'/><rect x='14.5' y='11' width='3.5' height='14' fill='#2E9E4F'/>"
              "<rect x='19.5' y='14' width='3.5' height='11' fill='#E8A93A'/>"},
    {"enregistrer", DISQUETTE},
    {"fermer-sans-enregistrer", DISQUETTE CROIX},
    {"bibliotheque", "<rect x='4' y='6' width='6' height='21' rx='1' fill='#C0504D' stroke='#8E3431'/>"
                     "<rect x='11' y='4' width='6' height='23' rx='1' fill='#3A78C8' stroke='#285A99'/>"
                     "<path d='M19 8.2l5.6-1.6 5 17.9-5.6 1.6z' fill='#E8A93A' stroke='#B97F1E' stroke-linejoin='round'/>"
                     "<path d='M4.5 10h5M4.5 22h5M11.5 8h5M11.5 23h5' stroke='#fff' stroke-opacity='.75'/>"
                     "<path d='M2 28.5h28' stroke='#7A8796' stroke-width='1.5' stroke-linecap='round'/>"},
    {"bordereau", "<path d='M6 4h17a2 2 0 0 1 2 2v21H8a2 2 0 0 1-2-2z' fill='#2E7D6B' stroke='#1E574A'/>"
                  "<path d='M8 22h17v5H8a2.5 2.5 0 0 1 0-5z' fill='#fff' stroke='#1E574A'/>"
                  "<rect x='10' y='8' width='11' height='7' rx='1' fill='#E8F3EF'/><path d='M12 10.5h7M12 12.8h5' stroke='#2E7D6B' stroke-width='1.2'/>"},
    {"aide", "<circle cx='16' cy='16' r='13' fill='#3A78C8' stroke='#285A99'/>"
             "<path d='M11.8 12.2a4.4 4.4 0 1 1 6.2 4c-1.2.6-2 1.4-2 2.8v1' fill='none' stroke='#fff' stroke-width='2.8' stroke-linecap='round'/>"
             "<circle cx='16' cy='24.3' r='1.8' fill='#fff'/>"},
    // Documents
    {"document-nouveau", PAGE PLUS},
    {"document-supprimer", PAGE CROIX},
    {"imprimante", "<rect x='9' y='3' width='14' height='9' fill='#fff' stroke='#6F7C8B'/>"
                   "<rect x='3' y='11' width='26' height='12' rx='2.5' fill='#5C6B7A' stroke='#3E4A57'/>"
                   "<rect x='8' y='19' width='16' height='10' fill='#fff' stroke='#6F7C8B'/>"
                   "<path d='M11 23h10M11 26h7' stroke='#AEB8C4' stroke-width='1.3'/><circle cx='25' cy='15' r='1.3' fill='#7CD67F'/>"},
    {"pdf", PAGE_NUE BANDEAU("#D64541", "PDF")},
    {"mail", "<rect x='3' y='7' width='26' height='18' rx='2' fill='#EAF1FB' stroke='#3A78C8' stroke-width='1.5'/>"
             "<path d='M4 8.5l12 9 12-9' fill='none' stroke='#3A78C8' stroke-width='1.5' stroke-linejoin='round'/>"},
    {"tableur", PAGE_NUE BANDEAU("#1E7B45", "XLS")},
    {"copier", "<path d='M4 3h12l4 4v15a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1z' fill='#E3E8EE' stroke='#6F7C8B'/>"
               "<path d='M13 9h11l5 5v14a1 1 0 0 1-1 1H13a1 1 0 0 1-1-1V10a1 1 0 0 1 1-1z' fill='#fff' stroke='#6F7C8B'/>"
               "<path d='M24 9v5h5' fill='#E3E8EE' stroke='#6F7C8B' stroke-linejoin='round'/>"
               "<path d='M15 18h10M15 21.5h10M15 25h7' stroke='#3A78C8' stroke-width='1.5'/>"},
    {"droite", "<path d='M5 16h19M17 9l7 7-7 7' fill='none' stroke='#2E9E4F' stroke-width='3.5' stroke-linecap='round' stroke-linejoin='round'/>"},
    {"gauche", "<path d='M27 16H8M15 9l-7 7 7 7' fill='none' stroke='#D64541' stroke-width='3.5' stroke-linecap='round' stroke-linejoin='round'/>"},
    {"dictionnaire", "<path d='M6 4h16a2 2 0 0 1 2 2v21H8a2 2 0 0 1-2-2z' fill='#8E3A59' stroke='#62263D'/>"
                     "<path d='M8 22h16v5H8a2.5 2.5 0 0 1 0-5z' fill='#fff' stroke='#62263D'/>"
                     "<text x='15' y='15.5' font-family='DejaVu Sans,Liberation Sans,Arial,sans-serif' font-size='7' font-weight='bold' fill='#fff' text-anchor='middle'>ABC</text>" COCHE},
    // Tools
    {"clients", "<circle cx='21' cy='10' r='4.5' fill='#8DB2E3'/><path d='M13 25c0-5 3.6-8 8-8s8 3 8 8z' fill='#8DB2E3'/>"
                "<circle cx='12' cy='12' r='5' fill='#3A78C8' stroke='#fff'/><path d='M3 28.5c0-6 4-9.5 9-9.5s9 3.5 9 9.5z' fill='#3A78C8' stroke='#fff'/>"},
    {"fournisseurs", "<rect x='2' y='8' width='17' height='14' rx='1' fill='#E8A93A' stroke='#B97F1E'/>"
                     "<path d='M19 12h6l4 5v5H19z' fill='#3A78C8' stroke='#285A99' stroke-linejoin='round'/><path d='M21 13.5h3.4l2.4 3.3H21z' fill='#DDE6F2'/>"
                     "<circle cx='8' cy='23.5' r='3' fill='#3E4A57' stroke='#fff'/><circle cx='24' cy='23.5' r='3' fill='#3E4A57' stroke='#fff'/>"},
    {"calculatrice", "<rect x='6' y='2.5' width='20' height='27' rx='2.5' fill='#5C6B7A' stroke='#3E4A57'/><rect x='9' y='5.5' width='14' height='6' rx='1' fill='#C9E7C0'/>"
                     "<g fill='#fff'><rect x='9' y='14' width='3.6' height='3' rx='.6'/><rect x='14.2' y='14' width='3.6' height='3' rx='.6'/>"
                     "<rect x='9' y='18.5' width='3.6' height='3' rx='.6'/><rect x='14.2' y='18.5' width='3.6' height='3' rx='.6'/>"
                     "<rect x='9' y='23' width='3.6' height='3' rx='.6'/><rect x='14.2' y='23' width='3.6' height='3' rx='.6'/></g>"
                     "<rect x='19.4' y='14' width='3.6' height='12' rx='.6' fill='#E8A93A'/>"},
    {"recherche", "<circle cx='13' cy='13' r='8.5' fill='#DDEBFA' stroke='#3E4A57' stroke-width='2.5'/>"
                  "<path d='M19.5 19.5l8 8' stroke='#3E4A57' stroke-width='4' stroke-linecap='round'/>"
                  "<path d='M9 12a4.5 4.5 0 0 1 4-4' stroke='#fff' stroke-width='1.8' fill='none' stroke-linecap='round'/>"},
    {"postit", "<path d='M5 5h22v16l-6 6H5z' fill='#FFE066' stroke='#C9A227' stroke-linejoin='round'/>"
               "<path d='M21 27v-6h6' fill='#F0C93A' stroke='#C9A227' stroke-linejoin='round'/>"
               "<path d='M9 11h14M9 15h14M9 19h9' stroke='#B8961F' stroke-width='1.3'/><circle cx='16' cy='5.5' r='2.6' fill='#D64541' stroke='#9E2E2B'/>"},
    {"traces", "<rect x='6' y='5' width='20' height='24' rx='2' fill='#B98A5A' stroke='#8A6238'/><rect x='8.5' y='8' width='15' height='18.5' fill='#fff'/>"
               "<rect x='11.5' y='3' width='9' height='5' rx='1.2' fill='#7A8796' stroke='#56616D'/>"
               "<path d='M11 13h10M11 17h10M11 21h7' stroke='#AEB8C4' stroke-width='1.4'/>"},
    {"sauvegarde", DISQUE FLECHE_BAS("#2E9E4F")},
    {"restauration", DISQUE FLECHE_HAUT("#3A78C8")},
    {"attestation", PAGE "<circle cx='22' cy='21' r='5' fill='#D64541' stroke='#9E2E2B'/>"
                    "<path d='M19.5 25.3l-1.5 5 4-2 4 2-1.5-5' fill='#D64541' stroke='#9E2E2B' stroke-linejoin='round'/>"},
    // Configuration
    {"mise-a-jour", "<path d='M26 16a10 10 0 0 1-17.3 6.8' fill='none' stroke='#2E9E4F' stroke-width='3.2' stroke-linecap='round'/>"
                    "<path d='M6 16A10 10 0 0 1 23.3 9.2' fill='none' stroke='#3A78C8' stroke-width='3.2' stroke-linecap='round'/>"
                    "<path d='M24.5 3.5v6.8h-6.8' fill='none' stroke='#3A78C8' stroke-width='3.2' stroke-linecap='round' stroke-linejoin='round'/>"
                    "<path d='M7.5 28.5v-6.8h6.8' fill='none' stroke='#2E9E4F' stroke-width='3.2' stroke-linecap='round' stroke-linejoin='round'/>"},
    {"mise-en-page", PAGE_NUE "<rect x='9' y='6.5' width='8' height='5' fill='#3A78C8'/><path d='M18.5 7.5h4.5M18.5 10.5h4.5' stroke='#AEB8C4' stroke-width='1.3'/>"
                     "<rect x='9' y='14.5' width='14' height='8' fill='none' stroke='#E8A93A' stroke-width='1.5' stroke-dasharray='2 1.5'/>"
                     "<path d='M9 25.5h14' stroke='#AEB8C4' stroke-width='1.3'/>"},
    {"conditions", PAGE COCHE},
    {"reseau", "<rect x='10' y='3' width='12' height='9' rx='1' fill='#3A78C8' stroke='#285A99'/>"
               "<rect x='2' y='19' width='12' height='9' rx='1' fill='#3A78C8' stroke='#285A99'/>"
               "<rect x='18' y='19' width='12' height='9' rx='1' fill='#3A78C8' stroke='#285A99'/>"
               "<path d='M16 12v4M8 16h16M8 16v3M24 16v3' stroke='#56616D' stroke-width='1.5' fill='none'/>"},
    {"catalogue", "<path d='M16 8c-3-2-8-2.5-13-1.5v19c5-1 10-.5 13 1.5 3-2 8-2.5 13-1.5v-19c-5-1-10-.5-13 1.5z' fill='#fff' stroke='#3A78C8' stroke-width='1.5' stroke-linejoin='round'/>"
                  "<path d='M16 8v19' stroke='#3A78C8' stroke-width='1.5'/><path d='M6 12h7M6 15.5h7M6 19h5' stroke='#AEB8C4' stroke-width='1.3'/>"
                  "<path d='M18 19.5l6.5-6.5h5v5L23 24.5z' fill='#E8A93A' stroke='#B97F1E' stroke-linejoin='round'/><circle cx='27' cy='15.5' r='1.1' fill='#fff'/>"},
    {"programme", "<circle cx='16' cy='16' r='11' fill='none' stroke='#5C6B7A' stroke-width='5' stroke-dasharray='4.32 4.32'/>"
                  "<circle cx='16' cy='16' r='9.5' fill='#7A8796' stroke='#5C6B7A'/><circle cx='16' cy='16' r='4' fill='#fff' stroke='#5C6B7A'/>"},
    // The document types
    {"devis", PAGE STYLO},
    {"facture", PAGE "<circle cx='23' cy='23' r='7' fill='#F6C955' stroke='#B97F1E'/>"
                "<text x='23' y='26.5' font-family='DejaVu Sans,Liberation Sans,Arial,sans-serif' font-size='9.5' font-weight='bold' fill='#8A6238' text-anchor='middle'>&#8364;</text>"},
    {"situation", PAGE "<circle cx='23' cy='23' r='7' fill='#fff' stroke='#3A78C8' stroke-width='1.5'/><path d='M23 23v-7a7 7 0 0 1 6.6 9.3z' fill='#3A78C8'/>"},
    // The buttons of the list windows
    {"ajouter", "<circle cx='16' cy='16' r='12' fill='#2E9E4F' stroke='#1F7438'/><path d='M16 9.5v13M9.5 16h13' stroke='#fff' stroke-width='3.4' stroke-linecap='round'/>"},
    {"editer", "<path d='M6 26l1.5-6L21 6.5l4.5 4.5L12 24.5z' fill='#E8A93A' stroke='#8A6238' stroke-linejoin='round'/>"
               "<path d='M21 6.5l2-2a1.4 1.4 0 0 1 2 0l2.5 2.5a1.4 1.4 0 0 1 0 2l-2 2z' fill='#D64541' stroke='#8A6238' stroke-linejoin='round'/>"
               "<path d='M6 26l1.5-6 4.5 4.5z' fill='#F5DEB3' stroke='#8A6238' stroke-linejoin='round'/>"},
    {"supprimer", "<path d='M8 10h16l-1.5 18h-13z' fill='#AEB8C4' stroke='#56616D' stroke-linejoin='round'/>"
                  "<rect x='6' y='6.5' width='20' height='3.5' rx='1' fill='#7A8796' stroke='#56616D'/><path d='M13 4h6v2.5h-6z' fill='#7A8796' stroke='#56616D'/>"
                  "<path d='M13 14v10M16 14v10M19 14v10' stroke='#56616D' stroke-width='1.4'/>"},
    {"valider", "<path d='M5 17l7 7L27 8' fill='none' stroke='#2E9E4F' stroke-width='5' stroke-linecap='round' stroke-linejoin='round'/>"},
    {"annuler", "<path d='M8 8l16 16M24 8L8 24' stroke='#D64541' stroke-width='5' stroke-linecap='round'/>"},
    {"monter", "<path d='M16 27V6M7 15l9-9 9 9' fill='none' stroke='#3A78C8' stroke-width='4.5' stroke-linecap='round' stroke-linejoin='round'/>"},
    {"descendre", "<path d='M16 5v21M7 17l9 9 9-9' fill='none' stroke='#3A78C8' stroke-width='4.5' stroke-linecap='round' stroke-linejoin='round'/>"},
    // Lines of the document editor
    {"memoriser", "<path d='M11 7h11l5 5v15a1 1 0 0 1-1 1H11a1 1 0 0 1-1-1V8a1 1 0 0 1 1-1z' fill='#FFFFFF' stroke='#6F7C8B'/>"
                  "<path d='M6 3h11v3H10a2 2 0 0 0-2 2v16H6a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1z' fill='#E3E8EE' stroke='#6F7C8B'/>"
                  "<path d='M14 15h9M14 19h9M14 23h6' stroke='#3A78C8' stroke-width='1.5'/>"},
    {"coller", "<rect x='5' y='5' width='20' height='24' rx='2' fill='#C89A5E' stroke='#8A6238'/>"
               "<rect x='10' y='2.5' width='10' height='5' rx='1.5' fill='#AEB8C4' stroke='#6F7C8B'/>"
               "<rect x='9' y='10' width='12' height='15' fill='#FFFFFF' stroke='#6F7C8B'/>"
               "<path d='M11.5 14h7M11.5 17.5h7M11.5 21h5' stroke='#3A78C8' stroke-width='1.5'/>" PLUS},
    {"image", "<rect x='3' y='6' width='26' height='20' rx='2' fill='#DDEBFA' stroke='#3A78C8'/>"
              "<circle cx='10' cy='12' r='2.5' fill='#F6C955' stroke='#B97F1E'/>"
              "<path d='M4 25l8-8 5 5 4-4 7 7z' fill='#2E9E4F' stroke='#1F7438' stroke-linejoin='round'/>"},
    {"fermer", "<path d='M5 4h13v24H5z' fill='#B98A5A' stroke='#8A6238' stroke-linejoin='round'/><circle cx='15' cy='16.5' r='1.3' fill='#FFE066'/>"
               "<path d='M20 16h9.5M25.5 11.5l4.5 4.5-4.5 4.5' fill='none' stroke='#3A78C8' stroke-width='3' stroke-linecap='round' stroke-linejoin='round'/>"},
};

// Gives the complete SVG document for each name, built from dessins at the first call. The
// reference stays valid until the statics are destroyed at exit.
const QHash<QString, QByteArray> &table()
{
    // A static local is initialised once even if two threads arrive together, and the lambda
    // called on the spot lets it be const although a loop fills it.
    static const QHash<QString, QByteArray> t = [] {
        QHash<QString, QByteArray> h;
        // The QByteArray around the first piece makes + join text, as two plain char pointers
        // cannot be added. The 32 x 32 view box lets the renderer scale: in a 64 pixel icon each
        // unit becomes 2 pixels. insert() replaces the value of a key already present, so if a
        // name stood twice the later row would be drawn.
        for (const Dessin &d : dessins)
            h.insert(QString::fromLatin1(d.nom),
                     QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'>") + d.corps + "</svg>");
        return h;
    }();
    return t;
}

} // namespace

namespace icones::detail {

QByteArray dessin(const QString &nom)
{
    // An unknown name gives an empty QByteArray, not an error, and icone() relies on that to move
    // on to the desktop theme. The match is exact, case included. A known drawing shares its data
    // with the table, so returning it does not copy the text.
    return table().value(nom);
}

// Reads the array and not the hash, because a QHash has no dependable order while the array keeps
// the icons grouped as written above.
QStringList nomsDessins()
{
    QStringList n;
    for (const Dessin &d : dessins)
        n.append(QString::fromLatin1(d.nom));
    return n;
}

} // namespace icones::detail
