#pragma once
#include "ImportClients.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// Client cards as vCard files, the form in which phones and mail programs exchange contacts.
namespace CarteVisite {

// Versions 2.1, 3.0 and 4.0: folded lines, quoted-printable values of version 2.1, escaped
// commas, semicolons and line breaks. The name is FN (without the civility that N gives as
// its prefix), else N, else ORG; the civility is N's prefix; the first mobile number (TYPE
// cell) is the mobile, the first other one that is not a fax the telephone, the preferred
// ones first; the first (or preferred) ADR gives up to three address lines, the postcode and
// the town; NOTE is the free field; X-ORDIVAL-TVA the VAT number.
ImportClients::Lecture lis(const QString &texte);

// Version 3.0 in UTF-8, lines ended by CR LF and folded at 75 bytes; what lis() reads back
// into the same cards.
QByteArray ecris(const QList<QStringList> &fiches);

} // namespace CarteVisite
