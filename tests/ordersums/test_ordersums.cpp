// Kernel tests of the order-space sums: the log-space rule bit for bit, the subset sums against
// the plain recursive visiting order, and independence from the thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "ordersums/logspace.h"
#include "ordersums/logsum.h"
#include "ordersums/subsetsums.h"
#include "ordersums/zetatransforms.h"
#include "tests/host/tripped_probe.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(LogSpaceAdd, OperandOrderShowsInTheLastBit) {
  EXPECT_TRUE(sameBits(dagk::logSpaceAdd(1, 2), 2.3132616875182226));
  EXPECT_TRUE(sameBits(dagk::logSpaceAdd(2, 1), 2.313261687518223));
  EXPECT_FALSE(sameBits(dagk::logSpaceAdd(1, 2), dagk::logSpaceAdd(2, 1)));
}

TEST(LogSpaceAdd, SpecialValuesAndCutOff) {
  struct Case { double base, addend, sum; };
  const Case cases[] = {
      {-kInf, 5, 5}, {5, -kInf, 5}, {0, 0, 0.6931471805599453}, {0, 100, 100}, {0, 100.5, 100.5},
      {kInf, 3, kInf}, {3, kInf, kInf}, {kInf, -kInf, kInf}, {-kInf, kInf, kInf},
      {-kInf, -kInf, -kInf}, {kInf, kInf, kNaN}, {kNaN, 1, kNaN}, {1, kNaN, kNaN},
      {-kInf, kNaN, kNaN}, {200, 0, 200}, {0, 200, 200},
  };
  for (const Case& c : cases) {
    const double got = dagk::logSpaceAdd(c.base, c.addend);
    if (std::isnan(c.sum))
      EXPECT_TRUE(std::isnan(got)) << c.base << " " << c.addend;
    else
      EXPECT_TRUE(sameBits(got, c.sum)) << c.base << " " << c.addend << " gave " << got;
  }
}

TEST(VectorLogSum, FoldsWithEachElementAsTheBase) {
  const double up[] = {1, 2, 3}, down[] = {3, 2, 1};
  EXPECT_TRUE(sameBits(dagk::vectorLogSum(up, 3), 3.4076059644443806));
  EXPECT_TRUE(sameBits(dagk::vectorLogSum(down, 3), 3.40760596444438));
  const double one[] = {kNaN};
  EXPECT_TRUE(std::isnan(dagk::vectorLogSum(one, 1)));
  const double zeros[] = {-kInf, -kInf}, high[] = {200, 0};
  EXPECT_EQ(dagk::vectorLogSum(zeros, 2), -kInf);
  EXPECT_EQ(dagk::vectorLogSum(high, 2), 200);
}

TEST(PairLogSum, ThreadCountChangesNoBit) {
  const int32_t count = 100003;  // above the threading threshold, not a multiple of any team
  std::mt19937_64 rng(3);
  std::normal_distribution<double> normal(0, 30);
  std::vector<double> a(count), b(count), one(count), many(count);
  for (int32_t i = 0; i < count; ++i) {
    a[i] = normal(rng);
    b[i] = i % 97 == 0 ? -kInf : normal(rng);
  }
  dagk::pairLogSum(a.data(), b.data(), one.data(), count, 1);
  for (int32_t i = 0; i < count; ++i) ASSERT_TRUE(sameBits(one[i], dagk::logSpaceAdd(a[i], b[i])));
  for (int threads : {2, 7, 15}) {
    dagk::pairLogSum(a.data(), b.data(), many.data(), count, threads);
    EXPECT_TRUE(sameBits(one, many)) << threads << " threads";
  }
}

// The plain recursive form of the sums: node 0 decided first, each node first left out, so
// masks complete in increasing order of the bit-reversed mask. Slow and obviously in order.
struct Recursive {
  const std::vector<double>& alpha;
  std::vector<double>& sums;
  int n;
  bool forward;

  void helper(uint32_t mask, int depth) {
    if (depth < n) {
      helper(mask, depth + 1);
      helper(mask | (1u << depth), depth + 1);
      return;
    }
    const size_t rows = size_t{1} << n;
    const uint32_t full = static_cast<uint32_t>(rows - 1);
    double acc = -kInf;
    for (int i = 0; i < n; ++i) {
      if (!(mask >> i & 1)) continue;
      const uint32_t rest = mask - (1u << i);
      const size_t row = forward ? rest : full - mask;
      acc = dagk::logSpaceAdd(acc, alpha[i * rows + row] + sums[rest]);
    }
    sums[mask] = mask == 0 ? 0.0 : acc;
  }
};

