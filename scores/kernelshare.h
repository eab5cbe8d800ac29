// What the scores family's kernels share: the reentrant log-gamma, the pace of their looks at
// the interrupt flag and of their thread chunks, and the stop check of a worker. Host-free.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>

#include "host/interrupt.h"

namespace dagk {
namespace scores {

// glibc's lgamma writes the global signgam; the reentrant form is safe on the worker threads.
inline double logGamma(double x) {
  int sign;
  return lgamma_r(x, &sign);
}

// Records between two looks at the host's interrupt flag inside one family's or test's passes.
constexpr int32_t kRecordsPerProbe = int32_t{1} << 20;

// Roughly this many record visits (a few milliseconds) per chunk of families or tests make
// starting a thread worth it, also on a machine that other work keeps busy.
constexpr double kVisitsPerChunk = 2.0e6;

// True once this call's work is to stop: another worker saw an interrupt, or the host asks now.
inline bool stopAsked(std::atomic<bool>& stop) {
  if (stop.load(std::memory_order_relaxed)) return true;
  if (interruptRequested()) {
    stop.store(true, std::memory_order_relaxed);
    return true;
  }
  return false;
}

}  // namespace scores
}  // namespace dagk
