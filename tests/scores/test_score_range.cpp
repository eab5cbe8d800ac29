// The family-score kernel over the whole positive range of BDeu's ess, and K2 at arities of
// thousands: against sums of logarithms in long double, which neither underflow nor overflow
// there. log Γ(a + N) - log Γ(a) is the sum of log(a + i) for i < N.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "scores/localscores.h"

namespace {

using dagk::ScoreKind;

struct Data {
  int32_t nRecords;
  std::vector<int32_t> arities;
  std::vector<std::vector<int32_t>> cols;
  std::vector<const int32_t*> ptrs;

  Data(int32_t n, std::vector<int32_t> ar, unsigned seed) : nRecords(n), arities(std::move(ar)) {
    std::mt19937 rng(seed);
    for (int32_t a : arities) {
      std::vector<int32_t> c(static_cast<size_t>(n));
      for (auto& v : c) v = std::uniform_int_distribution<int32_t>(0, std::min(a, 6) - 1)(rng);
      cols.push_back(std::move(c));
    }
    for (auto& c : cols) ptrs.push_back(c.data());
  }
  dagk::CodedData coded() const {
    return {ptrs.data(), nRecords, static_cast<int32_t>(arities.size()), arities.data()};
  }
};

long double risingLog(long double a, long n) {
  long double s = 0;
  for (long i = 0; i < n; ++i) s += std::log(a + i);
  return s;
}

// BDeu (or K2 with ess < 0) from the counts of each observed configuration.
long double reference(const Data& d, int32_t child, const std::vector<int32_t>& parents, double ess,
                      bool k2) {
  std::map<std::vector<int32_t>, std::map<int32_t, long>> counts;
  for (int32_t i = 0; i < d.nRecords; ++i) {
    std::vector<int32_t> key;
    for (int32_t p : parents) key.push_back(d.cols[p][i]);
    ++counts[key][d.cols[child][i]];
  }
  long double q = 1;
  for (int32_t p : parents) q *= d.arities[p];
  const long double r = d.arities[child];
  const long double a = k2 ? r : static_cast<long double>(ess) / q;
  const long double b = k2 ? 1.0L : a / r;
  long double total = 0;
  for (const auto& config : counts) {
    long nj = 0;
    for (const auto& cell : config.second) {
      total += risingLog(b, cell.second);
      nj += cell.second;
    }
    total -= risingLog(a, nj);
  }
  return total;
}

double kernelScore(const Data& d, int32_t child, std::vector<int32_t> parents, ScoreKind kind,
                   double ess) {
  const int32_t k = static_cast<int32_t>(parents.size());
  double out = 0;
  dagk::familyScores(d.coded(), &child, parents.data(), 1, k, kind, ess, &out, 1);
  return out;
}

struct Family {
  int32_t child;
  std::vector<int32_t> parents;
};

TEST(ScoreRange, BDeuOverTheWholePositiveRangeOfEss) {
  // Arities up to 4e4, so that q and q r reach 1e9 and a family with three parents goes through
  // the sorted (sparse) counts.
  const Data d(40, {2, 3, 5, 40000, 25000}, 11);
  const Family families[] = {{0, {}}, {1, {0}}, {2, {0, 1}}, {0, {3}}, {3, {1}}, {1, {3, 4, 2}}};
  const double esses[] = {5e-324, 1e-320, 1e-310, DBL_MIN, 1e-300, 1e-30, 1e-6, 1, 7.5, 4095, 4096,
                          1e5, 1e10, 1e20, 1e100, 1e300, 1e307, 1e308, DBL_MAX};
  for (const Family& f : families)
    for (double ess : esses) {
      const double got = kernelScore(d, f.child, f.parents, ScoreKind::BDeu, ess);
      const long double want = reference(d, f.child, f.parents, ess, false);
      ASSERT_TRUE(std::isfinite(got)) << "ess " << ess << ", child " << f.child;
      EXPECT_NEAR(got, static_cast<double>(want), 1e-12 * std::max(1.0L, std::fabs(want)))
          << "ess " << ess << ", child " << f.child << ", " << f.parents.size() << " parents";
    }
}

TEST(ScoreRange, K2AtAritiesOfThousands) {
  const Data d(60, {5000, 4096, 3, 70000}, 12);
  const Family families[] = {{0, {}}, {0, {2}}, {1, {2}}, {3, {0}}, {2, {3}}};
  for (const Family& f : families) {
    const double got = kernelScore(d, f.child, f.parents, ScoreKind::K2, 1);
    const long double want = reference(d, f.child, f.parents, 1, true);
    EXPECT_NEAR(got, static_cast<double>(want), 1e-12 * std::max(1.0L, std::fabs(want)))
        << "child " << f.child;
  }
}

// As ess grows the prior pins every cell's probability at 1/r, and as it shrinks each
// configuration puts its weight on the child values it has seen: the limits of the score.
TEST(ScoreRange, LimitsOfTinyAndHugeEss) {
  const Data d(30, {3, 2}, 13);
  const double huge = kernelScore(d, 0, {1}, ScoreKind::BDeu, DBL_MAX);
  EXPECT_NEAR(huge, -30 * std::log(3.0), 1e-9);
  const double tiny = kernelScore(d, 0, {1}, ScoreKind::BDeu, 5e-324);
  EXPECT_LT(tiny, -700);
  EXPECT_TRUE(std::isfinite(tiny));
}

}  // namespace
