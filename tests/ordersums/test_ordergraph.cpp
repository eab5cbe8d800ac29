// Kernel tests of the order-graph search: the parent sets kept against the best set within every
// candidate set over the whole list, the pattern-database bound against the true remaining score
// of every state, the search against the dynamic programme on random family scores (with groups
// small enough that the pattern databases are loose), the time limit's DAG and bound, groups cut
// to a memory budget, and independence from the thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "ordersums/dagsearch.h"
#include "ordersums/ordergraph.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// Every parent set of at most k nodes for each of n nodes, in the package's order (by size),
// with random scores that favour a few parents per node, some left out, some tied. With
// `blocks` > 1, node i is in block i % blocks and never takes a parent of a later block, so the
// potential parents fall into several components.
struct Problem {
  int32_t n = 0, width = 0;
  std::vector<int32_t> child, numbers;
  std::vector<uint32_t> masks;
  std::vector<double> score;
  dagk::SearchFamilies search() const {
    dagk::SearchFamilies f;
    f.nNodes = n;
    f.count = child.size();
    f.width = width;
    f.child = child.data();
    f.parentNumbers = numbers.data();
    f.score = score.data();
    return f;
  }
  dagk::FamilyList list() const {
    dagk::FamilyList f;
    f.nNodes = n;
    f.count = child.size();
    f.child = child.data();
    f.parents = masks.data();
    f.weight = score.data();
    return f;
  }
};

Problem randomProblem(int32_t n, int32_t k, uint32_t seed, bool ties, int32_t blocks = 1) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0.0, 3.0);
  std::uniform_int_distribution<int> coin(0, 9);
  Problem p;
  p.n = n;
  p.width = k;
  std::vector<std::vector<double>> gain(n, std::vector<double>(n));
  for (auto& row : gain)
    for (double& g : row) g = std::max(0.0, noise(rng) * 2 - 2);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t size = 0; size <= k; ++size)
      for (uint32_t m = 0; m < (1u << n); ++m) {
        if (__builtin_popcount(m) != size || (m >> i & 1)) continue;
        double s = -50 - 3.0 * size;
        for (int32_t j = 0; j < n; ++j)
          if (m >> j & 1) s += gain[j][i];
        s += ties ? std::round(noise(rng)) : noise(rng) * 0.3;
        if (coin(rng) == 0 && size > 0) s = -kInf;
        for (int32_t j = 0; j < n; ++j)
          if ((m >> j & 1) && j % blocks > i % blocks) s = -kInf;
        p.child.push_back(i);
        p.masks.push_back(m);
        for (int32_t j = 0, c = 0; c < k; ++j)
          if (j >= n || (m >> j & 1)) {
            p.numbers.push_back(j < n ? j : -1);
            ++c;
          }
        p.score.push_back(s);
      }
  return p;
}

// The score of the DAG of `chosen`, or NaN when the families do not make a DAG.
double dagScore(const Problem& p, const std::vector<int32_t>& chosen) {
  std::vector<uint32_t> parents(p.n);
  double s = 0;
  for (int32_t i = 0; i < p.n; ++i) {
    if (chosen[i] < 0 || p.child[chosen[i]] != i) return NAN;
    parents[i] = p.masks[chosen[i]];
    s += p.score[chosen[i]];
  }
  uint32_t placed = 0;
  for (int32_t round = 0; round < p.n; ++round)
    for (int32_t i = 0; i < p.n; ++i)
      if (!(placed >> i & 1) && (parents[i] & ~placed) == 0) placed |= 1u << i;
  return placed == (1u << p.n) - 1 ? s : NAN;
}

TEST(KeptParentSets, BestWithinEverySetIsKept) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    const Problem p = randomProblem(7, 3, seed, seed % 2 == 0);
    const auto kept = dagk::keptParentSets(p.search());
    for (int32_t i = 0; i < p.n; ++i) {
      size_t total = 0;
      for (int32_t c : p.child) total += c == i;
      EXPECT_LT(kept[i].size(), total);
      for (uint32_t u = 0; u < (1u << p.n); ++u) {
        if (u >> i & 1) continue;
        // The family the dynamic programme takes within U: the first listed of the best.
        size_t want = SIZE_MAX;
        for (size_t f = 0; f < p.child.size(); ++f)
          if (p.child[f] == i && (p.masks[f] & ~u) == 0 && p.score[f] != -kInf &&
              (want == SIZE_MAX || p.score[f] > p.score[want]))
            want = f;
        size_t got = SIZE_MAX;
        for (size_t f : kept[i])
          if ((p.masks[f] & ~u) == 0) {
            got = f;
            break;
          }
        ASSERT_EQ(got, want) << "seed " << seed << " node " << i << " set " << u;
      }
      // Every kept set beats each of its listed subsets.
      for (size_t f : kept[i])
        for (size_t g = 0; g < p.child.size(); ++g) {
          if (p.child[g] == i && g != f && (p.masks[g] & ~p.masks[f]) == 0) {
            EXPECT_TRUE(p.score[f] > p.score[g] || (p.score[f] == p.score[g] && f < g));
          }
        }
    }
  }
}

