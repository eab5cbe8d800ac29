// Log-gamma kernel against a 200-bit reference and against the evaluation rules bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "arrays/loggamma.h"

namespace {

struct RefPoint {
  double x, exact, rules;
};

std::vector<RefPoint> loadReference() {
  std::ifstream in(DAGK_LOGGAMMA_REFERENCE);
  std::vector<RefPoint> pts;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string x, exact, rules;
    fields >> x >> exact >> rules;
    pts.push_back({std::strtod(x.c_str(), nullptr), std::strtod(exact.c_str(), nullptr),
                   std::strtod(rules.c_str(), nullptr)});
  }
  return pts;
}

// Distance in units in the last place between two finite doubles of any sign.
int64_t ulpDistance(double a, double b) {
  auto ordered = [](double v) {
    int64_t i;
    std::memcpy(&i, &v, sizeof i);
    return i < 0 ? INT64_MIN - i : i;
  };
  const int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Near the zeros of ln Gamma at 1 and 2 a relative measure is meaningless: the approximation is
// held to an absolute error there instead.
constexpr double kNearZero = 0.05;
constexpr double kAbsTolNearZero = 4e-16;
constexpr int64_t kMaxUlps = 4;

TEST(LogGamma, MatchesHighPrecisionReference) {
  const std::vector<RefPoint> pts = loadReference();
  ASSERT_GT(pts.size(), 500u);
  int64_t worstUlps = 0;
  double worstAt = 0, worstAbs = 0;
  for (const RefPoint& p : pts) {
    const double got = dagk::evalLogGamma(p.x);
    if (std::fabs(p.exact) < kNearZero) {
      EXPECT_NEAR(got, p.exact, kAbsTolNearZero) << "x = " << p.x;
      worstAbs = std::max(worstAbs, std::fabs(got - p.exact));
      continue;
    }
    const int64_t u = ulpDistance(got, p.exact);
    EXPECT_LE(u, kMaxUlps) << "x = " << p.x;
    if (u > worstUlps) {
      worstUlps = u;
      worstAt = p.x;
    }
  }
  std::printf("worst error %lld ulp at x = %.17g; near the zeros at 1 and 2, %.3g absolute\n",
              static_cast<long long>(worstUlps), worstAt, worstAbs);
  RecordProperty("worst_ulps", static_cast<int>(worstUlps));
}

TEST(LogGamma, FollowsTheEvaluationRulesBitForBit) {
  for (const RefPoint& p : loadReference())
    EXPECT_TRUE(sameBits(dagk::evalLogGamma(p.x), p.rules))
        << "x = " << p.x << ": " << dagk::evalLogGamma(p.x) << " vs " << p.rules;
}

TEST(LogGamma, SpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(sameBits(dagk::evalLogGamma(1.0), 0.0));
  EXPECT_TRUE(sameBits(dagk::evalLogGamma(2.0), 0.0));
  EXPECT_EQ(dagk::evalLogGamma(0.0), inf);
  EXPECT_EQ(dagk::evalLogGamma(-0.0), inf);
  EXPECT_EQ(dagk::evalLogGamma(inf), inf);
  for (double x : {-1.0, -0.5, -1e300, -inf, nan}) EXPECT_TRUE(std::isnan(dagk::evalLogGamma(x))) << x;
  // So small that x + 1 == 1: the correction -ln x alone.
  EXPECT_TRUE(sameBits(dagk::evalLogGamma(1e-20), -std::log(1e-20)));
  EXPECT_NEAR(dagk::evalLogGamma(0.5), 0.5 * std::log(M_PI), 4e-16);
}

TEST(LogGamma, IntervalBoundsJoinSmoothly) {
  for (double b : {0.5, 0.6796875, 1.5, 4.0, 12.0}) {
    const double below = dagk::evalLogGamma(b);
    const double above = dagk::evalLogGamma(std::nextafter(b, 100.0));
    EXPECT_NEAR(below, above, 1e-14 * std::max(1.0, std::fabs(below))) << "bound " << b;
  }
}

TEST(MultiLogGamma, LiteralValues) {
  EXPECT_EQ(dagk::evalMultiLogGamma(5, 2), 6.204155344115088);
  EXPECT_EQ(dagk::evalMultiLogGamma(5, 3), 9.140644699192542);
  const double zero = dagk::evalMultiLogGamma(3.7, 0);
  EXPECT_EQ(zero, 0.0);
  EXPECT_TRUE(std::signbit(zero));
  for (double x : {0.1, 5.0, -3.0}) EXPECT_EQ(dagk::evalMultiLogGamma(x, -1), 0.5723649429247);
  EXPECT_TRUE(std::isnan(dagk::evalMultiLogGamma(5, std::nan(""))));
}

TEST(MultiLogGamma, TermCountFollowsRealCounter) {
  for (double x : {0.3, 1.0, 7.25, 40.0}) {
    EXPECT_TRUE(sameBits(dagk::evalMultiLogGamma(x, 1), dagk::evalLogGamma(x))) << x;
    // d = 2.5 adds the terms i = 0, 1, 2, with the leading term from 2.5 itself.
    const double lead = ((2.5 - 1.0) * 2.5 * 0.25) * 1.1447298858494;
    const double expect = ((lead + dagk::evalLogGamma(x)) + dagk::evalLogGamma(x - 0.5)) +
                          dagk::evalLogGamma(x - 1.0);
    EXPECT_TRUE(sameBits(dagk::evalMultiLogGamma(x, 2.5), expect)) << x;
  }
}

TEST(LogGammaArray, EveryElementWrittenForAnyLength) {
  // Lengths around the thread split, so every chunk boundary is crossed.
  for (size_t n : {size_t{0}, size_t{1}, size_t{32767}, size_t{65536}, size_t{300001}}) {
    std::vector<double> x(n), out(n, std::nan("")), multi(n, std::nan(""));
    for (size_t k = 0; k < n; ++k) x[k] = 0.001 + 0.37 * static_cast<double>(k % 1000);
    dagk::logGammaArray(x.data(), out.data(), n);
    dagk::multiLogGammaArray(x.data(), 3, multi.data(), n);
    for (size_t k = 0; k < n; ++k) {
      ASSERT_TRUE(sameBits(out[k], dagk::evalLogGamma(x[k]))) << k;
      ASSERT_TRUE(sameBits(multi[k], dagk::evalMultiLogGamma(x[k], 3))) << k;
    }
  }
}

}  // namespace
