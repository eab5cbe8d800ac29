// Variable elimination kernel: posteriors against enumeration of every joint state, impossible
// evidence, barren nodes left out of the plan, the sizes the plan reports, and evidence whose
// probability has no double but whose log has.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "arrays/elimination.h"

namespace {

// A network held as the kernel reads it, with brute-force answers.
struct Net {
  std::vector<int32_t> arity, start, list;
  std::vector<std::vector<double>> tables;
  std::vector<const double*> ptr;

  // parents[i]: node i's parents in increasing order; tables in the [own, parents] layout.
  Net(std::vector<int32_t> a, const std::vector<std::vector<int32_t>>& parents,
      std::vector<std::vector<double>> t)
      : arity(std::move(a)), tables(std::move(t)) {
    start.push_back(0);
    for (const auto& p : parents) {
      list.insert(list.end(), p.begin(), p.end());
      start.push_back(static_cast<int32_t>(list.size()));
    }
    for (const auto& x : tables) ptr.push_back(x.data());
  }

  dagk::EliminationInput input(const std::vector<int32_t>& ev, const std::vector<int32_t>& target) const {
    dagk::EliminationInput in;
    in.n = static_cast<int32_t>(arity.size());
    in.arity = arity.data();
    in.parentStart = start.data();
    in.parentList = list.data();
    in.tables = ptr.data();
    in.evidence = ev.data();
    in.target = target.data();
    in.nTarget = static_cast<int32_t>(target.size());
    return in;
  }

  // P(x) for one full assignment.
  double joint(const std::vector<int32_t>& x) const {
    double p = 1;
    for (size_t i = 0; i < arity.size(); ++i) {
      int64_t at = x[i], stride = arity[i];
      for (int32_t k = start[i]; k < start[i + 1]; ++k) {
        at += x[list[k]] * stride;
        stride *= arity[list[k]];
      }
      p *= tables[i][at];
    }
    return p;
  }

  // The unnormalized posterior of the targets and P(evidence), by enumeration.
  std::vector<double> brute(const std::vector<int32_t>& ev, const std::vector<int32_t>& target,
                            double* pe) const {
    size_t keep = 1;
    for (int32_t t : target) keep *= arity[t];
    std::vector<double> out(keep, 0);
    std::vector<int32_t> x(arity.size(), 0);
    *pe = 0;
    for (;;) {
      bool agrees = true;
      for (size_t v = 0; v < x.size(); ++v) agrees &= ev[v] < 0 || ev[v] == x[v];
      if (agrees) {
        const double p = joint(x);
        size_t at = 0, stride = 1;
        for (int32_t t : target) {
          at += x[t] * stride;
          stride *= arity[t];
        }
        out[at] += p;
        *pe += p;
      }
      size_t d = 0;
      while (d < x.size() && ++x[d] == arity[d]) x[d++] = 0;
      if (d == x.size()) break;
    }
    for (double& v : out) v /= *pe;
    return out;
  }
};

// 0 -> 2 <- 1, 2 -> 3, 1 -> 4 (node 1 has three states).
Net sprinkler() {
  return Net({2, 3, 2, 2, 2}, {{}, {}, {0, 1}, {2}, {1}},
             {{0.3, 0.7},
              {0.2, 0.5, 0.3},
              {0.9, 0.1, 0.6, 0.4, 0.5, 0.5, 0.2, 0.8, 0.1, 0.9, 0.0, 1.0},
              {0.75, 0.25, 0.1, 0.9},
              {0.5, 0.5, 1.0, 0.0, 0.3, 0.7}});
}

TEST(Elimination, PosteriorsMatchEnumeration) {
  const Net net = sprinkler();
  const std::vector<std::vector<int32_t>> evidence = {
      {-1, -1, -1, -1, -1}, {-1, -1, -1, 0, -1}, {-1, -1, 1, -1, 0}, {0, -1, -1, 1, 1}};
  const std::vector<std::vector<int32_t>> targets = {{0}, {1}, {1, 4}, {0, 2}};
  for (const auto& ev : evidence) {
    for (const auto& target : targets) {
      bool clash = false;
      for (int32_t t : target) clash |= ev[t] >= 0;
      if (clash) continue;
      const dagk::EliminationInput in = net.input(ev, target);
      const dagk::EliminationPlan plan = dagk::planElimination(in);
      double pe = 0;
      const std::vector<double> want = net.brute(ev, target, &pe);
      std::vector<double> got(want.size());
      const double logp = dagk::runElimination(in, plan, got.data());
      EXPECT_NEAR(logp, std::log(pe), 1e-13);
      for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-14);
    }
  }
}

