/*
 * Gives the installed clock, or a system clock built on first use.
 */
#include "Horloge.h"

namespace {
const Horloge *installee = nullptr;
}

const Horloge &Horloge::courante()
{
    static const Horloge systeme;
    return installee ? *installee : systeme;
}

void Horloge::installe(const Horloge *h)
{
    installee = h;
}
