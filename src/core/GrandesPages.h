#pragma once
#include <QByteArray>
#include <cstddef>
#include <new>

// Large buffers that are filled at once are put on huge pages: on a busy machine, and more
// so in a virtual one, the page faults of a few megabytes cost more than filling them.
// Below one huge page, plain memory.
namespace grandespages {

inline constexpr size_t Taille = size_t(2) << 20;

void *alloue(size_t octets);
void libere(void *p, size_t octets) noexcept;

// The heap of the main thread grows by `reserve` bytes at a time, on huge pages: what a
// program that builds large results of many small allocations wants (the command line).
// Memory is still only taken as it is touched, two megabytes at a time.
void tasSurGrandesPages(size_t reserve = size_t(64) << 20);

// A byte array of `taille` uninitialised bytes whose data starts on a huge page.
QByteArray tampon(qsizetype taille);

// For the vectors of a few megabytes that are filled once.
template <class T>
struct Allocateur
{
    using value_type = T;
    Allocateur() = default;
    template <class U>
    Allocateur(const Allocateur<U> &) noexcept {}
    T *allocate(size_t n) { return static_cast<T *>(alloue(n * sizeof(T))); }
    void deallocate(T *p, size_t n) noexcept { libere(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocateur<U> &) const noexcept { return true; }
};

} // namespace grandespages