// Each node's best family score within every set W, [W * n + v]: the list's scores at their
// own sets, then the maximum over subsets.
std::vector<double> bestWithinEverySet(const Problem& p) {
  const size_t sets = size_t{1} << p.n;
  std::vector<double> within(sets * p.n, -kInf);
  for (size_t f = 0; f < p.child.size(); ++f) {
    double& at = within[p.masks[f] * p.n + p.child[f]];
    at = std::max(at, p.score[f]);
  }
  for (size_t w = 0; w < sets; ++w)
    for (int32_t b = 0; b < p.n; ++b)
      if (w >> b & 1)
        for (int32_t v = 0; v < p.n; ++v)
          within[w * p.n + v] = std::max(within[w * p.n + v], within[(w ^ (size_t{1} << b)) * p.n + v]);
  return within;
}

// The true best that the nodes outside W add when placed after W, for every W: the programme
// over subsets from the full set down.
std::vector<double> trueRemaining(const Problem& p, const std::vector<double>& within) {
  const size_t sets = size_t{1} << p.n;
  std::vector<double> best(sets, -kInf);
  best[sets - 1] = 0;
  for (size_t w = sets - 1; w-- > 0;)
    for (int32_t v = 0; v < p.n; ++v) {
      const double here = within[w * p.n + v];
      if ((w >> v & 1) || here == -kInf || best[w | (size_t{1} << v)] == -kInf) continue;
      best[w] = std::max(best[w], here + best[w | (size_t{1} << v)]);
    }
  return best;
}

// The bound is admissible (never below the true remaining score) and consistent (a node placed
// next never adds more than the bound drops) for every set of placed nodes, over group sizes
// from one node to all of them, the last exact; groups of 16 split their layers into pieces.
TEST(OrderSearchBounds, AdmissibleConsistentAndExactForOneGroup) {
  struct Case {
    int32_t n, k, group;
    bool ties;
  };
  const Case cases[] = {{5, 2, 1, false}, {7, 3, 2, true}, {8, 2, 3, false}, {9, 3, 4, true},
                        {10, 2, 7, false}, {11, 3, 6, true}, {10, 3, 26, false}, {16, 2, 16, false},
                        {16, 2, 11, true}};
  uint32_t seed = 70;
  for (const Case& c : cases)
    for (int trial = 0; trial < 2; ++trial, ++seed) {
      const Problem p = randomProblem(c.n, c.k, seed, c.ties);
      dagk::SearchOptions o;
      o.groupSize = c.group;
      const std::vector<double> h = dagk::orderSearchBounds(p.search(), o);
      const std::vector<double> within = bestWithinEverySet(p);
      const std::vector<double> truth = trueRemaining(p, within);
      ASSERT_EQ(h.size(), truth.size());
      SCOPED_TRACE(::testing::Message() << "n " << c.n << " group " << c.group << " seed " << seed);
      const double tol = 1e-9 * std::fabs(truth[0]);
      EXPECT_EQ(h.back(), 0);
      for (size_t w = 0; w < h.size(); ++w) {
        ASSERT_GE(h[w], truth[w] - tol) << "set " << w;
        if (c.group >= c.n) {
          ASSERT_NEAR(h[w], truth[w], tol) << "set " << w;
        }
        for (int32_t v = 0; v < c.n; ++v) {
          const double here = within[w * p.n + v];
          if (!(w >> v & 1) && here != -kInf) {
            ASSERT_GE(h[w], here + h[w | (size_t{1} << v)] - tol) << "set " << w << " node " << v;
          }
        }
      }
    }
}

