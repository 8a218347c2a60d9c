#pragma once
#include <functional>

namespace parallele {

// Runs travail(i) for every i from 0 to total - 1, on this thread and, from a few dozen items
// on, up to three helper threads, each taking the next item as it finishes one: travail must
// only touch what belongs to item i. suite(i), when given, runs on this thread only, for every
// item in order, once travail(i) is done: this thread calls it between its own items and after
// the helpers have finished, so that a progress bar or a message box may be shown from it.
void enOrdre(int total, const std::function<void(int)> &travail, const std::function<void(int)> &suite = {});

} // namespace parallele
