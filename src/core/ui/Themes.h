#pragma once
#include <QColor>
#include <QPalette>
#include <QString>

// The interface themes of the setting NumTheme: 0 "Blue", 1 "Silver", 2 "Olive",
// 3 "Office XP", 4 "Luna" (the default), 5 "Obsidian" (dark), 6 "Silver".
// Each is a palette for the Fusion style plus the colours the ribbon paints with.
struct Theme
{
    int numero = 4;
    QString nom;
    bool sombre = false;
    QPalette palette;
    QColor fondOnglets;     // the strip behind the page tabs
    QColor panneauHaut;     // the page panel, top and bottom of its gradient
    QColor panneauBas;
    QColor bordure;         // panel and selected tab outline
    QColor separateur;      // line between two groups
    QColor titreGroupe;     // group titles
    QColor texteOnglet;     // unselected tab captions
    QColor survol;          // a button under the mouse
    QColor enfonce;         // a pressed or checked button
};

constexpr int nombreThemes = 7;
constexpr int themeParDefaut = 4;

// The theme of that number; a number out of 0-6 gives the default, "Luna".
Theme theme(int numTheme);
QString nomTheme(int numTheme);
// The theme last applied (the default one before any).
const Theme &themeCourant();

// Applies the theme to the whole application: Fusion style, the theme's palette (windows,
// menus, dialogs) and the ribbon colours; every ribbon repaints with it.
void appliqueTheme(int numTheme);
