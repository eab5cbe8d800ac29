// The cycle tests against two slow references: the exhaustive depth-first search over all paths
// (no visited marks) on random DAGs, and a transitive closure on any directed graph.
#include "graph/cycles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Matrix = std::vector<double>;  // n x n, column major

double& at(Matrix& a, int n, int i, int j) { return a[i + j * n]; }
double at(const Matrix& a, int n, int i, int j) { return a[i + j * n]; }

// The search over all paths, goal tests as the callers first defined them; ends only on DAGs.
struct UnmarkedSearch {
  const Matrix& dag;
  int n, source, sink;
  bool flipped;
  int sub(int v) const {
    for (int i = 0; i < n; ++i) {
      if (at(dag, n, v, i) != 1.0) continue;
      if (flipped ? (i == sink && v != source) : (i == source)) return 1;
      if (sub(i)) return 1;
    }
    return 0;
  }
};

int unmarkedAdded(const Matrix& dag, int n, int source, int sink) {
  if (source == sink) return 1;
  if (at(dag, n, sink, source) != 0.0) return 1;
  return UnmarkedSearch{dag, n, source, sink, false}.sub(sink);
}

int unmarkedFlipped(const Matrix& dag, int n, int source, int sink) {
  return UnmarkedSearch{dag, n, source, sink, true}.sub(source);
}

// reach[i][j]: a path of one or more edges (entries equal to 1) leads from i to j.
std::vector<std::vector<bool>> closure(const Matrix& dag, int n) {
  std::vector<std::vector<bool>> r(n, std::vector<bool>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) r[i][j] = at(dag, n, i, j) == 1.0;
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i)
      if (r[i][k])
        for (int j = 0; j < n; ++j) r[i][j] = r[i][j] || r[k][j];
  return r;
}

int closureAdded(const Matrix& dag, const std::vector<std::vector<bool>>& r, int n, int source,
                 int sink) {
  return source == sink || at(dag, n, sink, source) != 0.0 || r[sink][source];
}

int closureFlipped(const Matrix& dag, const std::vector<std::vector<bool>>& r, int n, int source,
                   int sink) {
  for (int v = 0; v < n; ++v) {
    if (v != source && r[source][v] && at(dag, n, v, sink) == 1.0) return 1;
  }
  return 0;
}

// A random DAG over a random node order; some non-edges hold values other than 0 and 1, which the
// searches must not follow (and the reverse-edge test of loopIfAdded must count).
Matrix randomDag(std::mt19937& rng, int n, double density) {
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double odd[] = {2.0, -1.0, 0.5};
  Matrix a(static_cast<size_t>(n) * n, 0.0);
  for (int x = 0; x < n; ++x)
    for (int y = x + 1; y < n; ++y) {
      const double roll = u(rng);
      if (roll < density) at(a, n, order[x], order[y]) = 1.0;
      else if (roll < density + 0.05) at(a, n, order[x], order[y]) = odd[rng() % 3];
    }
  return a;
}

TEST(CycleTests, AgreeWithTheSearchOverAllPathsOnRandomDags) {
  std::mt19937 rng(20240611);
  int ones = 0, trials = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 1 + trial % 13;
    const double density = 0.1 + 0.6 * (trial % 7) / 6.0;
    const Matrix dag = randomDag(rng, n, density);
    for (int s = 0; s < n; ++s)
      for (int t = 0; t < n; ++t) {
        const int added = dagk::loopIfAdded(dag.data(), n, s, t);
        const int flipped = dagk::loopIfFlipped(dag.data(), n, s, t);
        ASSERT_EQ(added, unmarkedAdded(dag, n, s, t)) << "n " << n << " trial " << trial;
        ASSERT_EQ(flipped, unmarkedFlipped(dag, n, s, t)) << "n " << n << " trial " << trial;
        ones += added + flipped;
        trials += 2;
      }
  }
  // Both answers must occur often, or the comparison shows little.
  EXPECT_GT(ones, trials / 5);
  EXPECT_LT(ones, trials * 4 / 5);
}

TEST(CycleTests, AgreeWithTheClosureOnGraphsWithCycles) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = 1 + trial % 17;
    const double density = 0.05 + 0.3 * u(rng);
    Matrix g(static_cast<size_t>(n) * n, 0.0);
    for (double& e : g) e = u(rng) < density ? 1.0 : 0.0;  // self-loops included
    const auto r = closure(g, n);
    for (int s = 0; s < n; ++s)
      for (int t = 0; t < n; ++t) {
        ASSERT_EQ(dagk::loopIfAdded(g.data(), n, s, t), closureAdded(g, r, n, s, t));
        ASSERT_EQ(dagk::loopIfFlipped(g.data(), n, s, t), closureFlipped(g, r, n, s, t));
      }
  }
}