TEST(OrderSearch, SameBestDagAsTheProgramme) {
  struct Case {
    int32_t n, k, group;
    bool ties;
  };
  const Case cases[] = {{1, 0, 20, false}, {2, 1, 1, true}, {6, 2, 2, false}, {9, 3, 3, true},
                        {10, 3, 20, false}, {12, 2, 4, false}, {13, 3, 5, true}, {14, 2, 1, false},
                        {17, 2, 12, false}, {18, 2, 26, true}};
  uint32_t seed = 11;
  for (const Case& c : cases)
    for (int trial = 0; trial < 3; ++trial, ++seed) {
      const Problem p = randomProblem(c.n, std::min(c.k, c.n - 1), seed, c.ties);
      std::vector<int32_t> dp(c.n, -1);
      const double best = dagk::bestDag(p.list(), dp.data(), nullptr, dagk::Progress(), 1);
      // As the search starts (tuneAfter 0: never again), and started again with cluster
      // weights after a few expansions.
      for (uint64_t tuneAfter : {uint64_t{0}, uint64_t{8}}) {
        dagk::SearchOptions o;
        o.groupSize = c.group;
        o.tuneAfter = tuneAfter;
        const dagk::SearchResult r = dagk::orderSearch(p.search(), o);
        SCOPED_TRACE(::testing::Message() << "n " << c.n << " group " << c.group << " seed " << seed
                                          << " tuneAfter " << tuneAfter);
        ASSERT_EQ(r.end, dagk::SearchEnd::kOptimal);
        EXPECT_NEAR(r.score, best, 1e-9 * std::fabs(best));
        EXPECT_EQ(r.bound, r.score);
        EXPECT_NEAR(dagScore(p, r.chosen), best, 1e-9 * std::fabs(best));
        EXPECT_LE(r.greedyScore, r.score + 1e-9 * std::fabs(best));
        EXPECT_GE(r.rootBound, best - 1e-9 * std::fabs(best));
        if (!c.ties) {
          EXPECT_EQ(r.chosen, dp);
        }
      }
    }
}

// A start order from elsewhere: a topological order of the best DAG itself (the first DAG is then
// already best, and the search must still give the DAG of its tie rule), one of a poor DAG, and a
// shuffled one; each gives the answer of no start order, and a first DAG at least as good as the
// start order's.
TEST(OrderSearch, StartOrderNeverChangesTheAnswer) {
  uint32_t seed = 70;
  for (int32_t n : {5, 9, 12, 15})
    for (int trial = 0; trial < 3; ++trial, ++seed) {
      const Problem p = randomProblem(n, 2, seed, false);
      dagk::SearchOptions plain;
      plain.groupSize = 4;
      const dagk::SearchResult r0 = dagk::orderSearch(p.search(), plain);
      ASSERT_EQ(r0.end, dagk::SearchEnd::kOptimal);
      // A topological order of the best DAG: parents first.
      std::vector<int32_t> best;
      uint32_t placed = 0;
      while (static_cast<int32_t>(best.size()) < n)
        for (int32_t i = 0; i < n; ++i)
          if (!(placed >> i & 1) && (p.masks[r0.chosen[i]] & ~placed) == 0) {
            best.push_back(i);
            placed |= 1u << i;
          }
      std::vector<int32_t> reversed(best.rbegin(), best.rend()), shuffled(best);
      std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(seed));
      for (const auto& start : {best, reversed, shuffled}) {
        dagk::SearchOptions o = plain;
        o.startOrder = start;
        const dagk::SearchResult r = dagk::orderSearch(p.search(), o);
        SCOPED_TRACE(::testing::Message() << "n " << n << " seed " << seed);
        ASSERT_EQ(r.end, dagk::SearchEnd::kOptimal);
        EXPECT_EQ(r.chosen, r0.chosen);
        EXPECT_EQ(r.score, r0.score);
        EXPECT_GE(r.greedyScore, r0.greedyScore);
      }
      // The best DAG's own order starts the search at the best score.
      dagk::SearchOptions o = plain;
      o.startOrder = best;
      EXPECT_NEAR(dagk::orderSearch(p.search(), o).greedyScore, r0.score, 1e-9 * std::fabs(r0.score));
      o.startOrder = {0};
      EXPECT_THROW(dagk::orderSearch(p.search(), o), std::invalid_argument);
    }
}

