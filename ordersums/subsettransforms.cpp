// The transforms run in two phases: first every block of 2^kBlockBits entries takes the low items
// while it sits in cache, then the table takes each higher item in one pass. Within one item the
// pairs are disjoint, so any split of them over threads gives the same table.
#include "ordersums/subsettransforms.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "arrays/parallel.h"
#include "host/interrupt.h"
#include "ordersums/logspace.h"

namespace dagk {

namespace {

// 2^15 doubles (256 KB) per block: the low items run within the second-level cache.
constexpr int32_t kBlockBits = 15;
// Pairs a thread takes at a time in the passes over the high items: a few milliseconds of
// exp and log at most, so interruption is seen promptly.
constexpr size_t kPairGrain = size_t{1} << 14;
// A worker asks whether to stop every this many pairs.
constexpr size_t kPollPairs = size_t{1} << 12;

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

// One item b over the pairs p in [lo, hi): the pair's set without b is p with a zero put in at
// bit b. Returns false when it stopped early on an interrupt.
template <class Step>
bool runItem(const Step& step, double* x, int32_t b, bool super, size_t lo, size_t hi) {
  const size_t bit = size_t{1} << b;
  const size_t low = bit - 1;
  for (size_t p = lo; p < hi; ++p) {
    if (((p - lo) & (kPollPairs - 1)) == kPollPairs - 1 && interruptRequested()) return false;
    const size_t without = (p & low) | ((p & ~low) << 1);
    const size_t with = without | bit;
    if (super)
      step.apply(x, without, with);
    else
      step.apply(x, with, without);
  }
  return true;
}

template <class Step>
void transform(const Step& step, double* x, int32_t m, bool super) {
  const int32_t blockBits = std::min(m, kBlockBits);
  const size_t blockSize = size_t{1} << blockBits;
  const size_t blocks = size_t{1} << (m - blockBits);
  std::atomic<bool> stopped{false};
  // A block's items take 2^(blockBits-1) * blockBits steps: a few milliseconds.
  parallelFor(blocks, 1, [&](size_t lo, size_t hi) {
    for (size_t k = lo; k < hi && !stopped.load(std::memory_order_relaxed); ++k) {
      double* block = x + k * blockSize;
      for (int32_t b = 0; b < blockBits; ++b)
        if (!runItem(step, block, b, super, 0, blockSize / 2)) stopped = true;
    }
  });
  interruptPoint();
  for (int32_t b = blockBits; b < m; ++b) {
    parallelFor(size_t{1} << (m - 1), kPairGrain, [&](size_t lo, size_t hi) {
      for (size_t at = lo; at < hi && !stopped.load(std::memory_order_relaxed); at += kPairGrain)
        if (!runItem(step, x, b, super, at, std::min(hi, at + kPairGrain))) stopped = true;
    });
    interruptPoint();
  }
}

}  // namespace

void subsetTransform(double* x, int32_t m, TransformForm form, TransformDirection direction) {
  const bool super = direction == TransformDirection::kSupersets;
  if (form == TransformForm::kSum)
    transform(SumStep{}, x, m, super);
  else
    transform(MaxStep{}, x, m, super);
}

void subsetArgMax(double* x, uint32_t* arg, int32_t m, TransformDirection direction) {
  const size_t size = size_t{1} << m;
  for (size_t u = 0; u < size; ++u) arg[u] = static_cast<uint32_t>(u);
  transform(ArgMaxStep{arg}, x, m, direction == TransformDirection::kSupersets);
}

}  // namespace dagk
