#include "GrandesPages.h"

#include <cstdlib>
#include <malloc.h>
#include <unistd.h>
#include <sys/mman.h>

namespace grandespages {
namespace {
size_t arrondi(size_t octets)
{
    return (octets + Taille - 1) & ~(Taille - 1);
}
} // namespace

void *alloue(size_t octets)
{
    if (octets < Taille)
        return ::operator new(octets);
    void *p = std::aligned_alloc(Taille, arrondi(octets));
    if (!p)
        throw std::bad_alloc();
    madvise(p, arrondi(octets), MADV_HUGEPAGE);
    return p;
}

void libere(void *p, size_t octets) noexcept
{
    if (octets < Taille)
        ::operator delete(p);
    else
        std::free(p);
}

void tasSurGrandesPages(size_t reserve)
{
    // The heap keeps `reserve` bytes ahead of its use and never gives them back, so the
    // part advised here stays the top of the heap.
    // Buffers up to half the reserve come from the heap too, rather than from mappings of
    // their own on small pages.
    mallopt(M_MMAP_THRESHOLD, int(reserve / 2));
    mallopt(M_TOP_PAD, int(reserve));
    mallopt(M_TRIM_THRESHOLD, int(2 * reserve));
    const quintptr avant = quintptr(sbrk(0));
    // One allocation larger than what is left at the top moves the break by the whole reserve.
    // (volatile: the compiler would drop an allocation freed unused.)
    void *volatile p = malloc(mallinfo2().keepcost + 64 * 1024);
    free(p);
    const quintptr apres = quintptr(sbrk(0));
    const quintptr debut = (avant + Taille - 1) & ~quintptr(Taille - 1);
    const quintptr fin = apres & ~quintptr(Taille - 1);
    if (fin > debut)
        madvise(reinterpret_cast<void *>(debut), fin - debut, MADV_HUGEPAGE);
}

QByteArray tampon(qsizetype taille)
{
    if (size_t(taille) < Taille)
        return QByteArray(taille, Qt::Uninitialized);
    QByteArray b(taille + 2 * qsizetype(Taille), Qt::Uninitialized);
    // Removing bytes at the front moves the start of the data rather than the bytes.
    b.remove(0, qsizetype((Taille - quintptr(b.constData()) % Taille) % Taille));
    b.truncate(taille);
    if (quintptr(b.constData()) % Taille == 0)
        madvise(b.data(), arrondi(size_t(taille)), MADV_HUGEPAGE);
    return b;
}

} // namespace grandespages