TEST(OrderSearch, TimeLimitGivesADagAndATrueBound) {
  for (uint32_t seed = 40; seed < 44; ++seed) {
    const Problem p = randomProblem(15, 2, seed, false);
    std::vector<int32_t> dp(p.n, -1);
    const double best = dagk::bestDag(p.list(), dp.data(), nullptr, dagk::Progress(), 1);
    dagk::SearchOptions o;
    o.groupSize = 1;
    o.timeLimit = 1e-9;
    const dagk::SearchResult r = dagk::orderSearch(p.search(), o);
    ASSERT_EQ(r.end, dagk::SearchEnd::kTimeLimit);
    EXPECT_GT(r.expanded, 0u);
    EXPECT_NEAR(dagScore(p, r.chosen), r.score, 1e-9 * std::fabs(best));
    EXPECT_LE(r.score, best + 1e-9 * std::fabs(best));
    EXPECT_GE(r.bound, best - 1e-9 * std::fabs(best));
  }
  // A memory budget too small for the first tables to grow stops the same way, on a problem
  // whose search holds more states than they do.
  const Problem p = randomProblem(12, 2, 50, false);
  std::vector<int32_t> dp(p.n, -1);
  const double best = dagk::bestDag(p.list(), dp.data(), nullptr, dagk::Progress(), 1);
  dagk::SearchOptions o;
  o.groupSize = 1;
  o.memoryBytes = 1;
  o.firstSlots = 64;
  const dagk::SearchResult m = dagk::orderSearch(p.search(), o);
  ASSERT_EQ(m.end, dagk::SearchEnd::kMemory);
  EXPECT_NEAR(dagScore(p, m.chosen), m.score, 1e-9 * std::fabs(best));
  EXPECT_LE(m.score, best + 1e-9 * std::fabs(best));
  EXPECT_GE(m.bound, best - 1e-9 * std::fabs(best));
  EXPECT_LT(m.bound, best + 0.5 * std::fabs(best));  // a bound, not the score's ceiling of 0
}

// A memory budget too small for one group of every node: smaller groups, their databases within
// half of it, and still the programme's best (or, stopped for memory, a true bound).
TEST(OrderSearch, SmallerGroupsWhereTheBudgetIsShort) {
  for (uint32_t seed = 60; seed < 63; ++seed) {
    const Problem p = randomProblem(16, 2, seed, false);
    std::vector<int32_t> dp(p.n, -1);
    const double best = dagk::bestDag(p.list(), dp.data(), nullptr, dagk::Progress(), 1);
    dagk::SearchOptions o;
    o.memoryBytes = 1 << 20;
    o.firstSlots = 1 << 10;
    const dagk::SearchResult r = dagk::orderSearch(p.search(), o);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    EXPECT_GT(*std::max_element(r.groups.begin(), r.groups.end()), 0);
    EXPECT_LE(r.databaseBytes, o.memoryBytes / 2);
    EXPECT_GT(r.databaseBytes, 0);
    EXPECT_NEAR(dagScore(p, r.chosen), r.score, 1e-9 * std::fabs(best));
    if (r.end == dagk::SearchEnd::kOptimal) {
      EXPECT_NEAR(r.score, best, 1e-9 * std::fabs(best));
    } else {
      EXPECT_EQ(r.end, dagk::SearchEnd::kMemory);
      EXPECT_GE(r.bound, best - 1e-9 * std::fabs(best));
    }
  }
}

// Past half its memory the search keeps only the successors near the bound and expands states
// again later: with room for all the states of a full search but not for twice the half, the
// same best DAG, after more expansions than without a limit.
TEST(OrderSearch, PartialExpansionPastHalfTheMemory) {
  uint32_t seed = 120;
  for (int32_t n : {13, 15})
    for (int trial = 0; trial < 2; ++trial, ++seed) {
      const Problem p = randomProblem(n, 2, seed, false);
      std::vector<int32_t> dp(p.n, -1);
      const double best = dagk::bestDag(p.list(), dp.data(), nullptr, dagk::Progress(), 1);
      dagk::SearchOptions o;
      o.groupSize = 3;
      o.firstSlots = 64;
      const dagk::SearchResult free = dagk::orderSearch(p.search(), o);
      ASSERT_EQ(free.end, dagk::SearchEnd::kOptimal);
      o.memoryBytes = static_cast<uint64_t>(2 * free.databaseBytes + free.tableBytes);
      const dagk::SearchResult r = dagk::orderSearch(p.search(), o);
      SCOPED_TRACE(::testing::Message() << "n " << n << " seed " << seed);
      ASSERT_EQ(r.end, dagk::SearchEnd::kOptimal);
      EXPECT_NEAR(r.score, best, 1e-9 * std::fabs(best));
      EXPECT_EQ(r.chosen, dp);
      EXPECT_GT(r.expanded, free.expanded);
      EXPECT_LE(r.tableBytes, free.tableBytes);
    }
}

