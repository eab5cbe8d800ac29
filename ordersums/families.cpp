// Family lists grouped by node, stage reports, and the memory the system can still give.
#include "ordersums/families.h"


#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/threads.h"
#include "ordersums/logspace.h"
#include "ordersums/subsetsums.h"

namespace dagk {

std::vector<std::vector<size_t>> familiesByNode(const FamilyList& f) {
  std::vector<std::vector<size_t>> byNode(static_cast<size_t>(f.nNodes));
  // Ascending k keeps each node's indices in list order, which bestDag's first-listed tie rule and
  // orderPosteriors' fixed order of addition rely on.
  for (size_t k = 0; k < f.count; ++k) byNode[static_cast<size_t>(f.child[k])].push_back(k);
  return byNode;
}

void fillParallel(double* x, size_t count, double value, int threads) {
  parallelFor(
      count, kElementGrain, [&](size_t lo, size_t hi) { std::fill(x + lo, x + hi, value); },
      threads);
}

void nodeSubsetTables(const FamilyList& f, const std::vector<std::vector<size_t>>& byNode,
                      TransformForm form, double* tables, int threads) {
  const int32_t n = f.nNodes;
  // Needs n >= 1, since n = 0 would shift by -1; both kernels return before this call when there
  // are no nodes. Three nodes give columns of 4 rows.
  const size_t half = size_t{1} << (n - 1);
  for (int32_t i = 0; i < n; ++i) {
    double* column = tables + static_cast<size_t>(i) * half;
    // Callers pass storage straight from new[], so rows without a family must be set here; log
    // zero changes neither a sum nor a maximum.
    fillParallel(column, half, kLogZero, threads);
    // Plain assignment: were a parent set listed twice for one child, the later weight would
    // replace the earlier.
    for (size_t k : byNode[static_cast<size_t>(i)]) column[compactRow(f.parents[k], i)] = f.weight[k];
    subsetTransform(column, n - 1, form, TransformDirection::kSubsets, threads);
  }
}

void reportStart(const Progress& progress, const FamilyList& f, const char* plan) {
  if (!progress) return;
  char line[160];
  std::snprintf(line, sizeof line, "%d nodes, %zu families: %s", f.nNodes, f.count, plan);
  progress(line);
}

double reportStage(const Progress& progress, const char* what, const Stopwatch& clock,
                   const Stopwatch& total) {
  // Read once, before the callback runs, so the printed and returned seconds agree and exclude the
  // time spent reporting.
  const double s = clock.seconds();
  if (progress) {
    char line[160];
    std::snprintf(line, sizeof line, "%s: %.2f s (%.1f s in all)", what, s, total.seconds());
    progress(line);
  }
  return s;
}

}  // namespace dagk
