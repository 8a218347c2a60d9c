#pragma once
#include <QString>
#include <array>

// The help topics the program opens, by their help number. Every help command names one of
// these, so this list is the whole set of help pages the program needs; the documentation
// folder holds one page per topic, "aide-" + number + ".html".
namespace aide {

enum Sujet : int {
    TutorielsVideos = 1001,  // help menu "Tutoriels Vidéos": the first steps
    Sommaire = 2000,         // help menu "Aide en ligne"
    Editeur = 2001,          // the document editor's help button
    Mail = 2002,             // the mail window
    SelectionDossier = 2005, // the dossier selection window
    Sauvegarde = 2006,       // group "Sauvegarde" of the "Outils" page
    Bordereaux = 2007,       // group "Bordereaux et bases de prix"
};

inline constexpr std::array<Sujet, 7> sujets{TutorielsVideos, Sommaire, Editeur, Mail, SelectionDossier, Sauvegarde, Bordereaux};

// "aide-2001.html"
QString nomPage(int numero);

} // namespace aide