// Problems whose potential parents split into components (some of one node): each searched
// alone, the programme's best DAG, every edge from a component to itself or a later one. Then
// two nodes that can only take each other: no DAG, whatever the others do.
TEST(OrderSearch, ComponentsSearchedOneAtATime) {
  uint32_t seed = 90;
  for (int32_t blocks : {2, 3, 5})
    for (int32_t n : {9, 13, 16})
      for (int trial = 0; trial < 2; ++trial, ++seed) {
        const Problem p = randomProblem(n, 3, seed, false, blocks);
        std::vector<int32_t> dp(p.n, -1);
        const double best = dagk::bestDag(p.list(), dp.data(), nullptr, dagk::Progress(), 1);
        dagk::SearchOptions o;
        o.groupSize = 4;
        const dagk::SearchResult r = dagk::orderSearch(p.search(), o);
        SCOPED_TRACE(::testing::Message() << "n " << n << " blocks " << blocks << " seed " << seed);
        ASSERT_EQ(r.end, dagk::SearchEnd::kOptimal);
        EXPECT_NEAR(r.score, best, 1e-9 * std::fabs(best));
        EXPECT_EQ(r.chosen, dp);
        EXPECT_EQ(r.bound, r.score);
        ASSERT_EQ(r.components.size(), static_cast<size_t>(n));
        EXPECT_GE(*std::max_element(r.components.begin(), r.components.end()), blocks - 1);
        for (int32_t v = 0; v < n; ++v)
          for (int32_t u = 0; u < n; ++u)
            if (p.masks[r.chosen[v]] >> u & 1) {
              EXPECT_LE(r.components[u], r.components[v]);
            }
        EXPECT_GE(r.rootBound, best - 1e-9 * std::fabs(best));
        EXPECT_LE(r.greedyScore, r.score + 1e-9 * std::fabs(best));
      }
  Problem q = randomProblem(6, 2, 4, false);
  for (size_t f = 0; f < q.child.size(); ++f)
    if ((q.child[f] == 1 && q.masks[f] != 1u << 4) || (q.child[f] == 4 && q.masks[f] != 1u << 1))
      q.score[f] = -kInf;
  const dagk::SearchResult none = dagk::orderSearch(q.search(), dagk::SearchOptions());
  EXPECT_EQ(none.score, -kInf);
  EXPECT_EQ(none.chosen, std::vector<int32_t>(6, -1));
}

TEST(OrderSearch, SameOnAnyThreadCountAndNoDagWithoutFamilies) {
  const Problem p = randomProblem(12, 3, 5, true);
  dagk::SearchOptions o;
  o.groupSize = 5;
  o.threads = 1;
  const dagk::SearchResult one = dagk::orderSearch(p.search(), o);
  o.threads = 7;
  const dagk::SearchResult many = dagk::orderSearch(p.search(), o);
  EXPECT_EQ(one.chosen, many.chosen);
  EXPECT_EQ(one.expanded, many.expanded);
  EXPECT_EQ(std::memcmp(&one.score, &many.score, sizeof(double)), 0);
  // The databases of a group of 17, whose layers split into pieces: the same bits.
  const Problem big = randomProblem(17, 2, 8, true);
  o.groupSize = 17;
  o.threads = 1;
  const std::vector<double> h1 = dagk::orderSearchBounds(big.search(), o);
  o.threads = 7;
  const std::vector<double> h7 = dagk::orderSearchBounds(big.search(), o);
  ASSERT_EQ(h1.size(), size_t{1} << 17);
  EXPECT_EQ(std::memcmp(h1.data(), h7.data(), h1.size() * sizeof(double)), 0);
  // A node whose every family is left out: no DAG.
  Problem q = randomProblem(4, 1, 3, false);
  for (size_t f = 0; f < q.child.size(); ++f)
    if (q.child[f] == 2) q.score[f] = -kInf;
  EXPECT_EQ(dagk::orderSearch(q.search(), dagk::SearchOptions()).score, -kInf);
}

}  // namespace