std::vector<double> recursiveSums(const std::vector<double>& alpha, int n, bool forward) {
  std::vector<double> sums(size_t{1} << n, kNaN);
  Recursive{alpha, sums, n, forward}.helper(0, 0);
  return sums;
}

std::vector<double> kernelSums(const std::vector<double>& alpha, int n, bool forward, int threads) {
  std::vector<double> sums(size_t{1} << n, kNaN);
  if (forward)
    dagk::forwardOrderSums(alpha.data(), n, sums.data(), threads);
  else
    dagk::backwardOrderSums(alpha.data(), n, sums.data(), threads);
  return sums;
}

// Random terms; entries never read (row holds the column's own node) are NaN, so reading one
// shows in the result.
std::vector<double> randomAlpha(int n, uint64_t seed) {
  const size_t rows = size_t{1} << n;
  std::vector<double> alpha(rows * n);
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> normal(0, 1);
  for (int i = 0; i < n; ++i)
    for (size_t r = 0; r < rows; ++r) alpha[i * rows + r] = (r >> i & 1) ? kNaN : normal(rng);
  return alpha;
}

TEST(OrderSums, SameBitsAsTheRecursiveOrder) {
  for (int n = 0; n <= 13; ++n) {
    const std::vector<double> alpha = randomAlpha(n, 100 + n);
    for (bool forward : {true, false})
      EXPECT_TRUE(sameBits(kernelSums(alpha, n, forward, 1), recursiveSums(alpha, n, forward)))
          << "n = " << n << (forward ? " forward" : " backward");
  }
}

TEST(OrderSums, ThreadCountChangesNoBit) {
  for (int n : {14, 15, 17}) {
    const std::vector<double> alpha = randomAlpha(n, 200 + n);
    for (bool forward : {true, false}) {
      const std::vector<double> reference = recursiveSums(alpha, n, forward);
      for (int threads : {1, 2, 5, 15, 32})
        EXPECT_TRUE(sameBits(kernelSums(alpha, n, forward, threads), reference))
            << "n = " << n << ", " << threads << " threads" << (forward ? " forward" : " backward");
    }
  }
}

TEST(OrderSums, WorkedExampleAndSmallCases) {
  const std::vector<double> alpha = {0, kNaN, 1, kNaN, 2, 3, kNaN, kNaN};
  const std::vector<double> left = {0, 0, 2, 3.6931471805599454};
  const std::vector<double> right = {0, 1, 3, 3.6931471805599454};
  EXPECT_TRUE(sameBits(kernelSums(alpha, 2, true, 0), left));
  EXPECT_TRUE(sameBits(kernelSums(alpha, 2, false, 0), right));

  EXPECT_TRUE(sameBits(kernelSums({}, 0, true, 0), std::vector<double>{0.0}));
  EXPECT_TRUE(sameBits(kernelSums({}, 0, false, 0), std::vector<double>{0.0}));
  EXPECT_TRUE(sameBits(kernelSums({-1.5, kNaN}, 1, true, 0), std::vector<double>{0.0, -1.5}));
  EXPECT_TRUE(sameBits(kernelSums({-1.5, kNaN}, 1, false, 0), std::vector<double>{0.0, -1.5}));

  const std::vector<double> zeros(8 * 3, 0.0);
  for (bool forward : {true, false})
    EXPECT_TRUE(sameBits(kernelSums(zeros, 3, forward, 0)[7], 1.791759469228055));
}

TEST(CombineOrderSums, WorkedExample) {
  const double left[] = {0, 0, 2, 3.6931471805599454}, right[] = {0, 1, 3, 3.6931471805599454};
  double out[4];
  dagk::combineOrderSums(0, left, right, 2, out);
  EXPECT_TRUE(sameBits(std::vector<double>(out, out + 4), {3, -kInf, 2, -kInf}));
  dagk::combineOrderSums(1, left, right, 2, out);
  EXPECT_TRUE(sameBits(std::vector<double>(out, out + 4), {1, 0, -kInf, -kInf}));
}

TEST(CombineOrderSums, NodeCountOfARowCount) {
  EXPECT_EQ(dagk::nodesOfRows(1), 0);
  EXPECT_EQ(dagk::nodesOfRows(3), 1);
  for (int k = 1; k <= 30; ++k) {
    const int64_t p = int64_t{1} << k;
    EXPECT_EQ(dagk::nodesOfRows(static_cast<int32_t>(p)), k);
    EXPECT_EQ(dagk::nodesOfRows(static_cast<int32_t>(p - 1)), k - 1);
    if (k < 30) {
      EXPECT_EQ(dagk::nodesOfRows(static_cast<int32_t>(p + 1)), k);
    }
  }
  EXPECT_EQ(dagk::nodesOfRows(INT32_MAX), 30);
}

