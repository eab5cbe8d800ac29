// Kernel tests of the exact path: the transforms over subsets and supersets against sums over
// every set, the posterior and best-DAG kernels against enumerations of every node order, the
// compact layout of the order sums, and independence from the thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "host/interrupt.h"
#include "ordersums/dagsearch.h"
#include "ordersums/familyposteriors.h"
#include "ordersums/logspace.h"
#include "ordersums/subsetsums.h"
#include "ordersums/zetatransforms.h"
#include "tests/host/tripped_probe.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

using dagk::TransformDirection;
using dagk::TransformForm;

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Sets T that the entry of U collects: T within U, or T holding U.
bool reaches(uint32_t t, uint32_t u, TransformDirection d) {
  return d == TransformDirection::kSubsets ? (t & ~u) == 0 : (u & ~t) == 0;
}

std::vector<double> randomTable(std::mt19937& rng, size_t size, bool withTies) {
  std::normal_distribution<double> normal(0.0, 5.0);
  std::uniform_int_distribution<int> small(0, 3);
  std::vector<double> x(size);
  for (double& v : x) v = withTies ? small(rng) : normal(rng);
  for (size_t k = 0; k < size; k += 3) x[k] = -kInf;  // left-out sets
  return x;
}

TEST(SubsetTransform, SumAndMaxAgainstEverySet) {
  std::mt19937 rng(7);
  for (auto dir : {TransformDirection::kSubsets, TransformDirection::kSupersets})
    for (int32_t m = 0; m <= 7; ++m) {
      const size_t size = size_t{1} << m;
      const std::vector<double> x = randomTable(rng, size, false);
      std::vector<double> sum = x, max = x;
      dagk::subsetTransform(sum.data(), m, TransformForm::kSum, dir);
      dagk::subsetTransform(max.data(), m, TransformForm::kMax, dir);
      for (uint32_t u = 0; u < size; ++u) {
        long double linear = 0;
        double best = -kInf;
        for (uint32_t t = 0; t < size; ++t)
          if (reaches(t, u, dir)) {
            linear += std::exp(static_cast<long double>(x[t]));
            best = std::max(best, x[t]);
          }
        EXPECT_EQ(max[u], best) << "m " << m << " U " << u;
        if (linear == 0)
          EXPECT_EQ(sum[u], -kInf);
        else
          EXPECT_NEAR(sum[u], static_cast<double>(std::log(linear)), 1e-12) << "m " << m << " U " << u;
      }
    }
}

TEST(SubsetTransform, SupersetSumsUpToASizeGiveTheFullTransformsBits) {
  std::mt19937 rng(12);
  for (int32_t m : {0, 1, 4, 9, 17})
    for (int32_t most : {0, 1, 2, 3, 5, 9, m}) {
      if (most > m) continue;
      const size_t size = size_t{1} << m;
      const std::vector<double> x = randomTable(rng, size, false);
      std::vector<double> full = x, part = x;
      dagk::subsetTransform(full.data(), m, TransformForm::kSum, TransformDirection::kSupersets, 1);
      dagk::supersetLogSumsUpTo(part.data(), m, most, 5);
      for (uint32_t u = 0; u < size; ++u) {
        if (__builtin_popcount(u) > most) continue;
        ASSERT_TRUE(sameBits({part[u]}, {full[u]})) << "m " << m << " most " << most << " U " << u;
      }
    }
}

TEST(SubsetTransform, ArgMaxTakesTheSmallestBestMask) {
  std::mt19937 rng(3);
  for (auto dir : {TransformDirection::kSubsets, TransformDirection::kSupersets})
    for (int32_t m : {0, 1, 3, 6}) {
      const size_t size = size_t{1} << m;
      const std::vector<double> x = randomTable(rng, size, true);
      std::vector<double> y = x;
      std::vector<uint32_t> arg(size);
      dagk::subsetArgMax(y.data(), arg.data(), m, dir);
      for (uint32_t u = 0; u < size; ++u) {
        uint32_t want = u;
        for (uint32_t t = 0; t < size; ++t)
          if (reaches(t, u, dir) && (x[t] > x[want] || (x[t] == x[want] && t < want))) want = t;
        EXPECT_EQ(arg[u], want) << "m " << m << " U " << u;
        EXPECT_EQ(y[u], x[want]);
      }
    }
}

