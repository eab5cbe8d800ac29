// The bounds pass and the counting pass of the integer histogram.
#include "arrays/tally.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "host/int32.h"
#include "host/threads.h"

namespace dagk {
namespace {

// Per-thread count arrays pay off only when the data is much longer than the bins.
constexpr size_t kDataPerBin = 64;

}  // namespace

TallyRange tallyRange(const double* x, size_t n) {
  const double none = -std::numeric_limits<double>::infinity();
  const int workers = parallelWorkers(n, kElementGrain);
  std::vector<double> largest(workers, none);
  std::vector<char> atLeastOne(workers, 1);
  // A maximum and an "all" do not depend on which worker saw which piece.
  parallelForWorker(n, kElementGrain, workers, [&](int w, size_t lo, size_t hi) {
    double big = none;
    bool ok = true;
    for (size_t k = lo; k < hi; ++k) {
      const double v = x[k];
      ok &= v >= 1.0;  // false for NaN too
      big = v > big ? v : big;
    }
    largest[w] = std::max(largest[w], big);
    atLeastOne[w] = atLeastOne[w] && ok;
  });
  TallyRange r{none, true};
  for (int t = 0; t < workers; ++t) {
    r.largest = std::max(r.largest, largest[t]);
    r.allAtLeastOne = r.allAtLeastOne && atLeastOne[t];
  }
  return r;
}

int32_t tallyBinsFromData(const TallyRange& range) {
  if (!(range.largest >= 0.0)) return 0;
  return truncFitsInt32(range.largest) ? static_cast<int32_t>(range.largest) : INT32_MAX;
}

bool tallyInBounds(const TallyRange& range, int32_t bins) {
  // For v >= 1, trunc(v) <= bins exactly when v < bins + 1 (both sides exact in double).
  return range.allAtLeastOne && range.largest < static_cast<double>(bins) + 1.0;
}

void tallyValues(const double* x, size_t n, int32_t bins, double* h) {
  const size_t nBins = static_cast<size_t>(bins);
  const int workers = parallelWorkers(n, kElementGrain);
  if (workers == 1 || n < kDataPerBin * nBins * static_cast<size_t>(workers)) {
    // One worker counts straight into h, still in pieces that can be interrupted.
    parallelFor(
        n, kElementGrain,
        [=](size_t lo, size_t hi) {
          for (size_t k = lo; k < hi; ++k) h[static_cast<int32_t>(x[k]) - 1] += 1.0;
        },
        1);
    return;
  }
  // Counts are integers, so per-worker counts summed in any grouping give the same table.
  std::vector<std::vector<uint64_t>> counts(workers);
  parallelForWorker(n, kElementGrain, workers, [&](int w, size_t lo, size_t hi) {
    std::vector<uint64_t>& c = counts[static_cast<size_t>(w)];
    if (c.empty()) c.assign(nBins, 0);
    for (size_t k = lo; k < hi; ++k) ++c[static_cast<size_t>(static_cast<int32_t>(x[k]) - 1)];
  });
  for (const std::vector<uint64_t>& c : counts) {
    if (c.empty()) continue;
    for (size_t v = 0; v < nBins; ++v) h[v] += static_cast<double>(c[v]);
  }
}

}  // namespace dagk
