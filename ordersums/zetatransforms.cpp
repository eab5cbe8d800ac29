// The transforms run in two phases, each entry taking the items in increasing order: the low
// items block by block, then the high items strip by strip (see transform). Within one item the
// pairs are disjoint, so any split of them over threads gives the same table.
#include "ordersums/zetatransforms.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

#include "host/interrupt.h"
#include "host/threads.h"
#include "ordersums/logspace.h"

namespace dagk {

namespace {

// 2^15 doubles (256 KB) per block: the low items run within the second-level cache.
constexpr int32_t kBlockBits = 15;
// Consecutive low parts taken together over the high items: runs of a whole page, which the
// processor fetches ahead, where the entries of one low part lie 2^kBlockBits apart.
constexpr size_t kStripWidth = 512;
// A worker asks whether to stop every this many pairs.
constexpr size_t kPollPairs = size_t{1} << 10;

struct SumStep {
  static void apply(double* x, size_t to, size_t from) { x[to] = logSpaceAdd(x[to], x[from]); }
};

struct MaxStep {
  static void apply(double* x, size_t to, size_t from) {
    if (x[from] > x[to]) x[to] = x[from];
  }
};

// Ties go to the smaller mask: (value, -mask) is a total order, so the result is the best set
// over all sets reached, whatever the order in which they were met.
struct ArgMaxStep {
  uint32_t* arg;
  void apply(double* x, size_t to, size_t from) const {
    if (x[from] > x[to] || (x[from] == x[to] && arg[from] < arg[to])) {
      x[to] = x[from];
      arg[to] = arg[from];
    }
  }
};

// One item b within a table of 2^bits entries spaced `stride` apart from x[base], for the
// columns base + c, c < width, of each entry: the pair of sets without and with b are entries
// (p with a zero put in at bit b) and that | bit. Indices are passed to the step whole, never
// from a moved pointer, since a step may keep a second table indexed alike (the argmax's masks).
// Returns false when it stopped on an interrupt.
template <class Step>
bool runItem(const Step& step, double* x, size_t base, size_t stride, size_t width, int32_t bits,
             int32_t b, bool super) {
  const size_t bit = size_t{1} << b;
  const size_t low = bit - 1;
  const size_t pairs = size_t{1} << (bits - 1);
  for (size_t p = 0; p < pairs; ++p) {
    if ((p & (kPollPairs - 1)) == kPollPairs - 1 && interruptRequested()) return false;
    const size_t without = base + ((p & low) | ((p & ~low) << 1)) * stride;
    const size_t with = without + bit * stride;
    for (size_t c = 0; c < width; ++c) {
      if (super)
        step.apply(x, without + c, with + c);
      else
        step.apply(x, with + c, without + c);
    }
  }
  return true;
}

// Entry index = high part (m - blockBits bits) times 2^blockBits plus low part. Phase one takes
// the low items within each block of consecutive entries; phase two the high items within each
// strip of kStripWidth consecutive low parts, whose entries one 2^blockBits apart form a table
// over the high part. Both phases keep their working set in cache, so the whole table is read
// twice, and each runs as one parallel loop.
template <class Step>
void transform(const Step& step, double* x, int32_t m, bool super, int threads) {
  const int32_t blockBits = std::min(m, kBlockBits);
  const int32_t highBits = m - blockBits;
  const size_t blockSize = size_t{1} << blockBits;
  const size_t blocks = size_t{1} << highBits;
  WorkerStop stop;
  // One block's items take 2^(blockBits-1) * blockBits steps: a few milliseconds.
  parallelFor(
      blocks, 1,
      [&](size_t lo, size_t hi) {
        for (size_t k = lo; k < hi && !stop.stopped(); ++k)
          for (int32_t b = 0; b < blockBits; ++b)
            if (!runItem(step, x, k * blockSize, 1, 1, blockBits, b, super)) stop.stop();
      },
      threads, &stop);
  if (highBits == 0) return;
  const size_t width = std::min(blockSize, kStripWidth);
  parallelFor(
      blockSize / width, 1,
      [&](size_t lo, size_t hi) {
        for (size_t k = lo; k < hi && !stop.stopped(); ++k)
          for (int32_t b = 0; b < highBits; ++b)
            if (!runItem(step, x, k * width, blockSize, width, highBits, b, super)) stop.stop();
      },
      threads, &stop);
}

// Superset steps in one parallel loop per item, over the targets (high part, low pattern), a
// piece being half a millisecond of exp and log or so: well above the cost of starting a thread.
constexpr size_t kTargetGrain = size_t{1} << 15;
// Above this many items the steps left out are too few to pay, and the list of low patterns
// (the sets of at most that many items, up to 2^m) would grow toward the table's own size. At 8
// the list holds at most C(29, <= 8), 6.9 million patterns (28 MB).
constexpr int32_t kMostTruncated = 8;

}  // namespace

void supersetLogSumsUpTo(double* x, int32_t m, int32_t most, int threads) {
  if (most >= m || most > kMostTruncated) {
    subsetTransform(x, m, TransformForm::kSum, TransformDirection::kSupersets, threads);
    return;
  }
  // The final entry of a set G depends, after the steps of items 0 .. b, on the entries of the
  // sets G + S with S among the items above b. So at item b only the targets whose items below b
  // number at most `most` are needed: U = (high part above b) | (low pattern L), L from `lows`.
  std::vector<uint32_t> lows{0};
  for (int32_t b = 0; b < m; ++b) {
    const size_t nLow = lows.size();
    const size_t nHigh = size_t{1} << (m - b - 1);
    const size_t bit = size_t{1} << b;
    parallelFor(
        nLow * nHigh, kTargetGrain,
        [&](size_t lo, size_t hi) {
          for (size_t p = lo; p < hi; ++p) {
            if (((p - lo) & (kPollPairs - 1)) == kPollPairs - 1 && interruptRequested()) return;
            const size_t target = ((p / nLow) << (b + 1)) | lows[p % nLow];
            x[target] = logSpaceAdd(x[target], x[target | bit]);
          }
        },
        threads);
    interruptPoint();
    for (size_t l = 0; l < nLow; ++l)
      if (__builtin_popcount(lows[l]) < most) lows.push_back(lows[l] | static_cast<uint32_t>(bit));
  }
}

void subsetTransform(double* x, int32_t m, TransformForm form, TransformDirection direction,
                     int threads) {
  const bool super = direction == TransformDirection::kSupersets;
  if (form == TransformForm::kSum)
    transform(SumStep{}, x, m, super, threads);
  else
    transform(MaxStep{}, x, m, super, threads);
}

void subsetArgMax(double* x, uint32_t* arg, int32_t m, TransformDirection direction,
                  int threads) {
  const size_t size = size_t{1} << m;
  for (size_t u = 0; u < size; ++u) arg[u] = static_cast<uint32_t>(u);
  transform(ArgMaxStep{arg}, x, m, direction == TransformDirection::kSupersets, threads);
}

}  // namespace dagk