// Random families of n nodes with at most k parents each; some left out, some of weight -Inf.
struct Families {
  std::vector<int32_t> child;
  std::vector<uint32_t> parents;
  std::vector<double> weight;
  dagk::FamilyList list() const {
    dagk::FamilyList f;
    f.nNodes = n;
    f.count = child.size();
    f.child = child.data();
    f.parents = parents.data();
    f.weight = weight.data();
    return f;
  }
  int32_t n = 0;
};

Families randomFamilies(std::mt19937& rng, int32_t n, int k, double scale) {
  Families f;
  f.n = n;
  std::normal_distribution<double> normal(0.0, scale);
  std::uniform_real_distribution<double> unit(0, 1);
  // Listed in a shuffled order so that nothing relies on the list being sorted.
  std::vector<std::pair<int32_t, uint32_t>> all;
  for (int32_t i = 0; i < n; ++i)
    for (uint32_t g = 0; g < (1u << n); ++g)
      if (!(g & (1u << i)) && __builtin_popcount(g) <= k && (g == 0 || unit(rng) < 0.8))
        all.push_back({i, g});
  std::shuffle(all.begin(), all.end(), rng);
  for (auto [i, g] : all) {
    f.child.push_back(i);
    f.parents.push_back(g);
    f.weight.push_back(g != 0 && unit(rng) < 0.1 ? -kInf : normal(rng));
  }
  return f;
}

// Per node, the weights in a dense 2^n table (-Inf where not listed).
std::vector<std::vector<double>> denseWeights(const Families& f) {
  std::vector<std::vector<double>> w(f.n, std::vector<double>(size_t{1} << f.n, -kInf));
  for (size_t k = 0; k < f.child.size(); ++k) w[f.child[k]][f.parents[k]] = f.weight[k];
  return w;
}

