/*
 * One atomic flag: Note sets it, Clear resets it, Noted reads it.
 */
#include "core/RunFailure.h"

#include <atomic>

namespace runfailure {

namespace {
// Relaxed ordering, since no other data is read through the flag.
constinit std::atomic<bool> g_bRunFailureNoted{false};
}  // namespace

void Note() { g_bRunFailureNoted.store(true, std::memory_order_relaxed); }

bool Noted() { return g_bRunFailureNoted.load(std::memory_order_relaxed); }

void Clear() { g_bRunFailureNoted.store(false, std::memory_order_relaxed); }

}  // namespace runfailure
