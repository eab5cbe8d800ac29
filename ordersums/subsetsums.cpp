// The subset sums visit masks block by block: a block fixes the high bits of the mask and runs
// over the low bits in increasing order. Every subset of a mask is either earlier in its own
// block or in a block whose high part lacks some of its bits, so threads share the blocks, each
// taken once the blocks it reads are done. Each entry reads only final entries and adds its
// terms in increasing node order, so the result never depends on the visiting order or the
// thread count.
#include "ordersums/subsetsums.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

#include "ordersums/logspace.h"
#include "ordersums/threads.h"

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

// Masks base | L for L = 0 .. count-1 (count a power of two of at least kGroupMasks, base
// without low bits), in increasing group order.
template <bool kForward>
void computeBlock(const Table& t, uint32_t base, uint32_t count) {
  computeChains<kForward, 1>(t, {base});
  for (uint32_t g = 0; g < count; g += kGroupMasks) {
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

// A waiting thread spins for a few microseconds, then sleeps in short naps: an idle core lets
// the system move a paused thread of ours (on a busy machine) onto it, where a spinning thread
// would keep the core and the wait would last a whole time slice.
constexpr int kSpinsBeforeNap = 200;
constexpr auto kNap = std::chrono::microseconds(20);

inline void pauseCore() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Waits until value() is non-zero and returns it.
template <typename F>
inline uint32_t waitNonZero(F value) {
  for (int spins = 0;;) {
    if (const uint32_t v = value()) return v;
    if (spins < kSpinsBeforeNap) {
      ++spins;
      pauseCore();
    } else {
      std::this_thread::sleep_for(kNap);
    }
  }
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
  const int use = nNodes >= kMinThreadedNodes ? threadCount(threads) : 1;
  if (use <= 1) {
    computeBlock<kForward>(t, 0, static_cast<uint32_t>(t.rows));
    return;
  }
  const int32_t highBits = std::min(kMaxHighBits, nNodes - kMinLowBits);
  const int32_t lowBits = nNodes - highBits;
  const uint32_t blocks = 1u << highBits;
  // Block h reads the blocks of its high part without one bit each, so it is ready once those
  // popcount(h) blocks are done. Ready blocks are queued in the order they become ready; each
  // queue slot is written once. A thread takes the next slot and waits only until some block is
  // ready there, so a thread held up elsewhere delays only the blocks that need its own.
  std::vector<std::atomic<uint32_t>> pending(blocks);
  std::vector<std::atomic<uint32_t>> queue(blocks);  // block + 1; 0 while the slot is empty
  for (uint32_t h = 0; h < blocks; ++h) {
    pending[h].store(__builtin_popcount(h), std::memory_order_relaxed);
    queue[h].store(0, std::memory_order_relaxed);
  }
  queue[0].store(1, std::memory_order_relaxed);  // block 0, the only one that needs none
  std::atomic<uint32_t> queued{1}, taken{0};
  auto work = [&] {
    for (;;) {
      const uint32_t slot = taken.fetch_add(1, std::memory_order_relaxed);
      if (slot >= blocks) return;
      const uint32_t h =
          waitNonZero([&] { return queue[slot].load(std::memory_order_acquire); }) - 1;
      computeBlock<kForward>(t, h << lowBits, 1u << lowBits);
      // The last block to finish among a superset's needs queues it; acq_rel carries every one
      // of their writes to the thread that takes it.
      for (uint32_t free = (blocks - 1) & ~h; free != 0; free &= free - 1) {
        const uint32_t up = h | (free & (0u - free));
        if (pending[up].fetch_sub(1, std::memory_order_acq_rel) != 1) continue;
        const uint32_t at = queued.fetch_add(1, std::memory_order_relaxed);
        queue[at].store(up + 1, std::memory_order_release);
      }
    }
  };
  // Plain threads, not an OpenMP team: the team's runtime spins in its barriers, and on a busy
  // machine those spinning threads take the cores that the last blocks need. Any number of
  // workers finishes the queue, so a thread that cannot be started only costs speed.
  std::vector<std::thread> helpers;
  helpers.reserve(use - 1);
  try {
    for (int i = 1; i < use; ++i) helpers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  for (std::thread& h : helpers) h.join();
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
  // Masks alternate in runs of `bit`: a run without the node, then a run with it. Within a run
  // without it, (size - 1 - i) is the complement of i, which holds the node, and taking `bit`
  // away leaves the nodes in neither i nor {nodeI}.
  for (uint32_t start = 0; start < size; start += 2 * bit) {
    for (uint32_t i = start; i < start + bit; ++i) out[i] = left[i] + right[(size - 1 - i) - bit];
    std::fill(out + start + bit, out + start + 2 * bit, kLogZero);
  }
}

}  // namespace dagk
