// Element-wise and whole-array log-space sums.
#include "ordersums/logsum.h"

#include "host/interrupt.h"
#include "host/threads.h"
#include "ordersums/logspace.h"

namespace dagk {

void pairLogSum(const double* a, const double* b, double* y, int32_t count, int threads) {
  parallelFor(
      static_cast<size_t>(count), kElementGrain,
      [=](size_t lo, size_t hi) {
        for (size_t i = lo; i < hi; ++i) y[i] = logSpaceAdd(a[i], b[i]);
      },
      threads);
}

double vectorLogSum(const double* x, int32_t count) {
  // A fold cannot be shared out; 2^31 elements take half a minute, so the loop asks every
  // 2^16 elements (about a millisecond) whether the call was interrupted.
  constexpr int32_t kPerPoll = 1 << 16;
  double s = x[0];
  for (int32_t start = 1; start < count; start += kPerPoll) {
    interruptPoint();
    const int32_t end = count - start > kPerPoll ? start + kPerPoll : count;
    for (int32_t i = start; i < end; ++i) s = logSpaceAdd(x[i], s);
  }
  return s;
}

}  // namespace dagk
