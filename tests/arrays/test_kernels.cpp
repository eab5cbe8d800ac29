// Kernel tests of the subscript rules, the histogram and the evidence slice.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "arrays/linearindex.h"
#include "arrays/slice.h"
#include "arrays/tally.h"
#include "arrays/loggamma.h"
#include "host/interrupt.h"
#include "tests/host/tripped_probe.h"

namespace {

using dagk::IndexPlanStatus;
using dagk::IndexRule;

TEST(LinearIndex, ScanChoosesTheRule) {
  struct Case {
    std::vector<double> sizes;
    IndexRule rule;
  } cases[] = {
      {{2, 2, 2}, IndexRule::kAllTwos},      {{2, 1, 2}, IndexRule::kOnesAndTwos},
      {{1, 3}, IndexRule::kGeneral},         {{3, 1}, IndexRule::kGeneral},
      {{0, -4, 1.5}, IndexRule::kAllTwos},   {{1.5, 1}, IndexRule::kOnesAndTwos},
      {{2, NAN}, IndexRule::kAllTwos},       {{2.0000001}, IndexRule::kGeneral},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dagk::chooseIndexRule(c.sizes.data(), static_cast<int32_t>(c.sizes.size())), c.rule);
}

TEST(LinearIndex, RefusesTablesBeyond32BitsAndNegativeShifts) {
  std::vector<double> twos(31, 2.0);
  EXPECT_EQ(dagk::planLinearIndex(twos.data(), 31).status, IndexPlanStatus::kTooManyCells);
  EXPECT_EQ(dagk::planLinearIndex(twos.data(), 30).status, IndexPlanStatus::kOk);
  const double big[] = {65536, 32768};
  EXPECT_EQ(dagk::planLinearIndex(big, 2).status, IndexPlanStatus::kTooManyCells);
  const double fits[] = {65536, 32767};
  EXPECT_EQ(dagk::planLinearIndex(fits, 2).status, IndexPlanStatus::kOk);
  const double shift[] = {1, 0, 2};
  const dagk::IndexPlan bad = dagk::planLinearIndex(shift, 3);
  EXPECT_EQ(bad.status, IndexPlanStatus::kNegativeShift);
  EXPECT_EQ(bad.faultDim, 1);
  // The last size feeds no shift.
  const double lastZero[] = {1, 2, 0};
  EXPECT_EQ(dagk::planLinearIndex(lastZero, 3).status, IndexPlanStatus::kOk);
}

TEST(LinearIndex, FarOutOfRangeSubscriptsFollowTheFormulaExactly) {
  const double sizes[] = {40000, 50000};
  const dagk::IndexPlan plan = dagk::planLinearIndex(sizes, 2);
  ASSERT_EQ(plan.status, IndexPlanStatus::kOk);
  // Column-major: rows (1, 2e9) and (-2e9, 1); 32-bit terms would overflow here.
  const double subs[] = {1, -2e9, 2e9, 1};
  double out[2];
  ASSERT_TRUE(dagk::linearIndex(plan, subs, 2, out));
  EXPECT_EQ(out[0], 1.0 + (2e9 - 1) * 40000.0);
  EXPECT_EQ(out[1], 1.0 + (-2e9 - 1));
  const double nanSub[] = {1, NAN, 1, 1};
  EXPECT_FALSE(dagk::linearIndex(plan, nanSub, 2, out));
  const double hugeSub[] = {1, 1, 3e9, 1};
  EXPECT_FALSE(dagk::linearIndex(plan, hugeSub, 2, out));
}

TEST(Tally, ThreadedCountsEqualASerialCount) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> v(1.0, 51.0);
  std::vector<double> x(3000000);
  for (double& e : x) e = v(rng);
  const dagk::TallyRange range = dagk::tallyRange(x.data(), x.size());
  ASSERT_TRUE(range.allAtLeastOne);
  const int32_t bins = dagk::tallyBinsFromData(range);
  EXPECT_EQ(bins, 50);
  ASSERT_TRUE(dagk::tallyInBounds(range, bins));
  std::vector<double> h(bins, 0.0), serial(bins, 0.0);
  dagk::tallyValues(x.data(), x.size(), bins, h.data());
  for (double e : x) serial[static_cast<int>(e) - 1] += 1;
  EXPECT_EQ(h, serial);
}

