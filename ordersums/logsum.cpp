// Element-wise and whole-array log-space sums.
#include "ordersums/logsum.h"

#include "ordersums/logspace.h"
#include "ordersums/threads.h"

namespace dagk {

// Below this many elements a pass takes less time than waking the thread team.
constexpr int32_t kMinThreadedPairs = 1 << 15;

void pairLogSum(const double* a, const double* b, double* y, int32_t count, int threads) {
  const int use = count >= kMinThreadedPairs ? threadCount(threads) : 1;
#pragma omp parallel for schedule(static) num_threads(use) if (use > 1)
  for (int32_t i = 0; i < count; ++i) y[i] = logSpaceAdd(a[i], b[i]);
}

double vectorLogSum(const double* x, int32_t count) {
  double s = x[0];
  for (int32_t i = 1; i < count; ++i) s = logSpaceAdd(x[i], s);
  return s;
}

}  // namespace dagk
