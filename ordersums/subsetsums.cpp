// The subset sums visit masks block by block: a block fixes the high bits of the mask and runs
// over the low bits in increasing order. Every subset of a mask is either earlier in its own
// block or in a block with fewer high bits set, so blocks with equally many high bits set form a
// layer that threads share, each layer after the one before it. Each entry reads only final
// entries and adds its terms in increasing node order, so the result never depends on the
// visiting order or the thread count.
#include "ordersums/subsetsums.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "ordersums/logspace.h"
#include "ordersums/threads.h"

namespace dagk {

namespace {

// Below this many nodes the whole table takes less than a millisecond: one thread.
constexpr int32_t kMinThreadedNodes = 14;
// High bits that split the masks into blocks when threads share the work: 2^12 blocks in 13
// layers balance 15 threads to within a few per cent...
constexpr int32_t kMaxHighBits = 12;
// ...while every block keeps at least 2^6 entries, so a block outweighs its scheduling.
constexpr int32_t kMinLowBits = 6;

struct Table {
  const double* alpha;
  double* sums;
  size_t rows;    // 2^n, also the column stride of alpha
  uint32_t full;  // the mask of all n nodes
};

// Node i's term in the sum of `mask` (which holds i), plus the sum of the mask without i.
// Forward takes the term at the mask without i; backward at the nodes outside the whole mask.
template <bool kForward>
inline double termOf(const Table& t, uint32_t mask, int i) {
  const uint32_t rest = mask & ~(1u << i);
  const size_t row = kForward ? rest : (t.full ^ mask);
  return t.alpha[static_cast<size_t>(i) * t.rows + row] + t.sums[rest];
}

inline int lowestNode(uint32_t bits) { return __builtin_ctz(bits); }

template <bool kForward>
void computeOne(const Table& t, uint32_t mask) {
  if (mask == 0) {
    t.sums[0] = 0.0;  // the empty ordering counts once: log 1
    return;
  }
  double acc = kLogZero;
  for (uint32_t m = mask; m != 0; m &= m - 1) acc = logSpaceAdd(acc, termOf<kForward>(t, mask, lowestNode(m)));
  t.sums[mask] = acc;
}

// Two masks of which neither holds the other, summed side by side: their chains of exp and log
// are independent, so the processor overlaps them. Each chain is the same as in computeOne.
template <bool kForward>
void computeTwo(const Table& t, uint32_t x, uint32_t y) {
  double ax = kLogZero, ay = kLogZero;
  uint32_t mx = x, my = y;
  for (; mx != 0 && my != 0; mx &= mx - 1, my &= my - 1) {
    ax = logSpaceAdd(ax, termOf<kForward>(t, x, lowestNode(mx)));
    ay = logSpaceAdd(ay, termOf<kForward>(t, y, lowestNode(my)));
  }
  for (; mx != 0; mx &= mx - 1) ax = logSpaceAdd(ax, termOf<kForward>(t, x, lowestNode(mx)));
  for (; my != 0; my &= my - 1) ay = logSpaceAdd(ay, termOf<kForward>(t, y, lowestNode(my)));
  t.sums[x] = ax;
  t.sums[y] = ay;
}

// Masks base | L for L = 0 .. count-1 (count a power of two, base without low bits). L odd and
// L + 1 form a pair: L holds bit 0 and L + 1 does not, and L + 1 > L, so neither holds the other,
// and every subset of L + 1 other than itself is at most L - 1, finished before the pair.
template <bool kForward>
void computeBlock(const Table& t, uint32_t base, uint32_t count) {
  computeOne<kForward>(t, base);
  uint32_t low = 1;
  for (; low + 1 < count; low += 2) computeTwo<kForward>(t, base | low, base | (low + 1));
  if (low < count) computeOne<kForward>(t, base | low);
}

template <bool kForward>
void orderSums(const double* alpha, int32_t nNodes, double* sums, int threads) {
  const Table t{alpha, sums, size_t{1} << nNodes, static_cast<uint32_t>((uint64_t{1} << nNodes) - 1)};
  const int use = nNodes >= kMinThreadedNodes ? threadCount(threads) : 1;
  if (use <= 1) {
    computeBlock<kForward>(t, 0, static_cast<uint32_t>(t.rows));
    return;
  }
  const int32_t highBits = std::min(kMaxHighBits, nNodes - kMinLowBits);
  const int32_t lowBits = nNodes - highBits;
  const uint32_t blocks = 1u << highBits;
  // High parts ordered by how many bits they set: layer k is order[start[k] .. start[k+1]).
  std::vector<uint32_t> start(highBits + 2, 0);
  for (uint32_t h = 0; h < blocks; ++h) ++start[__builtin_popcount(h) + 1];
  for (int32_t k = 0; k <= highBits; ++k) start[k + 1] += start[k];
  std::vector<uint32_t> order(blocks);
  std::vector<uint32_t> next(start.begin(), start.end() - 1);
  for (uint32_t h = 0; h < blocks; ++h) order[next[__builtin_popcount(h)]++] = h;

#pragma omp parallel num_threads(use)
  for (int32_t k = 0; k <= highBits; ++k) {
    // The implied barrier at the end of each layer makes its entries final for the next.
#pragma omp for schedule(dynamic, 1)
    for (int64_t j = start[k]; j < static_cast<int64_t>(start[k + 1]); ++j)
      computeBlock<kForward>(t, order[j] << lowBits, 1u << lowBits);
  }
}

}  // namespace

void forwardOrderSums(const double* alpha, int32_t nNodes, double* left, int threads) {
  orderSums<true>(alpha, nNodes, left, threads);
}

void backwardOrderSums(const double* alpha, int32_t nNodes, double* right, int threads) {
  orderSums<false>(alpha, nNodes, right, threads);
}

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
  // (size - 1 - i) is the complement of i; it holds the node, and taking `bit` away leaves the
  // nodes in neither i nor {nodeI}.
  for (uint32_t i = 0; i < size; ++i)
    out[i] = (i & bit) ? kLogZero : left[i] + right[(size - 1 - i) - bit];
}

}  // namespace dagk
