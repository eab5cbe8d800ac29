// Forward and backward subset sums over node orderings, in log space, and their per-node
// combination. Row r of every 2^n-row table belongs to the subset whose bit mask is r.
#pragma once

#include <cstdint>

namespace dagk {

// Masks are 32-bit and row counts signed 32-bit, so at most this many nodes.
constexpr int32_t kMaxOrderNodes = 30;

// alpha: 2^nNodes rows by nNodes columns, column-major; column i holds node i's term for each
// predecessor set. Only entries whose row lacks the column's own node are read.
// left[S]: log of the sum over orderings of S placed first of the product of e^term.
// Writes all 2^nNodes entries, left[0] = 0. threads: 0 for the default count.
void forwardOrderSums(const double* alpha, int32_t nNodes, double* left, int threads = 0);

// right[S]: the same sum with S placed after every other node, each node of S taking its term at
// the nodes outside S together with those of S before it.
void backwardOrderSums(const double* alpha, int32_t nNodes, double* right, int threads = 0);

// The node count of a `left` with `rows` rows (rows >= 1): the integer part of
// log(rows) / log(2), the largest n with 2^n <= rows.
int32_t nodesOfRows(int32_t rows);

// out[U] for U < 2^nNodes: -Inf when U holds node nodeI, otherwise left[U] + right[W] with W the
// nodes in neither U nor {nodeI}. Requires 0 <= nodeI < nNodes; reads 2^nNodes entries of each.
void combineOrderSums(int32_t nodeI, const double* left, const double* right, int32_t nNodes,
                      double* out);

}  // namespace dagk
