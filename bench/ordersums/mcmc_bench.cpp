// The order MCMC kernel alone on random family weights: mcmc_bench <n> [K] [max parents]
// [iterations]. Each node gets K random candidates and every set of up to `max parents` of them,
// weighted like BDeu scores of 10,000 records; prints the table time and the cost of one
// iteration of one chain, on one thread and with four chains on four threads.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/timing.h"
#include "ordersums/ordersampler.h"

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 37;
  const int K = argc > 2 ? std::atoi(argv[2]) : 14;
  const int most = argc > 3 ? std::atoi(argv[3]) : 3;
  const int iterations = argc > 4 ? std::atoi(argv[4]) : 1000000;
  if (n < 2 || K < 0 || K >= n || K > 20 || most < 0 || iterations < 1) return 2;
  std::mt19937 rng(1);
  std::normal_distribution<double> noise(0.0, 30.0);
  std::vector<int32_t> count(n, K), cand, famCount(n, 0);
  std::vector<uint32_t> mask;
  std::vector<double> weight;
  for (int i = 0; i < n; ++i) {
    std::vector<int32_t> others;
    for (int j = 0; j < n; ++j)
      if (j != i) others.push_back(j);
    std::shuffle(others.begin(), others.end(), rng);
    cand.insert(cand.end(), others.begin(), others.begin() + K);
    for (uint32_t m = 0; m < (uint32_t{1} << K); ++m) {
      if (__builtin_popcount(m) > most) continue;
      mask.push_back(m);
      weight.push_back(-5000 + noise(rng) - 10.0 * __builtin_popcount(m));
      ++famCount[i];
    }
  }
  dagk::McmcProblem p;
  p.nNodes = n;
  p.candidateCount = count.data();
  p.candidates = cand.data();
  p.familyCount = famCount.data();
  p.familyMask = mask.data();
  p.familyWeight = weight.data();
  for (int chains : {1, 4}) {
    dagk::McmcSettings s;
    s.chains = chains;
    s.iterations = iterations;
    s.burnIn = iterations / 4;
    s.thin = std::max(1, (iterations - s.burnIn) / 2000);
    s.threads = chains;
    dagk::McmcBuffers out(n, chains, 0);
    dagk::McmcResult& r = out.result;
    const double t = dagk::bench::bestSeconds(3, [&] { dagk::orderMcmc(p, s, &r); });
    std::printf("n = %d, K = %d, at most %d parents, %d chain(s) of %d iterations on %d thread(s): "
                "%.3f s (tables %.3f s), %.0f ns per iteration of a chain, acceptance %.2f\n",
                n, K, most, chains, iterations, chains, t, r.seconds[0],
                1e9 * r.seconds[1] / iterations, out.acceptance[0]);
  }
  return 0;
}
