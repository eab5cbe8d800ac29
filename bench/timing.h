// Wall-clock timing for the C++ benchmark programs: the fastest of several runs, as the least
// disturbed one.
#pragma once

#include <algorithm>
#include <chrono>

namespace dagk::bench {

// Fastest of `repeats` runs of fn(), in seconds.
template <class Fn>
double bestSeconds(int repeats, Fn&& fn) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return best;
}

}  // namespace dagk::bench
