// Element-wise and whole-array log-space sums, both by logSpaceAdd.
#pragma once

#include <cstdint>

namespace dagk {

// y[i] = logSpaceAdd(a[i], b[i]) for every i < count: a is the base, b the addend. Elements are
// independent, so large arrays are split over `threads` threads (0: the default count) with
// results identical to one thread.
void pairLogSum(const double* a, const double* b, double* y, int32_t count, int threads = 0);

// The sum of x[0..count-1], count >= 1, folded in storage order from x[0]: each later element is
// the base and the running sum the addend. A sequential fold by definition.
double vectorLogSum(const double* x, int32_t count);

}  // namespace dagk
