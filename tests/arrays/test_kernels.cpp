// Kernel tests of the subscript rules, the histogram and the evidence slice.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "arrays/linearindex.h"
#include "arrays/slice.h"
#include "arrays/tally.h"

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

TEST(Slice, WritesNoMoreThanItsCapacity) {
  dagk::SliceShape s{{4, 4}, {dagk::kUnobserved, 1}};
  // A corrupt column: the same rows twice.
  const int64_t rows[] = {4, 5, 6, 7, 4, 5, 6, 7};
  const double vals[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  double outV[4];
  int64_t outR[4];
  EXPECT_LE(dagk::sliceEvidence(s, vals, rows, 8, 4, outV, outR), 4);
}

}  // namespace
