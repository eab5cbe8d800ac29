// Per-element cost of the log-gamma kernel against the C library's lgamma on the same 1e7
// values in (0, 100): one thread each, and the kernel's threaded array form.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "arrays/loggamma.h"
#include "bench/timing.h"
#include "host/threads.h"

namespace {

using dagk::bench::bestSeconds;

constexpr size_t kValues = 10000000;
constexpr int kRepeats = 7;

}  // namespace

int main() {
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> dist(0.0, 100.0);
  std::vector<double> x(kValues), out(kValues), ref(kValues);
  for (double& v : x) v = std::max(dist(rng), 1e-300);

  const double libc = bestSeconds(kRepeats, [&] {
    for (size_t k = 0; k < kValues; ++k) ref[k] = std::lgamma(x[k]);
  });
  const double single = bestSeconds(kRepeats, [&] {
    for (size_t k = 0; k < kValues; ++k) out[k] = dagk::evalLogGamma(x[k]);
  });
  // The array form takes its thread count from OMP_NUM_THREADS at every call.
  const int threads = dagk::threadCount(0);
  const char* given = std::getenv("OMP_NUM_THREADS");
  const std::string saved = given != nullptr ? given : "";
  setenv("OMP_NUM_THREADS", "1", 1);
  const double arrayOne = bestSeconds(kRepeats, [&] { dagk::logGammaArray(x.data(), out.data(), kValues); });
  if (given != nullptr)
    setenv("OMP_NUM_THREADS", saved.c_str(), 1);
  else
    unsetenv("OMP_NUM_THREADS");
  const double threaded = bestSeconds(kRepeats, [&] { dagk::logGammaArray(x.data(), out.data(), kValues); });
  const double multi5 = bestSeconds(kRepeats, [&] { dagk::multiLogGammaArray(x.data(), 5, out.data(), kValues); });

  double worst = 0;
  for (size_t k = 0; k < kValues; ++k) {
    const double e = std::fabs(dagk::evalLogGamma(x[k]) - ref[k]) / std::max(1.0, std::fabs(ref[k]));
    worst = std::max(worst, e);
  }
  const double ns = 1e9 / kValues;
  std::printf("values: %zu in (0, 100), best of %d runs, %d threads available\n", kValues, kRepeats,
              threads);
  std::printf("lgamma (C library), 1 thread  %7.2f ns/element\n", libc * ns);
  std::printf("kernel, 1 thread              %7.2f ns/element  %.2fx lgamma's throughput\n",
              single * ns, libc / single);
  std::printf("kernel, array form, 1 thread  %7.2f ns/element  %.2fx lgamma's throughput\n",
              arrayOne * ns, libc / arrayOne);
  std::printf("kernel, threaded array form   %7.2f ns/element  %.2fx lgamma's throughput\n",
              threaded * ns, libc / threaded);
  std::printf("d = 5 form, threaded          %7.2f ns/element\n", multi5 * ns);
  std::printf("largest difference from lgamma: %.3g (relative above 1, absolute below)\n", worst);
  return 0;
}
