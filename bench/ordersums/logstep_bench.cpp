// The cost of one log-space step, log(exp(d) + 1) with the platform's exp and log: the limit the
// subset sums are measured against. The cost depends on d (exp and log take other paths for
// other ranges), so with an argument n the limit is also taken on the very d values that the
// subset sums of a random 2^n x n table (standard normal terms) meet, and the kernels are timed
// on that table on one thread and on all threads.
// Usage: logstep_bench [n]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/timing.h"
#include "ordersums/logspace.h"
#include "ordersums/subsetsums.h"
#include "host/threads.h"

namespace {

using dagk::bench::bestSeconds;

constexpr int kRepeats = 5;
constexpr int kMaxBenchNodes = 24;

double sink = 0;  // keeps the timed loops from being dropped

// Independent: every step's input is known in advance, so steps overlap in the processor.
double independentNs(const std::vector<double>& d) {
  std::vector<double> out(d.size());
  const double s = bestSeconds(kRepeats, [&] {
    for (size_t i = 0; i < d.size(); ++i) out[i] = std::log(std::exp(d[i]) + 1.0);
  });
  sink += out[d.size() / 2];
  return s / d.size() * 1e9;
}

// Chained: each step waits for the one before, as in one running sum. 0.0 * x keeps the
// dependency without changing d (it cannot be folded away without fast-math).
double chainedNs(const std::vector<double>& d) {
  double x = 0;
  const double s = bestSeconds(kRepeats, [&] {
    for (size_t i = 0; i < d.size(); ++i) x = std::log(std::exp(d[i] + 0.0 * x) + 1.0);
  });
  sink += x;
  return s / d.size() * 1e9;
}

// The d of every step of the forward sums that reaches exp and log, in the order the rule takes
// them, given the finished sums.
std::vector<double> forwardSteps(const std::vector<double>& alpha, const std::vector<double>& left,
                                 int n) {
  const size_t rows = size_t{1} << n;
  std::vector<double> d;
  d.reserve(rows * n / 2);
  for (size_t mask = 1; mask < rows; ++mask) {
    double acc = dagk::kLogZero;
    for (int i = 0; i < n; ++i) {
      if (!(mask >> i & 1)) continue;
      const size_t rest = mask & ~(size_t{1} << i);
      const double t = alpha[i * rows + rest] + left[rest];
      if (acc != dagk::kLogZero && !(t - acc > dagk::kLogSpaceCutOff)) d.push_back(t - acc);
      acc = dagk::logSpaceAdd(acc, t);
    }
  }
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  std::mt19937_64 rng(7);
  {
    std::normal_distribution<double> normal(0.0, 2.0);
    std::vector<double> d(1 << 22);
    for (double& v : d) v = normal(rng);
    std::printf("step log(exp(d)+1), d ~ N(0, 2^2): independent %.2f ns, chained %.2f ns\n",
                independentNs(d), chainedNs(d));
  }
  if (argc < 2) return 0;
  const int n = std::atoi(argv[1]);
  if (n < 1 || n > kMaxBenchNodes) {
    std::fprintf(stderr, "n must be from 1 to %d\n", kMaxBenchNodes);
    return 2;
  }
  const size_t rows = size_t{1} << n;
  std::vector<double> alpha(rows * n), sums(rows);
  std::normal_distribution<double> terms(0.0, 1.0);
  for (double& v : alpha) v = terms(rng);
  dagk::forwardOrderSums(alpha.data(), n, sums.data(), 1);
  const std::vector<double> d = forwardSteps(alpha, sums, n);
  const double nominal = n * static_cast<double>(rows) / 2;  // n * 2^(n-1) steps
  const double independent = independentNs(d), chained = chainedNs(d);
  // The limit per nominal step: exp and log run only for the steps in d (the first term of each
  // subset is taken as it is).
  const double limit = independent * d.size() / nominal;
  std::printf("n = %d: %zu of %.0f steps reach exp and log; their d: independent %.2f ns, "
              "chained %.2f ns; limit %.2f ns per step\n",
              n, d.size(), nominal, independent, chained, limit);
  const int all = dagk::threadCount(0);
  for (int threads : {1, all}) {
    const double fwd =
        bestSeconds(kRepeats, [&] { dagk::forwardOrderSums(alpha.data(), n, sums.data(), threads); });
    const double bwd =
        bestSeconds(kRepeats, [&] { dagk::backwardOrderSums(alpha.data(), n, sums.data(), threads); });
    std::printf("n = %d, %2d threads: forward %.2f ns/step (%.2fx the limit), "
                "backward %.2f ns/step (%.2fx)\n",
                n, threads, fwd / nominal * 1e9, fwd / nominal * 1e9 / limit,
                bwd / nominal * 1e9, bwd / nominal * 1e9 / limit);
  }
  std::printf("(checksum %g)\n", sink);
  return 0;
}
