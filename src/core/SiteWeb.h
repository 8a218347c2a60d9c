#pragma once
#include <QString>

// The maker's web site. Its address and the contact address are build configuration
// (ORDIVAL_SITE_URL, ORDIVAL_CONTACT_MAIL); every page and file of the site is reached
// through page().
namespace siteweb {

QString adresse();
QString contact();
// The site's address followed by the path ("/redir/new", "/ORV/VersionORV.txt" ...).
QString page(const QString &chemin);
// "mailto:" and the contact address: a new mail to the maker.
QString mailContact();
// The online help page of a help number from 1000 to 4999: /helpOnline/ + a, b, c or d for
// the thousands + the last three digits + "/" (2305 gives /helpOnline/b305/). Empty otherwise.
QString pageAide(int numero);

} // namespace siteweb
