// The independence-test kernel: the chi-square tail against closed forms of the incomplete gamma,
// the statistics' invariances, and interruption.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "host/interrupt.h"
#include "scores/citest.h"

namespace {

// Q(n, x) for a whole n: e^-x sum_{k < n} x^k / k!, summed in long double.
double integerQ(int n, double x) {
  long double term = 1.0L, sum = 0.0L;
  for (int k = 0; k < n; ++k) {
    sum += term;
    term *= x / (k + 1);
  }
  return static_cast<double>(sum * std::exp(static_cast<long double>(-x)));
}

TEST(UpperGamma, MatchesClosedFormsAcrossTheRange) {
  // Both branches (series below a + 1, continued fraction above), tiny and huge tails.
  for (double x : {1e-8, 0.01, 0.3, 0.99, 1.0, 1.7, 2.5, 4.0, 9.0, 20.0, 45.0, 120.0, 600.0}) {
    // x^a e^-x carries the rounding of a log near x: relative 1e-16 x of error in the far tail.
    const double half = std::erfc(std::sqrt(x));
    EXPECT_NEAR(dagk::upperGammaRegularized(0.5, x), half, (1e-14 + 1e-16 * x) * half) << x;
    for (int n : {1, 2, 3, 7, 30, 200}) {
      const double want = integerQ(n, x);
      if (want < 1e-280) continue;
      EXPECT_NEAR(dagk::upperGammaRegularized(n, x), want, 2e-13 * want) << "a " << n << " x " << x;
    }
  }
}

TEST(UpperGamma, EdgesAndChiSquareTail) {
  EXPECT_EQ(dagk::upperGammaRegularized(3.0, 0.0), 1.0);
  EXPECT_EQ(dagk::upperGammaRegularized(3.0, INFINITY), 0.0);
  EXPECT_TRUE(std::isnan(dagk::upperGammaRegularized(0.0, 1.0)));
  EXPECT_TRUE(std::isnan(dagk::upperGammaRegularized(2.0, NAN)));
  EXPECT_EQ(dagk::chiSquareUpper(0.0, 4.0), 1.0);
  EXPECT_EQ(dagk::chiSquareUpper(5.0, 0.0), 1.0);
  // chi-square with 2 df: p = exp(-stat / 2); 3.841458820694124 is the 0.05 point of 1 df.
  EXPECT_NEAR(dagk::chiSquareUpper(7.0, 2.0), std::exp(-3.5), 1e-15);
  EXPECT_NEAR(dagk::chiSquareUpper(3.841458820694124, 1.0), 0.05, 1e-14);
  // Many degrees of freedom (strata of a large set): the median of chi-square(k) is near k.
  const double p = dagk::chiSquareUpper(1e5, 1e5);
  EXPECT_GT(p, 0.49);
  EXPECT_LT(p, 0.51);
}

struct Data {
  int32_t nRecords;
  std::vector<int32_t> arities;
  std::vector<std::vector<int32_t>> cols;
  std::vector<const int32_t*> ptrs;
  Data(int32_t n, std::vector<int32_t> ar, unsigned seed) : nRecords(n), arities(std::move(ar)) {
    std::mt19937 rng(seed);
    for (int32_t a : arities) {
      std::vector<int32_t> c(static_cast<size_t>(n));
      for (auto& v : c) v = static_cast<int32_t>(rng() % static_cast<unsigned>(a));
      cols.push_back(std::move(c));
    }
    // Column 1 follows column 0 most of the time, so that some tests reject.
    for (int32_t i = 0; i < n; ++i)
      if (rng() % 4 != 0) cols[1][i] = cols[0][i] % arities[1];
    for (auto& c : cols) ptrs.push_back(c.data());
  }
  dagk::CodedData coded() const { return {ptrs.data(), nRecords, static_cast<int32_t>(arities.size()), arities.data()}; }
};

struct Batch {
  std::vector<int32_t> x, y, given;
  int32_t m = 0, k = 3;
  explicit Batch(int32_t nVars) {
    for (int32_t a = 0; a < nVars; ++a)
      for (int32_t b = 0; b < nVars; ++b)
        if (a != b) {
          x.push_back(a);
          y.push_back(b);
          ++m;
        }
    given.assign(static_cast<size_t>(m * k), -1);
    for (int32_t t = 0; t < m; ++t)
      for (int32_t c = 0, v = 0; c < k && v < nVars; ++v)
        if (v != x[t] && v != y[t] && (v + t) % 2 == 0) given[static_cast<size_t>(t + c++ * m)] = v;
  }
};

TEST(CiTests, SameBitsOnAnyThreadCount) {
  const Data d(5000, {2, 3, 4, 2, 3, 2}, 11);
  const Batch b(6);
  for (auto kind : {dagk::CiStatistic::G2, dagk::CiStatistic::X2}) {
    std::vector<double> p1(b.m), s1(b.m), f1(b.m), p8(b.m), s8(b.m), f8(b.m);
    dagk::ciTests(d.coded(), b.x.data(), b.y.data(), b.given.data(), b.m, b.k, kind, p1.data(), s1.data(), f1.data(), 1);
    dagk::ciTests(d.coded(), b.x.data(), b.y.data(), b.given.data(), b.m, b.k, kind, p8.data(), s8.data(), f8.data(), 8);
    EXPECT_EQ(p1, p8);
    EXPECT_EQ(s1, s8);
    EXPECT_EQ(f1, f8);
    // x given y and y given x are one test, bit for bit.
    for (int32_t t = 0; t < b.m; ++t) {
      for (int32_t u = 0; u < b.m; ++u) {
        bool sameSet = true;
        for (int32_t c = 0; c < b.k; ++c) sameSet = sameSet && b.given[t + c * b.m] == b.given[u + c * b.m];
        if (b.x[t] == b.y[u] && b.y[t] == b.x[u] && sameSet) {
          EXPECT_EQ(s1[t], s1[u]);
        }
      }
    }
  }
}

TEST(CiTests, InterruptStopsAndThrowsOnTheCallingThread) {
  const Data d(2000, {2, 2, 3}, 5);
  const Batch b(3);
  std::vector<double> p(b.m), s(b.m), f(b.m);
  dagk::setInterruptProbe([] { return true; });
  EXPECT_THROW(dagk::ciTests(d.coded(), b.x.data(), b.y.data(), b.given.data(), b.m, b.k, dagk::CiStatistic::G2,
                             p.data(), s.data(), f.data()),
               dagk::Interrupted);
  dagk::setInterruptProbe(nullptr);
}

}  // namespace
