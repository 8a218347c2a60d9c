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

} // namespace siteweb