TEST(CycleTests, KnownGraphs) {
  // Edges given 1-based as (from, to, value).
  struct Edge { int from, to; double value; };
  struct Case {
    const char* what;
    int n;
    std::vector<Edge> edges;
    bool flipped;
    int source, sink, want;
  };
  const Case cases[] = {
      {"added loop on one node, no edges", 3, {}, false, 2, 2, 1},
      {"added, no edges", 3, {}, false, 1, 2, 0},
      {"added, reverse edge", 2, {{2, 1, 1}}, false, 1, 2, 1},
      {"added, reverse entry 2", 2, {{2, 1, 2}}, false, 1, 2, 1},
      {"added, reverse entry -1", 2, {{2, 1, -1}}, false, 1, 2, 1},
      {"added, path back", 3, {{2, 3, 1}, {3, 1, 1}}, false, 1, 2, 1},
      {"added, path back through an entry 2", 3, {{2, 3, 1}, {3, 1, 2}}, false, 1, 2, 0},
      {"flipped, only the edge", 2, {{1, 2, 1}}, true, 1, 2, 0},
      {"flipped, sink has descendants", 4, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}}, true, 1, 2, 0},
      {"flipped, longer path", 3, {{1, 2, 1}, {1, 3, 1}, {3, 2, 1}}, true, 1, 2, 1},
      {"flipped, longer path without the edge", 3, {{1, 3, 1}, {3, 2, 1}}, true, 1, 2, 1},
      {"flipped, source = sink", 3, {{1, 2, 1}, {2, 3, 1}}, true, 2, 2, 0},
      // Cyclic input ends with a defined answer.
      {"added, self-loop on the sink", 2, {{2, 2, 1}}, false, 1, 2, 0},
      {"added, cycle away from the source", 4, {{2, 3, 1}, {3, 2, 1}}, false, 1, 2, 0},
      {"added, cycle then source", 4, {{2, 3, 1}, {3, 2, 1}, {3, 1, 1}}, false, 1, 2, 1},
      {"flipped, cycle through the source", 3, {{1, 2, 1}, {2, 1, 1}}, true, 1, 2, 0},
      {"flipped, cycle into the sink", 3, {{1, 2, 1}, {2, 3, 1}, {3, 2, 1}}, true, 1, 2, 1},
      {"flipped, self-loop on the sink", 2, {{1, 2, 1}, {2, 2, 1}}, true, 1, 2, 1},
  };
  for (const Case& c : cases) {
    Matrix a(static_cast<size_t>(c.n) * c.n, 0.0);
    for (const Edge& e : c.edges) at(a, c.n, e.from - 1, e.to - 1) = e.value;
    const int got = c.flipped ? dagk::loopIfFlipped(a.data(), c.n, c.source - 1, c.sink - 1)
                              : dagk::loopIfAdded(a.data(), c.n, c.source - 1, c.sink - 1);
    EXPECT_EQ(got, c.want) << c.what;
  }
}

// On the complete DAG of 40 nodes the search over all paths would take about 2^38 steps.
TEST(CycleTests, CompleteDagAnswersAtOnce) {
  const int n = 40;
  Matrix a(n * n, 0.0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < j; ++i) at(a, n, i, j) = 1.0;
  EXPECT_EQ(dagk::loopIfAdded(a.data(), n, 0, 1), 0);    // nothing leads back from node 2
  EXPECT_EQ(dagk::loopIfAdded(a.data(), n, n - 1, 0), 1);
  EXPECT_EQ(dagk::loopIfFlipped(a.data(), n, 0, n - 1), 1);
  EXPECT_EQ(dagk::loopIfFlipped(a.data(), n, 0, 1), 0);  // only the edge itself
  EXPECT_EQ(dagk::loopIfFlipped(a.data(), n, n - 1, 0), 0);
}

// A path as long as the graph: the searches keep their own stack, not the native one.
TEST(CycleTests, LongChain) {
  const int n = 4000;
  Matrix a(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i + 1 < n; ++i) at(a, n, i, i + 1) = 1.0;
  EXPECT_EQ(dagk::loopIfAdded(a.data(), n, n - 1, 0), 1);
  EXPECT_EQ(dagk::loopIfAdded(a.data(), n, 0, n - 1), 0);
  EXPECT_EQ(dagk::loopIfFlipped(a.data(), n, 0, 1), 0);
  at(a, n, 0, n - 1) = 1.0;
  EXPECT_EQ(dagk::loopIfFlipped(a.data(), n, 0, n - 1), 1);
}

}  // namespace
