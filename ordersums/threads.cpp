// The default thread count of the order-space kernels.
#include "ordersums/threads.h"

#include <omp.h>

namespace dagk {

int threadCount(int requested) {
  if (requested > 0) return requested;
  const int n = omp_get_max_threads();
  return n > 0 ? n : 1;
}

}  // namespace dagk
