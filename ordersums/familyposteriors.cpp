// The exact posterior kernel. Every table of node i is compact: 2^(n-1) rows for the sets that
// lack i (compactRow), since neither its parent sets nor its predecessor sets ever hold i.
#include "ordersums/familyposteriors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "host/interrupt.h"
#include "host/threads.h"
#include "ordersums/logspace.h"
#include "ordersums/subsetsums.h"
#include "ordersums/zetatransforms.h"

namespace dagk {

namespace {

// Rows per piece when the per-node join runs over threads: one addition each, so big pieces.
constexpr size_t kJoinGrain = size_t{1} << 17;

}  // namespace

uint64_t orderPosteriorsBytes(int32_t nNodes) {
  const uint64_t rows = uint64_t{1} << nNodes;
  return sizeof(double) * (static_cast<uint64_t>(nNodes) * (rows / 2) + 2 * rows);
}

double orderPosteriors(const FamilyList& f, double* post, double* famPost, PosteriorTimes* times,
                       const Progress& progress, int threads) {
  const int32_t n = f.nNodes;
  PosteriorTimes local;
  PosteriorTimes& t = times != nullptr ? *times : local;
  if (n == 0) return 0.0;  // the empty order, with no node, counts once
  const size_t rows = size_t{1} << n;
  const size_t half = rows / 2;
  const uint32_t full = static_cast<uint32_t>(rows - 1);
  const std::vector<std::vector<size_t>> byNode = familiesByNode(f);

  // alpha_i(U) = log of the sum of the weights of node i's parent sets within U.
  Stopwatch clock;
  reportStart(progress, f, "node terms, then the order sums");
  // Left unfilled by new[]: nodeSubsetTables fills every column.
  std::unique_ptr<double[]> alpha(new double[static_cast<size_t>(n) * half]);
  nodeSubsetTables(f, byNode, TransformForm::kSum, alpha.get(), threads);
  t.transforms = reportStage(progress, "node terms (subset sums)", clock, clock);

  Stopwatch forwardClock;
  std::unique_ptr<double[]> left(new double[rows]), right(new double[rows]);
  forwardOrderSums(alpha.get(), n, left.get(), threads, AlphaLayout::kCompact);
  t.forward = reportStage(progress, "forward sums", forwardClock, clock);
  interruptPoint();
  Stopwatch backwardClock;
  backwardOrderSums(alpha.get(), n, right.get(), threads, AlphaLayout::kCompact);
  t.backward = reportStage(progress, "backward sums", backwardClock, clock);
  interruptPoint();

  const double logZ = left[full];
  if (!std::isfinite(logZ)) return logZ;

  // Node i's terms are no longer needed once the order sums are done: its column takes the
  // joined sums c_i(U) = left[U] + right[the nodes in neither U nor {i}], the log of the sum over
  // the orders in which exactly U precedes i of every other node's term. Their superset sums give,
  // for each parent set G, the orders in which G may be i's parents.
  Stopwatch nodesClock;
  for (size_t e = 0; e < static_cast<size_t>(n) * n; ++e) post[e] = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    Stopwatch nodeClock;
    double* c = alpha.get() + static_cast<size_t>(i) * half;
    const uint32_t bit = 1u << i;
    parallelFor(
        half, kJoinGrain,
        [&](size_t lo, size_t hi) {
          for (size_t u = lo; u < hi; ++u) {
            const uint32_t set = expandRow(static_cast<uint32_t>(u), i);
            c[u] = left[set] + right[full ^ set ^ bit];
          }
        },
        threads);
    // Only the sets that node i's families name are read: those of at most `most` parents.
    int32_t most = 0;
    for (size_t k : byNode[i]) most = std::max(most, __builtin_popcount(f.parents[k]));
    supersetLogSumsUpTo(c, n - 1, most, threads);
    // Families in list order, and each edge sums its families in that order.
    double* column = post + static_cast<size_t>(i) * n;
    // Rounding in the log-space sums can carry a certain family or edge a few ulps past 1; a
    // probability is never shown above it.
    for (size_t k : byNode[i]) {
      const double p = std::min(1.0, std::exp(f.weight[k] + c[compactRow(f.parents[k], i)] - logZ));
      famPost[k] = p;
      for (uint32_t rest = f.parents[k]; rest != 0; rest &= rest - 1)
        column[__builtin_ctz(rest)] += p;
    }
    for (int32_t j = 0; j < n; ++j) column[j] = std::min(column[j], 1.0);
    if (progress) {
      char what[64];
      std::snprintf(what, sizeof what, "node %d of %d", i + 1, n);
      reportStage(progress, what, nodeClock, clock);
    }
  }
  t.nodes = nodesClock.seconds();
  return logZ;
}

}  // namespace dagk
