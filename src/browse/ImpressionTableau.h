#pragma once
#include "core/TableSnapshot.h"

#include <QDateTime>
#include <QFont>
#include <QSet>

class IniFile;
class QPagedPaintDevice;

// How a list is printed: set in the page set-up window of the search result and kept in the
// settings when the user asks for it.
struct MiseEnPageTableau
{
    QString titre = QStringLiteral("Resultat de la recherche");  // above the table, on the first page
    bool bordures = true;       // a frame around every cell
    QFont policeTitre;
    QFont policeTableau;
    bool dateHeure = true;      // the moment of printing at the foot of every page
    bool numerosPages = true;   // "Page 2 / 5" at the foot of every page
    double margeGauche = 12;    // millimetres
    double margeHaut = 12;
    double margeDroite = 12;
    double margeBas = 12;
    double espacement = 1;      // millimetres above and below the text of each row
    bool paysage = true;        // the eleven columns of a search need the width of a landscape page

    MiseEnPageTableau();
    bool operator==(const MiseEnPageTableau &) const = default;

    // Section "ImpressionGrille" of the settings; a missing key keeps its default.
    static MiseEnPageTableau lis(const IniFile &ini);
    void ecris(IniFile &ini) const;
};

// Prints a table of texts as a grid: the title, then the header row at the top of every page,
// the rows, and the foot of each page. Each column is as wide as its widest text; on a page
// too narrow for them all, the widest text columns are narrowed (a text too long for its cell
// ends with "…") and the amounts keep their room.
class ImpressionTableau
{
public:
    // aDroite: columns whose cells are right-aligned (amounts).
    ImpressionTableau(const TableSnapshot &table, const QSet<int> &aDroite, const MiseEnPageTableau &miseEnPage);

    // Orientation and margins of the set-up given to the device (a printer, a PDF writer).
    static void appliqueMiseEnPage(QPagedPaintDevice &device, const MiseEnPageTableau &miseEnPage);

    // Draws every page on the device as its page layout stands; the number of pages, 0 when
    // the device could not be painted on.
    int imprime(QPagedPaintDevice &device, const QDateTime &moment = QDateTime::currentDateTime()) const;

private:
    TableSnapshot m_table;
    QSet<int> m_aDroite;
    MiseEnPageTableau m_miseEnPage;
};