TEST(Tally, BoundsOfThePass) {
  const double x[] = {2.9, 1.0, 3.99};
  const dagk::TallyRange r = dagk::tallyRange(x, 3);
  EXPECT_TRUE(dagk::tallyInBounds(r, 3));
  EXPECT_FALSE(dagk::tallyInBounds(r, 2));
  const double low[] = {1.0, 0.999};
  EXPECT_FALSE(dagk::tallyInBounds(dagk::tallyRange(low, 2), 5));
  const double withNaN[] = {1.0, NAN, 2.0};
  EXPECT_FALSE(dagk::tallyInBounds(dagk::tallyRange(withNaN, 3), 5));
  const double huge[] = {3e9};
  const dagk::TallyRange hr = dagk::tallyRange(huge, 1);
  EXPECT_FALSE(dagk::tallyInBounds(hr, dagk::tallyBinsFromData(hr)));
}

// Reference: decode every row with divisions and re-encode it over the reduced sizes.
std::vector<std::pair<int64_t, double>> sliceByDivision(const dagk::SliceShape& s,
                                                        const std::vector<int64_t>& rows,
                                                        const std::vector<double>& vals) {
  std::vector<std::pair<int64_t, double>> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    int64_t rest = rows[i], reduced = 0, rstride = 1;
    bool keep = true;
    for (size_t d = 0; d < s.sizes.size(); ++d) {
      const int64_t sub = rest % s.sizes[d];
      rest /= s.sizes[d];
      if (s.observed[d] != dagk::kUnobserved) {
        keep &= sub == s.observed[d];
      } else {
        reduced += sub * rstride;
        rstride *= s.sizes[d];
      }
    }
    if (keep) out.push_back({reduced, vals[i]});
  }
  return out;
}

TEST(Slice, BlocksAndIncrementalDecodeEqualDivision) {
  std::mt19937 rng(11);
  int byBlocks = 0;
  for (int trial = 0; trial < 400; ++trial) {
    dagk::SliceShape s;
    const int dims = 1 + trial % 5;
    int64_t cells = 1;
    for (int d = 0; d < dims; ++d) {
      s.sizes.push_back(1 + static_cast<int32_t>(rng() % 5));
      cells *= s.sizes.back();
      s.observed.push_back(rng() % 2 ? dagk::kUnobserved
                                     : static_cast<int64_t>(rng() % (s.sizes.back() + 1)));
    }
    // Sparse, dense and gappy rows.
    std::vector<int64_t> rows;
    const int64_t keepOneIn = 1 + trial % 7 + (trial % 3 == 0 ? 20 : 0);
    for (int64_t r = 0; r < cells; ++r)
      if (static_cast<int64_t>(rng() % keepOneIn) == 0) rows.push_back(r);
    // Every tenth trial out of order under the entry by entry decode, which restarts there.
    byBlocks += dagk::sliceByBlocks(s, static_cast<int32_t>(rows.size()));
    if (trial % 10 == 0 && !dagk::sliceByBlocks(s, static_cast<int32_t>(rows.size())))
      std::shuffle(rows.begin(), rows.end(), rng);
    std::vector<double> vals(rows.size());
    for (size_t i = 0; i < vals.size(); ++i) vals[i] = static_cast<double>(i) + 0.5;
    std::vector<double> outV(rows.size());
    std::vector<int64_t> outR(rows.size());
    const int32_t kept = dagk::sliceEvidence(s, vals.data(), rows.data(),
                                             static_cast<int32_t>(rows.size()),
                                             static_cast<int32_t>(rows.size()), outV.data(), outR.data());
    const auto expect = sliceByDivision(s, rows, vals);
    ASSERT_EQ(kept, static_cast<int32_t>(expect.size())) << trial;
    for (int32_t i = 0; i < kept; ++i) {
      EXPECT_EQ(outR[i], expect[i].first) << trial;
      EXPECT_EQ(outV[i], expect[i].second) << trial;
    }
  }
  EXPECT_GT(byBlocks, 50);
  EXPECT_LT(byBlocks, 350);
}

