// The cycle tests as searches with visited marks over the ancestors of a node set: each node is
// expanded once, so a call costs O(n^2) and ends on cyclic input too, and the explicit stack keeps
// the native stack flat however long the paths. On acyclic input the answers equal those of an
// exhaustive depth-first search over all paths.
#include "graph/cycles.h"

#include <algorithm>
#include <vector>

namespace dagk {

namespace {

constexpr double kEdge = 1.0;  // only entries equal to 1 are edges the searches follow

// Columns are tested a block at a time without branches, so the mostly empty stretches of a
// sparse column go by quickly; only a block holding an edge is walked entry by entry.
constexpr int32_t kBlock = 8;

bool anyEdge(const double* x, int32_t count) {
  bool any = false;
  for (int32_t i = 0; i < count; ++i) any |= (x[i] == kEdge);
  return any;
}

// True when goal -> u is an edge: looking one step ahead ends a successful search a level sooner.
bool edgeFrom(const double* dag, int32_t n, int32_t goal, int32_t u) {
  return dag[goal + static_cast<int64_t>(u) * n] == kEdge;
}

// Searches backwards from the nodes already on `stack` (marked, and none of them with an edge
// from goal) through their ancestors; true as soon as `goal` turns out to be an ancestor.
// Backwards, because the predecessors of a node are one contiguous column of the matrix.
bool reachesBack(const double* dag, int32_t n, int32_t goal, std::vector<int32_t>& stack,
                 std::vector<uint8_t>& marked) {
  while (!stack.empty()) {
    const int32_t v = stack.back();
    stack.pop_back();
    const double* col = dag + static_cast<int64_t>(v) * n;
    for (int32_t u0 = 0; u0 < n; u0 += kBlock) {
      const int32_t end = std::min(n, u0 + kBlock);
      if (!anyEdge(col + u0, end - u0)) continue;
      for (int32_t u = u0; u < end; ++u) {
        if (col[u] != kEdge) continue;
        if (u == goal) return true;
        if (!marked[u]) {
          if (edgeFrom(dag, n, goal, u)) return true;
          marked[u] = 1;
          stack.push_back(u);
        }
      }
    }
  }
  return false;
}

}  // namespace

int32_t loopIfAdded(const double* dag, int32_t n, int32_t source, int32_t sink) {
  if (source == sink) return 1;
  if (dag[sink + static_cast<int64_t>(source) * n] != 0.0) return 1;
  // Is there a path sink -> ... -> source? Equivalently: is sink an ancestor of source?
  std::vector<uint8_t> marked(n, 0);
  std::vector<int32_t> stack;
  stack.reserve(n);
  marked[source] = 1;
  stack.push_back(source);
  return reachesBack(dag, n, sink, stack, marked) ? 1 : 0;
}

int32_t loopIfFlipped(const double* dag, int32_t n, int32_t source, int32_t sink) {
  // The predecessors of sink other than source are where a longer path would enter the sink; the
  // edge straight from source counts for nothing, yet source may still reach one of them. A
  // mark only stops a node from being expanded twice, never from being tested as the goal.
  std::vector<uint8_t> marked(n, 0);
  std::vector<int32_t> stack;
  stack.reserve(n);
  const double* sinkCol = dag + static_cast<int64_t>(sink) * n;
  for (int32_t v = 0; v < n; ++v) {
    if (v != source && sinkCol[v] == kEdge) {
      if (edgeFrom(dag, n, source, v)) return 1;
      marked[v] = 1;
      stack.push_back(v);
    }
  }
  return reachesBack(dag, n, source, stack, marked) ? 1 : 0;
}

}  // namespace dagk