TEST(Elimination, ImpossibleEvidenceGivesMinusInfinityAndZeros) {
  const Net net = sprinkler();
  // Node 4 is never in state 1 when node 1 is in state 1, and both are observed so.
  const std::vector<int32_t> ev = {-1, 1, -1, -1, 1};
  const std::vector<int32_t> target = {0};
  const dagk::EliminationInput in = net.input(ev, target);
  std::vector<double> got(2, 7.0);
  const double logp = dagk::runElimination(in, dagk::planElimination(in), got.data());
  EXPECT_EQ(logp, -INFINITY);
  EXPECT_EQ(got[0], 0.0);
  EXPECT_EQ(got[1], 0.0);
}

TEST(Elimination, BarrenNodesLeftOutAndSizesReported) {
  const Net net = sprinkler();
  const std::vector<int32_t> none = {-1, -1, -1, -1, -1};
  const std::vector<int32_t> target = {0};
  const dagk::EliminationPlan plan = dagk::planElimination(net.input(none, target));
  // Only the target itself matters: everything else is barren.
  EXPECT_EQ(plan.relevant, std::vector<char>({1, 0, 0, 0, 0}));
  EXPECT_TRUE(plan.order.empty());
  EXPECT_EQ(plan.largest, 2);
  // Observing node 3 brings in its ancestors 0, 1 and 2; 1 and 2 are summed out, and the
  // largest table is the one over 0, 1 and 2 (2 x 3 x 2).
  const std::vector<int32_t> ev = {-1, -1, -1, 0, -1};
  const dagk::EliminationPlan p2 = dagk::planElimination(net.input(ev, target));
  EXPECT_EQ(p2.relevant, std::vector<char>({1, 1, 1, 1, 0}));
  EXPECT_EQ(p2.order.size(), 2u);
  EXPECT_EQ(p2.largest, 12);
}

// A class node 0 with m observed binary children, the first half leaning to class 0 and the
// second to class 1, and one more unobserved child (node m + 1): P(evidence) is about
// e^(-1.55 m), far below the smallest double, and the two classes stay nearly balanced.
TEST(Elimination, EvidenceBelowTheSmallestDoubleIsAnswered) {
  for (const int32_t m : {500, 2000}) {
    std::vector<int32_t> arity(m + 2, 2);
    std::vector<std::vector<int32_t>> parents(m + 2, std::vector<int32_t>{0});
    parents[0].clear();
    std::vector<std::vector<double>> tables(m + 2);
    tables[0] = {0.3, 0.7};
    std::vector<int32_t> ev(m + 2, -1);
    double logA = std::log(0.3), logB = std::log(0.7);  // log P(class, evidence)
    for (int32_t j = 1; j <= m; ++j) {
      const double a = j <= m / 2 ? 0.3 : 0.15, b = j <= m / 2 ? 0.15 : 0.3;
      tables[j] = {a, 1 - a, b, 1 - b};
      ev[j] = 0;
      logA += std::log(a);
      logB += std::log(b);
    }
    tables[m + 1] = {0.9, 0.1, 0.2, 0.8};
    const Net net(arity, parents, tables);
    const double top = std::max(logA, logB);
    const double want = top + std::log(std::exp(logA - top) + std::exp(logB - top));
    const double postA = std::exp(logA - want);
    ASSERT_EQ(std::exp(want), 0.0);
    // The class as target (its tables meet in the last product), then summed out on the way
    // to the extra child.
    const std::vector<std::vector<int32_t>> targets = {{0}, {m + 1}};
    for (const auto& target : targets) {
      const dagk::EliminationInput in = net.input(ev, target);
      std::vector<double> got(2);
      const double logp = dagk::runElimination(in, dagk::planElimination(in), got.data());
      EXPECT_NEAR(logp, want, 1e-9 * std::fabs(want)) << m;
      const double p0 = target[0] == 0 ? postA : postA * 0.9 + (1 - postA) * 0.2;
      EXPECT_NEAR(got[0], p0, 1e-9) << m;
      EXPECT_NEAR(got[0] + got[1], 1.0, 1e-12);
    }
  }
}

}  // namespace
