// The best-DAG kernel. Node i's table is compact (2^(n-1) rows, compactRow): a node's candidate
// parents never hold the node itself.
#include "ordersums/dagsearch.h"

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

// The sink programme runs block by block through the shared subset-block scheduler: a block
// fixes the high bits of the mask and runs over the low bits in increasing order, after the
// blocks it reads. Blocks of 2^12 masks or more keep the scheduling cost small.
constexpr int32_t kMaxBlockHighBits = 12;
constexpr int32_t kMinBlockLowBits = 12;

struct SinkTables {
  const double* best;  // node i's best score within candidate set U at i * half + compactRow(U, i)
  double* total;       // total[S]: the best score of a DAG over the nodes of S
  size_t half;
};

// The best sink of S (non-empty) and its total, lowest node first among equal totals.
inline double bestSinkOf(const SinkTables& t, uint32_t set, int32_t* sink) {
  double best = kLogZero;
  int32_t at = -1;
  for (uint32_t rest = set; rest != 0; rest &= rest - 1) {
    const int32_t i = __builtin_ctz(rest);
    const uint32_t others = set & ~(1u << i);
    const double v =
        t.total[others] + t.best[static_cast<size_t>(i) * t.half + compactRow(others, i)];
    if (at < 0 || v > best) {
      best = v;
      at = i;
    }
  }
  *sink = at;
  return best;
}

void sinkTotals(const SinkTables& t, int32_t n, int threads) {
  const int32_t highBits = std::max(0, std::min(kMaxBlockHighBits, n - kMinBlockLowBits));
  const int32_t lowBits = n - highBits;
  const uint32_t blockSize = 1u << lowBits;
  t.total[0] = 0.0;  // the empty DAG
  runSubsetBlocks(highBits, threads, [&](uint32_t h) {
    const uint32_t base = h << lowBits;
    for (uint32_t l = base == 0 ? 1 : 0; l < blockSize; ++l) {
      if ((l & 4095) == 4095 && interruptRequested()) return;
      int32_t sink;
      t.total[base | l] = bestSinkOf(t, base | l, &sink);
    }
  });
}

}  // namespace

uint64_t bestDagBytes(int32_t nNodes) {
  const uint64_t rows = uint64_t{1} << nNodes;
  return sizeof(double) * (static_cast<uint64_t>(nNodes) * (rows / 2) + rows);
}

double bestDag(const FamilyList& f, int32_t* chosen, BestDagTimes* times, const Progress& progress,
               int threads) {
  const int32_t n = f.nNodes;
  BestDagTimes local;
  BestDagTimes& t = times != nullptr ? *times : local;
  if (n == 0) return 0.0;
  const size_t rows = size_t{1} << n;
  const size_t half = rows / 2;
  const uint32_t full = static_cast<uint32_t>(rows - 1);
  const std::vector<std::vector<size_t>> byNode = familiesByNode(f);

  Stopwatch clock;
  reportStart(progress, f, "best parent sets, then best sinks");
  std::unique_ptr<double[]> best(new double[static_cast<size_t>(n) * half]);
  nodeSubsetTables(f, byNode, TransformForm::kMax, best.get(), threads);
  t.transforms = reportStage(progress, "best parent sets (subset maxima)", clock, clock);

  Stopwatch sinkClock;
  std::unique_ptr<double[]> total(new double[rows]);
  const SinkTables tables{best.get(), total.get(), half};
  sinkTotals(tables, n, threads);
  const double score = total[full];
  if (score == kLogZero || std::isnan(score)) {
    t.sinks = reportStage(progress, "best sinks", sinkClock, clock);
    return kLogZero;
  }
  // Read the DAG back from the full set down: the same sink as the programme chose, and the
  // first listed family that reaches the best score within the nodes before it.
  for (uint32_t set = full; set != 0;) {
    int32_t i;
    bestSinkOf(tables, set, &i);
    const uint32_t others = set & ~(1u << i);
    const double target = best[static_cast<size_t>(i) * half + compactRow(others, i)];
    chosen[i] = -1;
    for (size_t k : byNode[i])
      if ((f.parents[k] & ~others) == 0 && f.weight[k] == target) {
        chosen[i] = static_cast<int32_t>(k);
        break;
      }
    set = others;
  }
  t.sinks = reportStage(progress, "best sinks", sinkClock, clock);
  return score;
}

}  // namespace dagk
