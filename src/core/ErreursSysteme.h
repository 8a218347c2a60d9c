#pragma once
#include <QString>

struct zip_error;

// French texts for the failures the system and the ZIP library report, so that a message
// shown to the user is French from end to end ("il n'y a plus de place sur le disque", never
// "No space left on device" nor "No error"). Each text is a clause to put after a colon.
namespace erreurs {

// The cause of a failed system call, from its errno value. 0 (a call that failed without
// saying why) gives a text that says so.
QString systeme(int numero);

// The cause of a failed libzip call: its ZIP_ER_* code, and the errno value it carries for
// the codes that come from a system call.
QString zip(int code, int numeroSysteme = 0);
// The same from libzip's error structure.
QString zip(const zip_error *erreur);

} // namespace erreurs
