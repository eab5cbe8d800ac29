// The exact kernels alone on random family weights: exact_bench <n> [max parents] [what], what
// being "post", "dag" or "both" (the default). Prints the time of every stage. Family weights
// are drawn like BDeu scores of 10,000 records (a few thousand in log units), so the log-space
// sums meet realistic spreads.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "ordersums/dagsearch.h"
#include "ordersums/familyposteriors.h"

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 20;
  const int k = argc > 2 ? std::atoi(argv[2]) : 3;
  const char* what = argc > 3 ? argv[3] : "both";
  if (n < 1 || n > dagk::kMaxExactNodes) return 2;
  std::mt19937 rng(1);
  std::normal_distribution<double> noise(0.0, 30.0);
  std::vector<int32_t> child;
  std::vector<uint32_t> parents;
  std::vector<double> weight;
  for (int i = 0; i < n; ++i) {
    // All sets of up to k parents, by size.
    std::vector<uint32_t> sets{0};
    for (size_t at = 0; at < sets.size(); ++at) {
      const uint32_t g = sets[at];
      if (__builtin_popcount(g) == k) continue;
      const int from = g == 0 ? 0 : 32 - __builtin_clz(g);
      for (int j = from; j < n; ++j) sets.push_back(g | (1u << j));
    }
    for (uint32_t g : sets) {
      if (g & (1u << i)) continue;
      child.push_back(i);
      parents.push_back(g);
      weight.push_back(-20000.0 + 300.0 * __builtin_popcount(g) + noise(rng));
    }
  }
  dagk::FamilyList f;
  f.nNodes = n;
  f.count = child.size();
  f.child = child.data();
  f.parents = parents.data();
  f.weight = weight.data();
  std::printf("n = %d, at most %d parents, %zu families\n", n, k, f.count);
  const dagk::Progress print = [](const char* line) {
    std::printf("  %s\n", line);
    std::fflush(stdout);
  };
  if (std::strcmp(what, "dag") != 0) {
    std::printf("posteriors: %.2f GB of tables\n", dagk::orderPosteriorsBytes(n) / 1e9);
    dagk::Stopwatch clock;
    std::vector<double> post(n * n), famPost(f.count);
    const double logZ = dagk::orderPosteriors(f, post.data(), famPost.data(), nullptr,
                                              n >= 20 ? print : dagk::Progress());
    std::printf("posteriors: logZ %.6f, %.2f s\n", logZ, clock.seconds());
  }
  if (std::strcmp(what, "post") != 0) {
    std::printf("best DAG: %.2f GB of tables\n", dagk::bestDagBytes(n) / 1e9);
    dagk::Stopwatch clock;
    std::vector<int32_t> chosen(n);
    const double score = dagk::bestDag(f, chosen.data(), nullptr, print);
    std::printf("best DAG: score %.6f, %.2f s\n", score, clock.seconds());
  }
  return 0;
}
