// Forward and backward subset sums over node orderings, in log space, and their per-node
// combination. Row r of every 2^n-row table belongs to the subset whose bit mask is r.
#pragma once

#include <cstdint>

namespace dagk {

// Masks are 32-bit and row counts signed 32-bit, so at most this many nodes.
constexpr int32_t kMaxOrderNodes = 30;

// How the node terms are stored, column i for node i, column-major.
enum class AlphaLayout {
  // 2^nNodes rows, row P for predecessor set P; rows that hold the column's node are never read.
  kFull,
  // 2^(nNodes-1) rows: node i's column leaves out the sets that hold i, so predecessor set P sits
  // at row compactRow(P, i), P with bit i squeezed out. Half the memory of kFull.
  kCompact,
};

// The row of predecessor set `set` (which lacks node i) in node i's compact column: the bits
// above i move down by one.
inline uint32_t compactRow(uint32_t set, int32_t i) {
  const uint32_t low = (1u << i) - 1;
  return (set & low) | ((set >> 1) & ~low);
}

// The inverse: the predecessor set at compact row `row` of node i's column.
inline uint32_t expandRow(uint32_t row, int32_t i) {
  const uint32_t low = (1u << i) - 1;
  return (row & low) | ((row & ~low) << 1);
}

// alpha: node terms in `layout`, nNodes columns; column i holds node i's term for each
// predecessor set. Only entries whose row lacks the column's own node are read.
// left[S]: log of the sum over orderings of S placed first of the product of e^term.
// Writes all 2^nNodes entries, left[0] = 0. threads: 0 for the default count.
void forwardOrderSums(const double* alpha, int32_t nNodes, double* left, int threads = 0,
                      AlphaLayout layout = AlphaLayout::kFull);

// right[S]: the same sum with S placed after every other node, each node of S taking its term at
// the nodes outside S together with those of S before it.
void backwardOrderSums(const double* alpha, int32_t nNodes, double* right, int threads = 0,
                       AlphaLayout layout = AlphaLayout::kFull);

// The node count of a `left` with `rows` rows (rows >= 1): the integer part of
// log(rows) / log(2), the largest n with 2^n <= rows.
int32_t nodesOfRows(int32_t rows);

// out[U] for U < 2^nNodes: -Inf when U holds node nodeI, otherwise left[U] + right[W] with W the
// nodes in neither U nor {nodeI}. Requires 0 <= nodeI < nNodes; reads 2^nNodes entries of each.
void combineOrderSums(int32_t nodeI, const double* left, const double* right, int32_t nNodes,
                      double* out);

}  // namespace dagk