// Many dimensions below the lowest observed one, and many above it: each costs a fixed amount of
// work. Had the bound of the first block been sought anew for every dimension below it, 100000
// dimensions would take seconds rather than milliseconds.
TEST(Slice, CostIsLinearInTheDimensions) {
  constexpr int32_t kDims = 100000;
  const int64_t rows[] = {0, 1, 2, 3};
  const double vals[] = {1.5, 2.5, 3.5, 4.5};
  for (const bool lastObserved : {true, false}) {
    dagk::SliceShape s;
    s.sizes.assign(kDims, 1);
    s.sizes[0] = s.sizes[1] = 2;
    s.observed.assign(kDims, dagk::kUnobserved);
    s.observed[lastObserved ? kDims - 1 : 2] = 0;
    const auto start = std::chrono::steady_clock::now();
    double outV[4];
    int64_t outR[4];
    const int32_t kept = dagk::sliceEvidence(s, vals, rows, 4, 4, outV, outR);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto expect =
        sliceByDivision(s, std::vector<int64_t>(rows, rows + 4), std::vector<double>(vals, vals + 4));
    ASSERT_EQ(kept, 4);
    for (int32_t i = 0; i < kept; ++i) {
      EXPECT_EQ(outR[i], expect[i].first);
      EXPECT_EQ(outV[i], expect[i].second);
    }
    EXPECT_LT(seconds, 1.0) << (lastObserved ? "last" : "third") << " dimension observed";
  }
}

TEST(Slice, WritesNoMoreThanItsCapacity) {
  dagk::SliceShape s{{4, 4}, {dagk::kUnobserved, 1}};
  // A corrupt column: the same rows twice.
  const int64_t rows[] = {4, 5, 6, 7, 4, 5, 6, 7};
  const double vals[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  double outV[4];
  int64_t outR[4];
  EXPECT_LE(dagk::sliceEvidence(s, vals, rows, 8, 4, outV, outR), 4);
}

// A large d holds one element for many seconds, and many dimensions make one block of rows
// long: both stop soon after the probe first says "interrupted".
TEST(Interruption, LongArrayKernelsStopSoonAfterTheProbeTrips) {
  const double x[] = {2e9, 2e9};
  double out[2];
  for (size_t n : {size_t{1}, size_t{2}}) {
    dagk_test::TimedProbe probe(0.005);
    EXPECT_THROW(dagk::multiLogGammaArray(x, 2e9, out, n), dagk::Interrupted) << n;
    EXPECT_LT(probe.latency(), dagk_test::kStopLatency) << n;
  }
  // Sizes of 1 keep the table small while the dimensions are many.
  const int32_t rows = 64, dims = 20000;
  std::vector<double> sizes(dims, 1.0), subs(static_cast<size_t>(rows) * dims, 1.0), index(rows);
  sizes[0] = 3.0;
  const dagk::IndexPlan plan = dagk::planLinearIndex(sizes.data(), dims);
  ASSERT_EQ(plan.status, dagk::IndexPlanStatus::kOk);
  dagk_test::TrippedProbe tripped(1);
  EXPECT_THROW(dagk::linearIndex(plan, subs.data(), rows, index.data()), dagk::Interrupted);
  std::vector<double> h(50, 0.0), values(1000000, 3.0);
  EXPECT_THROW(dagk::tallyValues(values.data(), values.size(), 50, h.data()), dagk::Interrupted);
  EXPECT_THROW(dagk::tallyRange(values.data(), values.size()), dagk::Interrupted);
}

// The slice's three passes over a large table: many blocks, one long block, and stepping
// through the entries. Each stops at its next interruption point.
TEST(Interruption, EvidenceSliceStopsInEachPass) {
  const int64_t no = dagk::kUnobserved;
  struct Case {
    const char* name;
    dagk::SliceShape shape;
    int32_t count;  // stored entries, in rows 0, stride, 2 stride, ...
    int64_t stride;
  };
  const Case cases[] = {
      {"many blocks", {{4, 1 << 18}, {1, no}}, 1 << 20, 1},
      {"one long block", {{1 << 18, 4}, {no, 1}}, 1 << 20, 1},
      {"entries", {{2, 1 << 18}, {0, no}}, 1 << 17, 4},
  };
  for (const Case& c : cases) {
    std::vector<double> values(c.count, 1.0), outValues(c.count);
    std::vector<int64_t> rows(c.count), outRows(c.count);
    for (int32_t i = 0; i < c.count; ++i) rows[i] = i * c.stride;
    ASSERT_EQ(dagk::sliceByBlocks(c.shape, c.count), std::string(c.name) != "entries") << c.name;
    const int32_t kept = dagk::sliceEvidence(c.shape, values.data(), rows.data(), c.count, c.count,
                                             outValues.data(), outRows.data());
    EXPECT_GT(kept, 1 << 16) << c.name;
    dagk_test::TrippedProbe tripped(0);
    EXPECT_THROW(dagk::sliceEvidence(c.shape, values.data(), rows.data(), c.count, c.count,
                                     outValues.data(), outRows.data()),
                 dagk::Interrupted)
        << c.name;
  }
}

}  // namespace
