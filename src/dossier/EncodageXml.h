#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>

// Code pages of the XML files. The program writes ISO-8859-15, as every release did, and
// reads what older releases and other tools left: UTF-8, ISO-8859-1 and Windows-1252.
// The tables are our own: the conversion runs on every dossier opened, the index rebuild
// reads thousands of them, and a byte table is the quickest way there.
namespace encodagexml {

enum class Encodage {
    Utf8,
    Iso885915,
    // ISO-8859-1 is read as Windows-1252: the bytes 0x80 to 0x9F that Windows programs put
    // in files declared ISO-8859-1 are meant as their Windows-1252 characters (the euro at
    // 0x80 ...), never as the control characters of ISO-8859-1.
    Windows1252,
    Inconnu,
};

// The encoding of an XML file: its byte-order mark, else the encoding its declaration names,
// else UTF-8 as XML says. nomDeclare receives the declared name, for messages.
Encodage detecte(const QByteArray &octets, QString *nomDeclare = nullptr);

// The bytes as UTF-8 (moved through when they already are). Text declared UTF-8 that is not
// valid UTF-8 is read as Windows-1252 rather than refused, so a dossier edited by hand in an
// 8-bit editor still opens with its accents. Returns false for Encodage::Inconnu.
bool versUtf8(QByteArray &&octets, Encodage encodage, QByteArray &sortie);

// The code page in which versUtf8 reads the bytes: the one detected, except UTF-8 that is
// not valid, read as Windows-1252. For reading a few values without converting the whole
// file; debutTexte receives where the text starts (after a UTF-8 byte-order mark).
Encodage encodageLu(const QByteArray &octets, qsizetype *debutTexte = nullptr);

// Appends text of an 8-bit code page (Iso885915 or Windows1252) as UTF-8.
void ajouteUtf8(QByteArray &sortie, const char *texte, qsizetype taille, Encodage encodage);

// UTF-8 markup as the serialiser writes it, converted to ISO-8859-15. A character the code
// page lacks becomes a character reference (&#8212;) in texts and attribute values, and in
// CDATA sections too (the section is closed around it), so that nothing typed is lost; in
// names, comments and processing instructions, where no reference is possible, it becomes
// "_" (names) or "?" so that the file stays well-formed.
QByteArray versIso885915(const char *utf8, std::size_t taille);

// The character of the code page for a code point, or -1 when ISO-8859-15 lacks it.
int octetIso885915(char32_t c);

} // namespace encodagexml
