// The one rule by which the order-space sums add two log-space values: log(e^base + e^addend).
// Host-free; every kernel that adds log-space values includes it, so they agree bit for bit.
#pragma once

#include <cmath>
#include <limits>

namespace dagk {

// When the addend exceeds the base by more than this, e^base is below e^-100 of e^addend, far
// under the last place of a double, so the addend is taken unchanged.
constexpr double kLogSpaceCutOff = 100.0;

// When the addend is below the base by more than this, adding e^addend to e^base leaves the
// double e^(addend - base) + 1 at exactly 1.
constexpr double kLogSpaceNegligible = -40.0;

constexpr double kLogZero = -std::numeric_limits<double>::infinity();

// The operand order is part of the result: swapping base and addend gives the same sum in exact
// arithmetic but may change the last bit, so every caller states which operand is the base.
// log(exp(d) + 1) is taken literally (not log1p) because callers compare results bit for bit.
// Only ordered comparisons: a NaN base or difference falls through to the formula and gives NaN.
inline double logSpaceAdd(double base, double addend) {
  if (base == kLogZero) return addend;
  const double d = addend - base;
  if (d > kLogSpaceCutOff) return addend;
  // Below this, e^d is under 2^-53 (e^-40 < 4.3e-18), so e^d + 1 rounds to exactly 1 and its log
  // is +0: the formula's own result, base + 0, without the exp and the log. Scores of thousands
  // of log units make this the common case.
  if (d < kLogSpaceNegligible) return base + 0.0;
  return base + std::log(std::exp(d) + 1.0);
}

}  // namespace dagk
