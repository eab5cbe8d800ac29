// What the scores family's kernels share: the reentrant log-gamma, the pace of their looks at
// the interrupt flag and of their thread chunks, a row of a padded node matrix, and the stop
// check of a worker. Host-free.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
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

// Items (families or tests) per thread chunk when each visits the records `columns` times.
inline size_t chunkOf(int32_t nRecords, int32_t columns) {
  const double visits = static_cast<double>(nRecords) * columns + 1.0;
  return static_cast<size_t>(std::max(1.0, std::ceil(kVisitsPerChunk / visits)));
}

// Row `row` of the m x k column-major node matrix `padded` (-1 for none) into out, its nodes in
// increasing order; returns how many there are. Sorted, so a result does not depend on the
// order a row lists its nodes in.
inline int32_t sortedRow(const int32_t* padded, size_t m, int32_t k, size_t row, int32_t* out) {
  int32_t kk = 0;
  for (int32_t c = 0; c < k; ++c) {
    const int32_t v = padded[row + static_cast<size_t>(c) * m];
    if (v >= 0) out[kk++] = v;
  }
  std::sort(out, out + kk);
  return kk;
}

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