// The argmax transform from 2^16 rows on, where the table spans several blocks: each entry's mask
// must be that of a set it reaches whose value it holds, the smallest one among equal best
// values, on one thread or many. The reference is the plain sweep over (value, mask) pairs,
// item by item over the whole table.
void referenceArgMax(std::vector<double>& x, std::vector<uint32_t>& arg, int32_t m, bool super) {
  const size_t size = size_t{1} << m;
  for (size_t u = 0; u < size; ++u) arg[u] = static_cast<uint32_t>(u);
  for (int32_t b = 0; b < m; ++b)
    for (size_t u = 0; u < size; ++u) {
      if (u >> b & 1) continue;
      const size_t to = super ? u : u | size_t{1} << b;
      const size_t from = super ? u | size_t{1} << b : u;
      if (x[from] > x[to] || (x[from] == x[to] && arg[from] < arg[to])) {
        x[to] = x[from];
        arg[to] = arg[from];
      }
    }
}

TEST(SubsetArgMax, RightAcrossBlocksOnAnyThreadCount) {
  std::mt19937_64 rng(16);
  for (int32_t m : {16, 17, 19, 22}) {
    const size_t size = size_t{1} << m;
    // Few distinct values, so that most entries are decided by the tie rule; at 2^22 all equal.
    std::vector<double> x(size);
    std::uniform_int_distribution<int> pick(0, m == 22 ? 0 : 3);
    for (double& v : x) v = pick(rng);
    for (auto dir : {dagk::TransformDirection::kSubsets, dagk::TransformDirection::kSupersets}) {
      const bool super = dir == dagk::TransformDirection::kSupersets;
      std::vector<double> want = x;
      std::vector<uint32_t> wantArg(size);
      referenceArgMax(want, wantArg, m, super);
      for (int threads : {1, 6}) {
        std::vector<double> y = x;
        std::vector<uint32_t> arg(size, 0xdeadbeef);
        dagk::subsetArgMax(y.data(), arg.data(), m, dir, threads);
        size_t wrong = 0;
        for (size_t u = 0; u < size; ++u) {
          const uint32_t a = arg[u];
          const bool reached = super ? (a & u) == u : (a & ~static_cast<uint32_t>(u)) == 0;
          wrong += a >= size || !reached || x[a] != y[u] || a != wantArg[u] || y[u] != want[u];
        }
        EXPECT_EQ(wrong, 0u) << "2^" << m << " rows, " << (super ? "supersets" : "subsets")
                             << ", " << threads << " threads";
      }
    }
  }
}

// Every kernel that can run long stops soon after the probe first says "interrupted", on one
// thread or several: the throw comes once the workers have stopped, within the 0.1 s a user's
// Ctrl-C is allowed (the uninterrupted calls take several times longer on one thread).
TEST(Interruption, LongKernelsStopSoonAfterTheProbeTrips) {
  const int32_t n = 20;
  const size_t rows = size_t{1} << n;
  std::vector<double> alpha(rows * n, 0.0), out(rows), other(rows, 0.0);
  const int32_t pairs = 1 << 23;
  std::vector<double> a(pairs, 1.0), y(pairs);
  struct Case {
    const char* name;
    std::function<void(int)> call;
  };
  const Case cases[] = {
      {"forwardOrderSums", [&](int t) { dagk::forwardOrderSums(alpha.data(), n, out.data(), t); }},
      {"backwardOrderSums", [&](int t) { dagk::backwardOrderSums(alpha.data(), n, out.data(), t); }},
      {"pairLogSum", [&](int t) { dagk::pairLogSum(a.data(), a.data(), y.data(), pairs, t); }},
      {"vectorLogSum", [&](int) { y[0] = dagk::vectorLogSum(a.data(), pairs); }},
  };
  for (const Case& c : cases) {
    for (int threads : {1, 4}) {
      dagk_test::TimedProbe probe(0.002);
      EXPECT_THROW(c.call(threads), dagk::Interrupted) << c.name << ", " << threads << " threads";
      EXPECT_LT(probe.latency(), dagk_test::kStopLatency) << c.name << ", " << threads << " threads";
    }
  }
  dagk_test::TrippedProbe tripped(0);
  EXPECT_THROW(dagk::combineOrderSums(1, other.data(), other.data(), n, out.data()),
               dagk::Interrupted);
}

}  // namespace
