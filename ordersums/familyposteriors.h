// Exact posteriors of parent sets and edges, summed over all node orders under an
// order-modular prior: the node terms are subset sums of the family weights, the order sums
// join them, and per node the superset sums of the joined forward and backward sums weigh each
// parent set.
#pragma once

#include <cstdint>

#include "ordersums/families.h"

namespace dagk {

// Up to this many nodes: node i's table has 2^(n-1) rows, indexed by 32-bit masks.
constexpr int32_t kMaxExactNodes = 30;

// Seconds per stage.
struct PosteriorTimes {
  double transforms = 0;  // the node terms: subset sums of each node's family weights
  double forward = 0;
  double backward = 0;
  double nodes = 0;  // the per-node step for all nodes
};

// The bytes orderPosteriors allocates for n nodes (n <= kMaxExactNodes): the node terms,
// n x 2^(n-1) doubles, and the forward and backward sums, 2^n doubles each. The family list's
// own grouping (one index per family) comes on top.
uint64_t orderPosteriorsBytes(int32_t nNodes);

// post: n x n, column-major, post[j + n*i] = P(j -> i); famPost: f.count entries, the
// posterior of each listed family (0 for a weight of -Inf). Returns log Z, the log of the sum
// over all orders of the product of every node's summed weights; when that is not finite
// (no DAG has a nonzero weight, or NaN) post and famPost are left as they are.
// Each entry adds its terms in a fixed order, so the results are identical for any thread count
// (threads: 0 for the default count).
// Throws std::bad_alloc and dagk::Interrupted.
double orderPosteriors(const FamilyList& f, double* post, double* famPost, PosteriorTimes* times,
                       const Progress& progress, int threads = 0);

}  // namespace dagk
