// Rows of 1-based subscripts to 1-based column-major linear indices, by one of three rules that
// a scan of the sizes chooses: all sizes 2 (shifts), sizes 1 and 2 (shifted weights, subscripts
// of 1 skipped), or any sizes (product weights).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/int32.h"

namespace dagk {

enum class IndexRule { kAllTwos, kOnesAndTwos, kGeneral };

// The scan over the sizes as doubles: a size above 2 selects the general rule at once; a size of
// exactly 1 selects the ones-and-twos rule and the scan goes on; anything else changes nothing.
IndexRule chooseIndexRule(const double* sizes, int32_t n);

enum class IndexPlanStatus {
  kOk,
  kTooManyCells,   // the table (2^n cells under the all-twos rule) exceeds INT32_MAX cells
  kNegativeShift,  // a size below 1 feeds a shift under the ones-and-twos rule
};

struct IndexPlan {
  IndexRule rule = IndexRule::kAllTwos;
  int32_t dims = 0;
  std::vector<int64_t> weights;  // cells spanned by one step in each dimension
  IndexPlanStatus status = IndexPlanStatus::kOk;
  int32_t faultDim = -1;  // 0-based dimension at fault
};

// Chooses the rule and builds the weights (the all-twos rule needs none). Weights and the cell
// count are checked against 32 bits, so every term below fits a 64-bit product.
IndexPlan planLinearIndex(const double* sizes, int32_t n);

// out[j] = 1 + the sum over k of dimension k's term for row j of the r-by-(at least n) column-major
// subscripts, terms added in dimension order. A term is formed as an exact integer (64 bits) and
// then converted to double, so out-of-range subscripts follow each rule's formula without
// overflow. Returns false when the truncation of some subscript does not fit 32 bits
// (truncFitsInt32; out is then incomplete).
bool linearIndex(const IndexPlan& plan, const double* subs, int32_t rows, double* out);

}  // namespace dagk
