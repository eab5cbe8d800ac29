// The per-node combination of the forward and backward subset sums, and the node count of a
// table's rows.
#include <cmath>
#include <cstddef>

#include "host/threads.h"
#include "ordersums/logspace.h"
#include "ordersums/subsetsums.h"

namespace dagk {

int32_t nodesOfRows(int32_t rows) {
  int32_t n = static_cast<int32_t>(std::log(static_cast<double>(rows)) / std::log(2.0));
  // The quotient is exact for powers of two and far from whole otherwise; these guards only keep
  // 2^n <= rows < 2^(n+1) should a library's log ever round the other way.
  while (n > 0 && (int64_t{1} << n) > rows) --n;
  while ((int64_t{1} << (n + 1)) <= rows) ++n;
  return n;
}

void combineOrderSums(int32_t nodeI, const double* left, const double* right, int32_t nNodes,
                      double* out) {
  const uint32_t size = 1u << nNodes;
  const uint32_t bit = 1u << nodeI;
  // Every entry is one addition of its own, so threads share the masks. Masks holding the node
  // are log zero; for the others (size - 1 - i) is the complement of i, which holds the node, and
  // taking `bit` away leaves the nodes in neither i nor {nodeI}.
  parallelFor(size, kElementGrain, [=](size_t lo, size_t hi) {
    for (uint32_t i = static_cast<uint32_t>(lo); i < hi; ++i)
      out[i] = (i & bit) != 0 ? kLogZero : left[i] + right[(size - 1 - i) - bit];
  });
}

}  // namespace dagk
