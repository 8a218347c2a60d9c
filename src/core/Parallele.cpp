/*
 * Shares numbered items between threads through one atomic counter, while the calling thread
 * reports them in order. A flag per item, set after its work, tells the caller how far it may
 * report.
 */
#include "Parallele.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace parallele {

void enOrdre(int total, const std::function<void(int)> &travail, const std::function<void(int)> &suite)
{
    if (total <= 0)
        return;
    const auto faits = std::make_unique<std::atomic<bool>[]>(size_t(total));
    std::atomic<int> suivant{0};
    // Not atomic, because the helpers pass false and never run rattrape.
    int enSuite = 0; // the next item for suite
    const auto rattrape = [&](bool attendre) {
        for (; enSuite < total && (attendre || faits[size_t(enSuite)].load(std::memory_order_acquire)); ++enSuite)
            if (suite)
                suite(enSuite);
    };
    const auto prendLesSuivants = [&](bool ici) {
        for (int i; (i = suivant.fetch_add(1)) < total;) {
            travail(i);
            // Release here pairs with acquire in rattrape, so suite sees everything travail wrote.
            faits[size_t(i)].store(true, std::memory_order_release);
            if (ici)
                rattrape(false);
        }
    };
    // Eight ideal threads give 4 - 1 = 3 helpers.
    const int aides = total < 64 ? 0 : std::clamp(QThread::idealThreadCount(), 1, 4) - 1;
    std::vector<std::thread> threads;
    threads.reserve(size_t(aides));
    for (int i = 0; i < aides; ++i)
        threads.emplace_back(prendLesSuivants, false);
    prendLesSuivants(true);
    for (std::thread &t : threads)
        t.join();
    rattrape(true);
}

} // namespace parallele
