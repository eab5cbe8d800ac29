// The subset sums visit masks block by block: a block fixes the high bits of the mask and runs
// over the low bits in increasing order. Every subset of a mask is either earlier in its own
// block or in a block whose high part lacks some of its bits, so threads share the blocks, each
// taken once the blocks it reads are done. Each entry reads only final entries and adds its
// terms in increasing node order, so the result never depends on the visiting order or the
// thread count.
#include "ordersums/subsetsums.h"

#include <algorithm>
#include <cstddef>

#include "host/interrupt.h"
#include "host/threads.h"
#include "ordersums/logspace.h"

namespace dagk {

namespace {

// Below this many nodes the whole table takes about a millisecond or less: one thread.
constexpr int32_t kMinThreadedNodes = 14;
// High bits that split the masks into blocks when threads share the work: 2^10 blocks keep 15
// threads busy to within a few per cent...
constexpr int32_t kMaxHighBits = 10;
// ...while every block keeps at least 2^8 entries, so that each of its read streams (one per
// node) runs over whole cache lines for a while.
constexpr int32_t kMinLowBits = 8;

struct Table {
  const double* alpha;
  double* sums;
  size_t rows;    // 2^n
  uint32_t full;  // the mask of all n nodes
  size_t stride;  // the column stride of alpha: 2^n, or 2^(n-1) when compact
  bool compact;
};

// Node i's term in the sum of `mask` (which holds i), plus the sum of the mask without i.
// Forward takes the term at the mask without i; backward at the nodes outside the whole mask.
template <bool kForward>
inline double termOf(const Table& t, uint32_t mask, int i) {
  const uint32_t rest = mask & ~(1u << i);
  const uint32_t set = kForward ? rest : (t.full ^ mask);
  const size_t row = t.compact ? compactRow(set, i) : set;
  return t.alpha[static_cast<size_t>(i) * t.stride + row] + t.sums[rest];
}

inline int lowestNode(uint32_t bits) { return __builtin_ctz(bits); }

// The sums of K masks of which none holds another, side by side: their chains of exp and log are
// independent, so the processor overlaps them. Each chain adds its own terms in increasing node
// order from negative infinity, exactly as a lone mask would.
template <bool kForward, int K>
void computeChains(const Table& t, const uint32_t (&masks)[K]) {
  double acc[K];
  uint32_t todo[K];
#pragma GCC unroll 4
  for (int k = 0; k < K; ++k) {
    acc[k] = kLogZero;
    todo[k] = masks[k];
  }
  for (;;) {
    bool all = true;
#pragma GCC unroll 4
    for (int k = 0; k < K; ++k) all = all && todo[k] != 0;
    if (!all) break;
#pragma GCC unroll 4
    for (int k = 0; k < K; ++k) {
      acc[k] = logSpaceAdd(acc[k], termOf<kForward>(t, masks[k], lowestNode(todo[k])));
      todo[k] &= todo[k] - 1;
    }
  }
  for (int k = 0; k < K; ++k) {
    for (; todo[k] != 0; todo[k] &= todo[k] - 1)
      acc[k] = logSpaceAdd(acc[k], termOf<kForward>(t, masks[k], lowestNode(todo[k])));
    // The empty ordering counts once: log 1.
    t.sums[masks[k]] = masks[k] == 0 ? 0.0 : acc[k];
  }
}

// Masks go in aligned groups of 16 (4 low bits). Within a group, masks with equally many of
// those bits set cannot hold one another, so each such layer is summed side by side, and the
// group's last mask goes with the next group's first, which it cannot hold either. Every subset
// of a mask lies in an earlier layer, an earlier group or an earlier block.
constexpr uint32_t kGroupBits = 4;
constexpr uint32_t kGroupMasks = 1u << kGroupBits;

// A block of 2^20 masks takes a good part of a second, so it asks every this many groups (about
// half a millisecond of work) whether the call was interrupted.
constexpr uint32_t kGroupsPerPoll = 256;

// Masks base | L for L = 0 .. count-1 (count a power of two of at least kGroupMasks, base
// without low bits), in increasing group order. Returns early, the block unfinished, once the
// call is interrupted: its result is then never used.
template <bool kForward>
void computeBlock(const Table& t, uint32_t base, uint32_t count) {
  computeChains<kForward, 1>(t, {base});
  for (uint32_t g = 0; g < count; g += kGroupMasks) {
    if ((g / kGroupMasks) % kGroupsPerPoll == kGroupsPerPoll - 1 && interruptRequested()) return;
    const uint32_t m = base | g;
    computeChains<kForward, 4>(t, {m | 1, m | 2, m | 4, m | 8});
    computeChains<kForward, 3>(t, {m | 3, m | 5, m | 6});
    computeChains<kForward, 3>(t, {m | 9, m | 10, m | 12});
    computeChains<kForward, 4>(t, {m | 7, m | 11, m | 13, m | 14});
    if (g + kGroupMasks < count)
      computeChains<kForward, 2>(t, {m | 15, m + kGroupMasks});
    else
      computeChains<kForward, 1>(t, {m | 15});
  }
}

// Tables too small for whole groups go in plain increasing order.
template <bool kForward>
void computeSmall(const Table& t) {
  for (uint32_t mask = 0; mask < t.rows; ++mask) computeChains<kForward, 1>(t, {mask});
}

template <bool kForward>
void orderSums(const double* alpha, int32_t nNodes, double* sums, int threads, AlphaLayout layout) {
  const uint32_t full = static_cast<uint32_t>((uint64_t{1} << nNodes) - 1);
  const bool compact = layout == AlphaLayout::kCompact;
  const size_t rows = size_t{1} << nNodes;
  const Table t{alpha, sums, rows, full, compact && nNodes > 0 ? rows / 2 : rows, compact};
  if (nNodes < static_cast<int32_t>(kGroupBits)) {
    computeSmall<kForward>(t);
    return;
  }
  // One block when the table is small; otherwise 2^highBits blocks shared by the threads (on one
  // thread they still give the call its interruption points).
  const bool threaded = nNodes >= kMinThreadedNodes;
  const int32_t highBits = threaded ? std::min(kMaxHighBits, nNodes - kMinLowBits) : 0;
  const int32_t lowBits = nNodes - highBits;
  runSubsetBlocks(highBits, threaded ? threads : 1, [&](uint32_t h) {
    computeBlock<kForward>(t, h << lowBits, 1u << lowBits);
  });
}

}  // namespace

void forwardOrderSums(const double* alpha, int32_t nNodes, double* left, int threads,
                      AlphaLayout layout) {
  orderSums<true>(alpha, nNodes, left, threads, layout);
}

void backwardOrderSums(const double* alpha, int32_t nNodes, double* right, int threads,
                       AlphaLayout layout) {
  orderSums<false>(alpha, nNodes, right, threads, layout);
}

}  // namespace dagk
