// The family-score kernel against a direct count with a map and the textbook sums.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "host/interrupt.h"
#include "scores/localscores.h"

namespace {

using dagk::ScoreKind;

struct Data {
  int32_t nRecords;
  std::vector<int32_t> arities;
  std::vector<std::vector<int32_t>> cols;  // 0-based codes
  std::vector<const int32_t*> ptrs;

  Data(int32_t n, std::vector<int32_t> ar, unsigned seed) : nRecords(n), arities(std::move(ar)) {
    std::mt19937 rng(seed);
    for (int32_t a : arities) {
      std::vector<int32_t> c(static_cast<size_t>(n));
      // Skewed values, so that some configurations are frequent and many never occur.
      for (auto& v : c) v = std::min<int32_t>(a - 1, static_cast<int32_t>(std::geometric_distribution<int>(0.4)(rng)));
      cols.push_back(std::move(c));
    }
    for (auto& c : cols) ptrs.push_back(c.data());
  }
  dagk::CodedData coded() const {
    return {ptrs.data(), nRecords, static_cast<int32_t>(arities.size()), arities.data()};
  }
};

// The score straight from its definition: counts in a map keyed by the parents' values.
double reference(const Data& d, int32_t child, const std::vector<int32_t>& parents, ScoreKind kind, double ess) {
  std::map<std::vector<int32_t>, std::map<int32_t, long>> counts;
  for (int32_t i = 0; i < d.nRecords; ++i) {
    std::vector<int32_t> key;
    for (int32_t p : parents) key.push_back(d.cols[p][i]);
    counts[key][d.cols[child][i]] += 1;
  }
  double q = 1;
  for (int32_t p : parents) q *= d.arities[p];
  const double r = d.arities[child];
  double s = 0;
  for (auto& [key, byValue] : counts) {
    long nj = 0;
    for (auto& [v, n] : byValue) nj += n;
    for (auto& [v, n] : byValue) {
      if (kind == ScoreKind::BIC) s += n * std::log(double(n) / nj);
      if (kind == ScoreKind::BDeu) s += std::lgamma(ess / (q * r) + n) - std::lgamma(ess / (q * r));
      if (kind == ScoreKind::K2) s += std::lgamma(1.0 + n);
    }
    if (kind == ScoreKind::BDeu) s += std::lgamma(ess / q) - std::lgamma(ess / q + nj);
    if (kind == ScoreKind::K2) s += std::lgamma(r) - std::lgamma(r + nj);
  }
  if (kind == ScoreKind::BIC && d.nRecords > 0) s -= 0.5 * std::log(double(d.nRecords)) * q * (r - 1);
  return s;
}

// Families as rows of a padded parent matrix (-1 = none), column-major as the kernel takes it.
struct Families {
  std::vector<int32_t> child;
  std::vector<std::vector<int32_t>> rows;
  int32_t k = 0;
  std::vector<int32_t> matrix() const {
    const size_t m = child.size();
    std::vector<int32_t> out(m * static_cast<size_t>(k), -1);
    for (size_t f = 0; f < m; ++f)
      for (size_t p = 0; p < rows[f].size(); ++p) out[f + p * m] = rows[f][p];
    return out;
  }
  std::vector<double> score(const Data& d, ScoreKind kind, double ess, int threads = 0) const {
    std::vector<double> out(child.size(), 12345.0);
    const auto par = matrix();
    dagk::familyScores(d.coded(), child.data(), par.data(), static_cast<int32_t>(child.size()), k, kind, ess, out.data(),
                       threads);
    return out;
  }
};

Families randomFamilies(int32_t nVars, int32_t k, int32_t m, unsigned seed) {
  std::mt19937 rng(seed);
  Families fam;
  fam.k = k;
  for (int32_t f = 0; f < m; ++f) {
    std::vector<int32_t> nodes(static_cast<size_t>(nVars));
    for (int32_t j = 0; j < nVars; ++j) nodes[static_cast<size_t>(j)] = j;
    std::shuffle(nodes.begin(), nodes.end(), rng);
    const int32_t kk = std::uniform_int_distribution<int32_t>(0, k)(rng);
    fam.child.push_back(nodes[0]);
    fam.rows.emplace_back(nodes.begin() + 1, nodes.begin() + 1 + kk);
  }
  return fam;
}

struct Case {
  const char* what;
  int32_t nRecords;
  std::vector<int32_t> arities;
  int32_t k;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class FamilyScoresVsReference : public ::testing::TestWithParam<Case> {};

TEST_P(FamilyScoresVsReference, AllThreeScores) {
  const Case& c = GetParam();
  const Data d(c.nRecords, c.arities, 7);
  const Families fam = randomFamilies(static_cast<int32_t>(c.arities.size()), c.k, 40, 11);
  for (ScoreKind kind : {ScoreKind::BDeu, ScoreKind::K2, ScoreKind::BIC}) {
    const double ess = 2.5;
    const auto got = fam.score(d, kind, ess);
    for (size_t f = 0; f < got.size(); ++f) {
      const double want = reference(d, fam.child[f], fam.rows[f], kind, ess);
      EXPECT_NEAR(got[f], want, 1e-9 * std::max(1.0, std::fabs(want))) << c.what << " family " << f;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FamilyScoresVsReference,
    ::testing::Values(
        Case{"binary, dense tables", 500, {2, 2, 2, 2, 2, 2}, 3},
        Case{"mixed arities", 300, {3, 2, 5, 4, 2, 3, 1}, 4},
        // q r far above the records: the sorted path.
        Case{"many configurations", 60, {9, 8, 7, 9, 8, 7, 9, 8}, 6},
        // 300^8 configurations outgrow 62-bit keys: ranks replace them on the way.
        Case{"keys beyond 62 bits", 50, {300, 300, 300, 300, 300, 300, 300, 300, 300, 300}, 9},
        Case{"one record", 1, {3, 3, 3, 3}, 3}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(FamilyScores, ParentOrderAndThreadCountChangeNoBit) {
  const Data d(2000, {3, 2, 4, 2, 3, 5, 2, 2, 3, 60, 70, 80}, 3);
  Families fam = randomFamilies(12, 5, 200, 5);
  const auto one = fam.score(d, ScoreKind::BDeu, 1.0, 1);
  const auto four = fam.score(d, ScoreKind::BDeu, 1.0, 4);
  std::mt19937 rng(9);
  for (auto& row : fam.rows) std::shuffle(row.begin(), row.end(), rng);
  const auto shuffled = fam.score(d, ScoreKind::BDeu, 1.0);
  for (size_t f = 0; f < one.size(); ++f) {
    EXPECT_EQ(one[f], four[f]) << f;
    EXPECT_EQ(one[f], shuffled[f]) << f;
  }
}

TEST(FamilyScores, PaddingAnywhereAndNoParents) {
  const Data d(400, {2, 3, 4}, 1);
  // Row 0: parents {1, 2} with the padding first; row 1: no parent in a k = 2 matrix.
  const std::vector<int32_t> child{0, 0};
  const std::vector<int32_t> par{-1, -1, 2, -1, 1, -1};  // column-major 2 x 3
  std::vector<double> out(2);
  dagk::familyScores(d.coded(), child.data(), par.data(), 2, 3, ScoreKind::K2, 1.0, out.data());
  EXPECT_NEAR(out[0], reference(d, 0, {1, 2}, ScoreKind::K2, 1.0), 1e-9 * std::fabs(out[0]));
  EXPECT_NEAR(out[1], reference(d, 0, {}, ScoreKind::K2, 1.0), 1e-9 * std::fabs(out[1]));
  // k = 0 takes no parent matrix at all.
  dagk::familyScores(d.coded(), child.data(), nullptr, 2, 0, ScoreKind::K2, 1.0, out.data());
  EXPECT_EQ(out[0], out[1]);
}

TEST(FamilyScores, NoRecordsScoreZero) {
  const Data d(0, {2, 3}, 1);
  const std::vector<int32_t> child{0, 1};
  const std::vector<int32_t> par{1, 0};
  for (ScoreKind kind : {ScoreKind::BDeu, ScoreKind::K2, ScoreKind::BIC}) {
    std::vector<double> out(2, 1.0);
    dagk::familyScores(d.coded(), child.data(), par.data(), 2, 1, kind, 1.0, out.data());
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
  }
}

TEST(FamilyScores, InterruptStopsAndThrowsOnTheCallingThread) {
  const Data d(1000, {2, 2, 2}, 1);
  Families fam = randomFamilies(3, 2, 500, 2);
  dagk::setInterruptProbe([] { return true; });
  EXPECT_THROW(fam.score(d, ScoreKind::BDeu, 1.0), dagk::Interrupted);
  dagk::setInterruptProbe(nullptr);
  EXPECT_NO_THROW(fam.score(d, ScoreKind::BDeu, 1.0));
}

TEST(FamilyScores, EncodeColumnRefusesFirstBadValue) {
  std::vector<int32_t> codes(4);
  const double ok[] = {1, 2, 3, 1};
  EXPECT_EQ(dagk::encodeColumn(ok, 4, 3, codes.data()), -1);
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 1, 2, 0}));
  const double frac[] = {1, 2.5, 3, 1};
  EXPECT_EQ(dagk::encodeColumn(frac, 4, 3, codes.data()), 1);
  const double nan[] = {1, 2, NAN, 1};
  EXPECT_EQ(dagk::encodeColumn(nan, 4, 3, codes.data()), 2);
  const double high[] = {1, 2, 3, 4};
  EXPECT_EQ(dagk::encodeColumn(high, 4, 3, codes.data()), 3);
  const uint64_t huge[] = {1, UINT64_MAX};
  EXPECT_EQ(dagk::encodeColumn(huge, 2, 3, codes.data()), 1);
  const int8_t neg[] = {0, 1};
  EXPECT_EQ(dagk::encodeColumn(neg, 2, 3, codes.data()), 0);
}

}  // namespace
