// What the scores family's kernels share: the reentrant log-gamma, the pace of their looks at
// the interrupt flag and of their thread chunks, a row of a padded node matrix, and the
// configuration keys of a set of variables over the records. Host-free.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/threads.h"
#include "scores/localscores.h"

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

// True once this call's work is to stop, for the tests' workers' flag (the scores' workers ask
// their WorkerStop, host/threads.h).
inline bool stopAsked(std::atomic<bool>& stop) {
  if (stop.load(std::memory_order_relaxed)) return true;
  if (interruptRequested()) {
    stop.store(true, std::memory_order_relaxed);
    return true;
  }
  return false;
}

// Keys of configurations stay below this, so that a key times an arity (< 2^31) never wraps.
constexpr uint64_t kKeyRoom = uint64_t{1} << 62;

// The one builder of configuration keys, for scores and tests alike: each record's configuration
// of the variables set[0..kk) as a mixed-radix key in keys[0..nRecords), the first variable
// fastest as in the row encoding. Whenever the next variable would take the keys past kKeyRoom,
// compact(range) first replaces the keys (all below range) by smaller codes and returns their
// new range. stopAsked() is asked before each variable; returns the keys' range, or 0 once it
// said stop.
template <class StopAsked, class Compact>
uint64_t configurationKeys(const CodedData& d, const int32_t* set, int32_t kk, std::vector<uint64_t>& keys,
                           StopAsked&& stopAsked, Compact&& compact) {
  const size_t nRec = static_cast<size_t>(d.nRecords);
  keys.assign(nRec, 0);
  uint64_t range = 1;
  for (int32_t p = 0; p < kk; ++p) {
    if (stopAsked()) return 0;
    const uint64_t a = static_cast<uint64_t>(d.arities[set[p]]);
    if (range > kKeyRoom / a) range = compact(range);
    const int32_t* col = d.columns[set[p]];
    for (size_t i = 0; i < nRec; ++i) keys[i] += range * static_cast<uint64_t>(col[i]);
    range *= a;
  }
  return range;
}

}  // namespace scores
}  // namespace dagk