TEST(OrderPosteriors, AgainstEveryOrder) {
  std::mt19937 rng(11);
  for (int32_t n : {1, 2, 3, 4, 5, 6}) {
    const Families f = randomFamilies(rng, n, std::min(n - 1, 3), 1.0);
    std::vector<double> post(n * n), famPost(f.child.size());
    const double logZ = dagk::orderPosteriors(f.list(), post.data(), famPost.data(), nullptr, {});
    const auto w = denseWeights(f);
    // Over every order: each node's summed weight of the sets within its predecessors.
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    long double z = 0;
    std::vector<long double> fam(f.child.size(), 0), edge(n * n, 0);
    do {
      std::vector<uint32_t> pred(n);
      for (int32_t p = 0, before = 0; p < n; before |= 1 << order[p], ++p) pred[order[p]] = before;
      std::vector<long double> alpha(n, 0);
      long double prod = 1;
      for (int32_t i = 0; i < n; ++i) {
        for (uint32_t g = 0; g < (1u << n); ++g)
          if ((g & ~pred[i]) == 0) alpha[i] += std::exp(static_cast<long double>(w[i][g]));
        prod *= alpha[i];
      }
      z += prod;
      for (size_t k = 0; k < f.child.size(); ++k) {
        const int32_t i = f.child[k];
        if ((f.parents[k] & ~pred[i]) == 0 && alpha[i] > 0)
          fam[k] += prod / alpha[i] * std::exp(static_cast<long double>(f.weight[k]));
      }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_NEAR(logZ, static_cast<double>(std::log(z)), 1e-12) << "n " << n;
    std::vector<double> sums(n, 0);
    for (size_t k = 0; k < f.child.size(); ++k) {
      EXPECT_NEAR(famPost[k], static_cast<double>(fam[k] / z), 1e-12) << "n " << n << " k " << k;
      sums[f.child[k]] += famPost[k];
      for (int32_t j = 0; j < n; ++j)
        if (f.parents[k] & (1u << j)) edge[j + n * f.child[k]] += fam[k] / z;
    }
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(sums[i], 1.0, 1e-12);
    for (int32_t e = 0; e < n * n; ++e) EXPECT_NEAR(post[e], static_cast<double>(edge[e]), 1e-12);
  }
}

TEST(OrderPosteriors, NoOrderWithWeightGivesMinusInfinity) {
  // Node 0 needs node 1 and node 1 needs node 0: no order has both.
  const int32_t child[] = {0, 1};
  const uint32_t parents[] = {2, 1};
  const double weight[] = {0, 0};
  dagk::FamilyList f;
  f.nNodes = 2;
  f.count = 2;
  f.child = child;
  f.parents = parents;
  f.weight = weight;
  double post[4], famPost[2];
  EXPECT_EQ(dagk::orderPosteriors(f, post, famPost, nullptr, {}), -kInf);
  int32_t chosen[2];
  EXPECT_EQ(dagk::bestDag(f, chosen, nullptr, {}), -kInf);
}

bool acyclic(const std::vector<uint32_t>& parentsOf) {
  const int32_t n = static_cast<int32_t>(parentsOf.size());
  uint32_t placed = 0;
  for (int32_t round = 0; round < n; ++round)
    for (int32_t i = 0; i < n; ++i)
      if (!(placed & (1u << i)) && (parentsOf[i] & ~placed) == 0) placed |= 1u << i;
  return placed == (n == 32 ? ~0u : (1u << n) - 1);
}

TEST(BestDag, AgainstEveryOrder) {
  std::mt19937 rng(5);
  for (int32_t n : {1, 2, 3, 4, 5, 6, 7}) {
    // Scores from a small set of values, so that ties are common.
    Families f = randomFamilies(rng, n, 3, 1.0);
    for (double& s : f.weight)
      if (s != -kInf) s = std::round(s * 2);
    std::vector<int32_t> chosen(n, -1);
    const double score = dagk::bestDag(f.list(), chosen.data(), nullptr, {});
    const auto w = denseWeights(f);
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    double best = -kInf;
    do {
      double total = 0;
      for (int32_t p = 0, before = 0; p < n; before |= 1 << order[p], ++p) {
        double top = -kInf;
        for (uint32_t g = 0; g < (1u << n); ++g)
          if ((g & ~static_cast<uint32_t>(before)) == 0) top = std::max(top, w[order[p]][g]);
        total += top;
      }
      best = std::max(best, total);
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(score, best) << "n " << n;  // whole and half values: every sum is exact
    std::vector<uint32_t> parentsOf(n);
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) {
      ASSERT_GE(chosen[i], 0);
      EXPECT_EQ(f.child[chosen[i]], i);
      parentsOf[i] = f.parents[chosen[i]];
      sum += f.weight[chosen[i]];
    }
    EXPECT_EQ(sum, best);
    EXPECT_TRUE(acyclic(parentsOf)) << "n " << n;
  }
}

TEST(OrderSums, CompactLayoutReadsTheSameTerms) {
  std::mt19937 rng(2);
  std::normal_distribution<double> normal(0.0, 3.0);
  for (int32_t n : {1, 3, 5, 10, 15}) {
    const size_t rows = size_t{1} << n;
    std::vector<double> full(rows * n, std::numeric_limits<double>::quiet_NaN());
    std::vector<double> compact(rows / 2 * n);
    for (int32_t i = 0; i < n; ++i)
      for (uint32_t r = 0; r < rows / 2; ++r)
        full[i * rows + dagk::expandRow(r, i)] = compact[i * rows / 2 + r] = normal(rng);
    for (bool forward : {true, false}) {
      std::vector<double> a(rows), b(rows);
      (forward ? dagk::forwardOrderSums : dagk::backwardOrderSums)(full.data(), n, a.data(), 0,
                                                                   dagk::AlphaLayout::kFull);
      (forward ? dagk::forwardOrderSums : dagk::backwardOrderSums)(
          compact.data(), n, b.data(), 0, dagk::AlphaLayout::kCompact);
      EXPECT_TRUE(sameBits(a, b)) << "n " << n << (forward ? " forward" : " backward");
    }
  }
}

TEST(CompactRows, ExpandAndSqueezeAreInverse) {
  for (int32_t i = 0; i < 6; ++i)
    for (uint32_t r = 0; r < 32; ++r) {
      const uint32_t set = dagk::expandRow(r, i);
      EXPECT_FALSE(set & (1u << i));
      EXPECT_EQ(dagk::compactRow(set, i), r);
    }
}

// Runs f(threads) on 1, 6 and 13 threads and expects the same bits.
template <class F>
void onOneAndMany(F f) {
  EXPECT_TRUE(sameBits(f(1), f(6)));
  EXPECT_TRUE(sameBits(f(1), f(13)));
}

TEST(ThreadCount, TransformsAreBitIdentical) {
  std::mt19937 rng(9);
  const std::vector<double> x = randomTable(rng, size_t{1} << 19, false);
  for (auto form : {TransformForm::kSum, TransformForm::kMax})
    for (auto dir : {TransformDirection::kSubsets, TransformDirection::kSupersets})
      onOneAndMany([&](int threads) {
        std::vector<double> y = x;
        dagk::subsetTransform(y.data(), 19, form, dir, threads);
        return y;
      });
}

TEST(ThreadCount, PosteriorsAndBestDagAreBitIdentical) {
  std::mt19937 rng(4);
  // Big enough that the transforms, the order sums and the sink programme all split over threads.
  const int32_t n = 18;
  const Families f = randomFamilies(rng, n, 2, 20.0);
  onOneAndMany([&](int threads) {
    std::vector<double> post(n * n), famPost(f.child.size());
    std::vector<double> out{dagk::orderPosteriors(f.list(), post.data(), famPost.data(), nullptr, {}, threads)};
    out.insert(out.end(), post.begin(), post.end());
    out.insert(out.end(), famPost.begin(), famPost.end());
    std::vector<int32_t> chosen(n);
    out.push_back(dagk::bestDag(f.list(), chosen.data(), nullptr, {}, threads));
    out.insert(out.end(), chosen.begin(), chosen.end());
    return out;
  });
}

TEST(Memory, TablesOfTwentySixNodesFitInTwentyFourGigabytes) {
  EXPECT_EQ(dagk::orderPosteriorsBytes(26), uint64_t{8} * (26 * (uint64_t{1} << 25) + (uint64_t{2} << 26)));
  EXPECT_EQ(dagk::bestDagBytes(26), uint64_t{8} * (26 * (uint64_t{1} << 25) + (uint64_t{1} << 26)));
  EXPECT_LT(dagk::orderPosteriorsBytes(26), uint64_t{24} << 30);
  EXPECT_GT(dagk::orderPosteriorsBytes(30), uint64_t{100} << 30);
}

// logSpaceAdd skips exp and log where e^d + 1 rounds to 1; it must give the formula's bits there.
TEST(LogSpaceAdd, NegligibleAddendGivesTheFormulasBits) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> base(-1e4, 1e4), gap(-60, -20);
  for (int k = 0; k < 200000; ++k) {
    const double b = base(rng), a = b + gap(rng);
    const double formula = b + std::log(std::exp(a - b) + 1.0);
    EXPECT_TRUE(sameBits({dagk::logSpaceAdd(b, a)}, {formula})) << b << " " << a;
  }
  EXPECT_TRUE(sameBits({dagk::logSpaceAdd(-0.0, -50.0)}, {-0.0 + std::log(std::exp(-50.0) + 1.0)}));
  EXPECT_EQ(dagk::logSpaceAdd(kInf, 3), kInf);
}

