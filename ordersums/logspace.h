// The one rule by which the order-space sums add two log-space values: log(e^base + e^addend).
// Host-free; every kernel that adds log-space values includes it, so they agree bit for bit.
#pragma once

#include <cmath>
#include <limits>

namespace dagk {

// When the addend exceeds the base by more than this, e^base is below e^-100 of e^addend, far
// under the last place of a double, so the addend is taken unchanged.
constexpr double kLogSpaceCutOff = 100.0;

constexpr double kLogZero = -std::numeric_limits<double>::infinity();

// The operand order is part of the result: swapping base and addend gives the same sum in exact
// arithmetic but may change the last bit, so every caller states which operand is the base.
// log(exp(d) + 1) is taken literally (not log1p) because callers compare results bit for bit.
// Only ordered comparisons: a NaN base or difference falls through to the formula and gives NaN.
inline double logSpaceAdd(double base, double addend) {
  if (base == kLogZero) return addend;
  const double d = addend - base;
  if (d > kLogSpaceCutOff) return addend;
  return base + std::log(std::exp(d) + 1.0);
}

}  // namespace dagk
