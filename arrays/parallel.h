// Splits an element range into contiguous chunks run on several threads. Used only where every
// element (or every chunk's share) is computed independently, so results do not depend on the
// thread count.
#pragma once

#include <omp.h>

#include <algorithm>
#include <cstddef>

namespace dagk {

// Below about this many elements per thread, starting the threads costs more than it saves.
constexpr size_t kElementGrain = 32768;

// Calls fn(lo, hi) over [0, n) in chunks of at least `grain` elements.
template <class Fn>
void parallelFor(size_t n, size_t grain, Fn fn) {
  const size_t most = static_cast<size_t>(std::max(1, omp_get_max_threads()));
  const size_t chunks = std::min(most, n / grain);
  if (chunks <= 1) {
    fn(size_t{0}, n);
    return;
  }
  const long nChunks = static_cast<long>(chunks);
#pragma omp parallel for schedule(static) num_threads(nChunks)
  for (long c = 0; c < nChunks; ++c) {
    const size_t lo = n * static_cast<size_t>(c) / chunks;
    const size_t hi = n * static_cast<size_t>(c + 1) / chunks;
    fn(lo, hi);
  }
}

}  // namespace dagk