// A request to stop ends each long kernel within a few milliseconds, on one thread and on many.
TEST(Interruption, KernelsStopSoonAfterTheRequest) {
  std::mt19937 rng(8);
  const int32_t n = 21;
  const Families f = randomFamilies(rng, n, 1, 20.0);
  std::vector<double> post(n * n), famPost(f.child.size());
  std::vector<int32_t> chosen(n);
  std::vector<double> table = randomTable(rng, size_t{1} << 24, false);
  for (int threads : {1, 6}) {
    struct Run {
      const char* what;
      std::function<void()> call;
    };
    const Run runs[] = {
        {"posteriors", [&] { dagk::orderPosteriors(f.list(), post.data(), famPost.data(), nullptr, {}, threads); }},
        {"best DAG", [&] { dagk::bestDag(f.list(), chosen.data(), nullptr, {}, threads); }},
        {"transform", [&] {
           dagk::subsetTransform(table.data(), 24, TransformForm::kSum, TransformDirection::kSubsets, threads);
         }},
    };
    for (const Run& r : runs) {
      dagk_test::TimedProbe probe(0.02);
      double latency = -1;
      try {
        r.call();
      } catch (const dagk::Interrupted&) {
        latency = probe.latency();
      }
      ASSERT_GE(latency, 0) << r.what << " on " << threads << " threads ran to the end";
      EXPECT_LT(latency, dagk_test::kStopLatency) << r.what << " on " << threads << " threads";
    }
  }
}

}  // namespace
