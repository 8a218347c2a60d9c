/*
 * Builds a help page's file name without checking the number against sujets.
 */
#include "Aide.h"

namespace aide {

QString nomPage(int numero)
{
    return QStringLiteral("aide-%1.html").arg(numero);
}

} // namespace aide
