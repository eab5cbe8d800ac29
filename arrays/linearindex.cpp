// Subscripts to linear indices, blocked by rows so the partial sums stay in cache while each
// dimension's column streams past; a row's terms are still added in dimension order.
#include "arrays/linearindex.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "host/int32.h"
#include "host/interrupt.h"
#include "host/threads.h"

namespace dagk {
namespace {

// Rows handled together: their partial sums (16 KiB) stay in the first-level cache.
constexpr int32_t kRowBlock = 2048;
// Two to this power is the largest all-twos table within 32-bit index arithmetic.
constexpr int32_t kMaxTwosDims = 30;
// A column of a block takes about a microsecond.
constexpr int32_t kDimsPerPoll = 1024;

// Adds dimension k's terms to out[0..len); false when a subscript does not fit. The terms are
// formed in double arithmetic: a truncated subscript and a weight are integers below 2^31, so
// (s - 1) * w is the exact product rounded once, the same double as the exact 64-bit product
// converted, and exact wherever a 32-bit term would have fitted. This keeps the loop vectorised.
template <IndexRule R>
bool addTerms(const double* col, double weight, int32_t k, int32_t len, double* out) {
  // Only the all-twos rule shifts, and it has at most kMaxTwosDims dimensions; under the other
  // rules k runs past 63, where the shift would be undefined.
  const double shift = R == IndexRule::kAllTwos ? static_cast<double>(int64_t{1} << k) : 0.0;
  int misfits = 0;
  for (int32_t j = 0; j < len; ++j) {
    const double v = col[j];
    const bool fits = truncFitsInt32(v);
    misfits += !fits;
    const double s = static_cast<double>(static_cast<int32_t>(fits ? v : 0.0));
    if constexpr (R == IndexRule::kAllTwos) {
      out[j] += (s - 1.0) * shift;
    } else if constexpr (R == IndexRule::kOnesAndTwos) {
      // Every subscript other than 1 adds the full weight: 0 and 3 count as 2.
      out[j] += s != 1.0 ? weight : 0.0;
    } else {
      out[j] += (s - 1.0) * weight;
    }
  }
  return misfits == 0;
}

template <IndexRule R>
bool indexRows(const IndexPlan& plan, const double* subs, int32_t rows, double* out) {
  std::atomic<bool> fits{true};
  parallelFor(static_cast<size_t>(rows), kElementGrain, [&](size_t lo, size_t hi) {
    bool chunkFits = true;
    for (size_t b = lo; b < hi; b += kRowBlock) {
      const int32_t len = static_cast<int32_t>(std::min<size_t>(kRowBlock, hi - b));
      double* o = out + b;
      std::fill(o, o + len, 1.0);
      for (int32_t k = 0; k < plan.dims; ++k) {
        // Many dimensions make a block long: ask between its columns now and then.
        if (k % kDimsPerPoll == kDimsPerPoll - 1 && interruptRequested()) return;
        const double* col = subs + static_cast<size_t>(k) * static_cast<size_t>(rows) + b;
        const double w = R == IndexRule::kAllTwos ? 0.0 : static_cast<double>(plan.weights[k]);
        chunkFits &= addTerms<R>(col, w, k, len, o);
      }
    }
    if (!chunkFits) fits.store(false, std::memory_order_relaxed);
  });
  return fits.load();
}

}  // namespace

IndexRule chooseIndexRule(const double* sizes, int32_t n) {
  IndexRule rule = IndexRule::kAllTwos;
  for (int32_t k = 0; k < n; ++k) {
    if (sizes[k] > 2.0) return IndexRule::kGeneral;
    if (sizes[k] == 1.0) rule = IndexRule::kOnesAndTwos;
  }
  return rule;
}

IndexPlan planLinearIndex(const double* sizes, int32_t n) {
  IndexPlan plan;
  plan.rule = chooseIndexRule(sizes, n);
  plan.dims = n;
  if (plan.rule == IndexRule::kAllTwos) {
    if (n > kMaxTwosDims) {
      plan.status = IndexPlanStatus::kTooManyCells;
      plan.faultDim = kMaxTwosDims;
    }
    return plan;
  }
  plan.weights.resize(static_cast<size_t>(n));
  int64_t w = 1;
  for (int32_t k = 0; k < n; ++k) {
    plan.weights[k] = w;
    const int64_t size = truncInt32(sizes[k]);
    if (plan.rule == IndexRule::kOnesAndTwos) {
      // Sizes here are at most 2, so a shift by size - 1 is a product by the size; a size below
      // 1 would be a shift by a negative count. The last size feeds no shift.
      if (size < 1 && k + 1 < n) {
        plan.status = IndexPlanStatus::kNegativeShift;
        plan.faultDim = k;
        return plan;
      }
      w = size >= 1 ? w << (size - 1) : w * size;
    } else {
      w *= size;
    }
    // |w| <= 2^31 - 1 and |size| <= 2^31 keep the next product within 64 bits.
    if (std::llabs(w) > kInt32Max) {
      plan.status = IndexPlanStatus::kTooManyCells;
      plan.faultDim = k;
      return plan;
    }
  }
  return plan;
}

bool linearIndex(const IndexPlan& plan, const double* subs, int32_t rows, double* out) {
  switch (plan.rule) {
    case IndexRule::kAllTwos: return indexRows<IndexRule::kAllTwos>(plan, subs, rows, out);
    case IndexRule::kOnesAndTwos: return indexRows<IndexRule::kOnesAndTwos>(plan, subs, rows, out);
    case IndexRule::kGeneral: return indexRows<IndexRule::kGeneral>(plan, subs, rows, out);
  }
  return false;
}

}  // namespace dagk
