// The order MCMC kernel: the same bits on any thread count and for its chains run in separate
// ranges, and edge posteriors that converge to a sum over every order of a small problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ordersums/ordersampler.h"
#include "tests/host/tripped_probe.h"

namespace {

// The problem over a fixture's lists: per node its candidate count, the candidates, its family
// count, then the families' masks and weights, node after node.
dagk::McmcProblem problemOf(int32_t n, const std::vector<int32_t>& count,
                            const std::vector<int32_t>& cand, const std::vector<int32_t>& famCount,
                            const std::vector<uint32_t>& mask, const std::vector<double>& weight) {
  dagk::McmcProblem p;
  p.nNodes = n;
  p.candidateCount = count.data();
  p.candidates = cand.data();
  p.familyCount = famCount.data();
  p.familyMask = mask.data();
  p.familyWeight = weight.data();
  return p;
}

// Three nodes, every other node a candidate, every parent set allowed, weights fixed by hand.
struct Fixture {
  std::vector<int32_t> count{2, 2, 2}, cand{1, 2, 0, 2, 0, 1}, famCount{4, 4, 4};
  std::vector<uint32_t> mask{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
  std::vector<double> weight{0, 1.5, -0.5, 0.7, 0, -1, 0.3, 2, 0, 0.2, 1.1, -2};
  dagk::McmcProblem problem() const { return problemOf(3, count, cand, famCount, mask, weight); }
};

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST(OrderMcmc, SameBitsOnAnyThreadCount) {
  Fixture f;
  dagk::McmcSettings s;
  s.chains = 5;
  s.iterations = 20000;
  s.burnIn = 1000;
  s.thin = 3;
  s.samples = 11;
  s.seed = 42;
  dagk::McmcBuffers one(3, s.chains, s.samples), many(3, s.chains, s.samples);
  s.threads = 1;
  dagk::orderMcmc(f.problem(), s, &one.result);
  s.threads = 4;
  dagk::orderMcmc(f.problem(), s, &many.result);
  EXPECT_TRUE(sameBits(one.posterior, many.posterior));
  EXPECT_TRUE(sameBits(one.edgeMean, many.edgeMean));
  EXPECT_TRUE(sameBits(one.indicatorMean, many.indicatorMean));
  EXPECT_TRUE(sameBits(one.dags, many.dags));
  EXPECT_TRUE(sameBits(one.acceptance, many.acceptance));
  EXPECT_TRUE(sameBits(one.bestOrder, many.bestOrder));
}

TEST(OrderMcmc, ConvergesToTheSumOverOrders) {
  Fixture f;
  // By enumeration: each order weighs the product of its nodes' summed allowed weights; an edge
  // j -> i its share of i's weight among the sets holding j.
  int32_t order[3] = {0, 1, 2};
  double z = 0, edge[9] = {0};
  do {
    int32_t place[3];
    for (int32_t p = 0; p < 3; ++p) place[order[p]] = p;
    double w = 1;
    double share[9] = {0};
    for (int32_t i = 0; i < 3; ++i) {
      double total = 0;
      for (int32_t k = 0; k < 4; ++k) {
        const uint32_t m = f.mask[4 * i + k];
        bool fits = true;
        for (int32_t c = 0; c < 2; ++c)
          if ((m >> c & 1) && place[f.cand[2 * i + c]] > place[i]) fits = false;
        if (!fits) continue;
        const double x = std::exp(f.weight[4 * i + k]);
        total += x;
        for (int32_t c = 0; c < 2; ++c)
          if (m >> c & 1) share[f.cand[2 * i + c] + 3 * i] += x;
      }
      for (int32_t j = 0; j < 3; ++j) share[j + 3 * i] /= total;
      w *= total;
    }
    z += w;
    for (int32_t e = 0; e < 9; ++e) edge[e] += w * share[e];
  } while (std::next_permutation(order, order + 3));
  dagk::McmcSettings s;
  s.chains = 4;
  s.iterations = 200000;
  s.burnIn = 1000;
  dagk::McmcBuffers out(3, s.chains, 0);
  dagk::orderMcmc(f.problem(), s, &out.result);
  for (int32_t e = 0; e < 9; ++e) EXPECT_NEAR(out.posterior[e], edge[e] / z, 0.01) << "edge " << e;
  for (int32_t c = 0; c < s.chains; ++c) EXPECT_GT(out.acceptance[c], 0.1);
}

// Node 2 needs node 0 or node 1 before it and has no set without them, while neither alone is
// required: a random start puts it first, an order of weight 0, for about a third of the chains.
struct NeedsOneOfTwo : Fixture {
  NeedsOneOfTwo() {
    famCount = {2, 2, 2};
    mask = {0, 1, 0, 2, 1, 2};
    weight = {0, 1.0, 0, 0.5, 0.2, -0.4};
  }
};

// Per order of the fixture's three nodes (each node's candidates are the other two): its log
// weight, and the sum of weight times P(edge | order) per edge j -> i at j + 3 i.
struct Enumerated {
  std::vector<double> orderLogWeight;  // by the order's rank in lexicographic order
  double z = 0;
  double edge[9] = {0};
};

Enumerated enumerateOrders(const Fixture& f) {
  Enumerated e;
  int32_t order[3] = {0, 1, 2};
  do {
    int32_t place[3];
    for (int32_t p = 0; p < 3; ++p) place[order[p]] = p;
    double w = 1;
    double share[9] = {0};
    size_t first = 0;
    for (int32_t i = 0; i < 3; ++i) {
      double total = 0;
      for (int32_t k = 0; k < f.famCount[i]; ++k) {
        const uint32_t m = f.mask[first + k];
        bool fits = true;
        for (int32_t c = 0; c < 2; ++c)
          if ((m >> c & 1) && place[f.cand[2 * i + c]] > place[i]) fits = false;
        if (!fits) continue;
        const double x = std::exp(f.weight[first + k]);
        total += x;
        for (int32_t c = 0; c < 2; ++c)
          if (m >> c & 1) share[f.cand[2 * i + c] + 3 * i] += x;
      }
      first += static_cast<size_t>(f.famCount[i]);
      for (int32_t j = 0; j < 3; ++j) share[j + 3 * i] = total > 0 ? share[j + 3 * i] / total : 0;
      w *= total;
    }
    e.orderLogWeight.push_back(std::log(w));
    e.z += w;
    for (int32_t k = 0; k < 9; ++k) e.edge[k] += w * share[k];
  } while (std::next_permutation(order, order + 3));
  return e;
}

double logWeightOf(const Fixture& f, const int32_t* order) {
  const Enumerated e = enumerateOrders(f);
  int32_t o[3] = {0, 1, 2};
  size_t rank = 0;
  while (!std::equal(o, o + 3, order) && std::next_permutation(o, o + 3)) ++rank;
  return e.orderLogWeight[rank];
}

// Chains that a random start would put on an order of weight 0 start from one of weight: no NaN
// anywhere, every chain's best order the best there is with its own weight as its score, and the
// posteriors those of the sum over orders.
TEST(OrderMcmc, ChainsStartFromOrdersOfWeight) {
  const NeedsOneOfTwo f;
  const Enumerated e = enumerateOrders(f);
  const double best = *std::max_element(e.orderLogWeight.begin(), e.orderLogWeight.end());
  ASSERT_EQ(std::count(e.orderLogWeight.begin(), e.orderLogWeight.end(), -HUGE_VAL), 2);
  for (uint64_t seed : {1, 2, 3}) {
    dagk::McmcSettings s;
    s.chains = 16;
    s.iterations = 40000;
    s.seed = seed;
    s.samples = 32;
    dagk::McmcBuffers out(3, s.chains, s.samples);
    dagk::orderMcmc(f.problem(), s, &out.result);
    for (int32_t c = 0; c < s.chains; ++c) {
      const int32_t* order = out.bestOrder.data() + 3 * c;
      EXPECT_NEAR(out.bestScore[c], logWeightOf(f, order), 1e-12) << "seed " << seed << ", chain " << c;
      EXPECT_NEAR(out.bestScore[c], best, 1e-12) << "seed " << seed << ", chain " << c;
      EXPECT_GT(out.acceptance[c], 0.05);
    }
    for (int32_t k = 0; k < 9; ++k) {
      ASSERT_FALSE(std::isnan(out.posterior[k])) << "edge " << k;
      EXPECT_NEAR(out.posterior[k], e.edge[k] / e.z, 0.01) << "seed " << seed << ", edge " << k;
    }
    // Every DAG kept gives node 2 one of its parents.
    for (int32_t d = 0; d < s.samples; ++d)
      EXPECT_EQ(out.dags[9 * d + 0 + 3 * 2] + out.dags[9 * d + 1 + 3 * 2], 1) << "DAG " << d;
  }
}

// Each node needs one of the other two, so every order leaves its first node with nothing: no
// order has a weight, though no single parent is required.
TEST(OrderMcmc, RefusesProblemsWithoutAnOrderOfWeight) {
  Fixture f;
  f.famCount = {2, 2, 2};
  f.mask = {1, 2, 1, 2, 1, 2};
  f.weight = {0, 0, 0, 0, 0, 0};
  dagk::McmcSettings s;
  s.chains = 2;
  s.iterations = 100;
  dagk::McmcBuffers out(3, s.chains, 0);
  EXPECT_THROW(dagk::orderMcmc(f.problem(), s, &out.result), dagk::McmcError);
}

// Every chain stops at its next look at the flag, and the call throws once they have joined.
TEST(OrderMcmc, StopsWhenInterrupted) {
  Fixture f;
  dagk::McmcSettings s;
  s.chains = 6;
  s.iterations = 2000000000;
  s.threads = 3;
  dagk::McmcBuffers out(3, s.chains, 0);
  const dagk_test::TrippedProbe probe(20);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_THROW(dagk::orderMcmc(f.problem(), s, &out.result), dagk::Interrupted);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
}

// Two modes: six nodes on a path, each with its neighbours on it as candidates, weighing e^0
// with either neighbour as its one parent and e^-40 with none, but for the two ends, which may
// have no parent at e^-19 (node 0) and e^-20 (node 5). The orders along the path one way weigh
// e^-19, the other way e^-20; any other order has two nodes without a parent, e^-39 or less, so
// that only a reversal of the path's stretch crosses from one mode to the other in one move.
struct TwoModes {
  static constexpr int32_t n = 6;
  std::vector<int32_t> count{1, 2, 2, 2, 2, 1}, cand{1, 0, 2, 1, 3, 2, 4, 3, 5, 4},
      famCount{2, 3, 3, 3, 3, 2};
  std::vector<uint32_t> mask{0, 1, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1};
  std::vector<double> weight{-19, 0, -40, 0, 0, -40, 0, 0, -40, 0, 0, -40, 0, 0, -20, 0};
  dagk::McmcProblem problem() const { return problemOf(n, count, cand, famCount, mask, weight); }
  // The edge posteriors by enumeration of the 720 orders, at j + n i.
  std::vector<double> exact() const {
    std::vector<double> edge(n * n, 0.0);
    std::vector<size_t> candStart(n + 1, 0), famStart(n + 1, 0);
    for (int32_t i = 0; i < n; ++i) {
      candStart[i + 1] = candStart[i] + count[i];
      famStart[i + 1] = famStart[i] + famCount[i];
    }
    int32_t order[n] = {0, 1, 2, 3, 4, 5};
    double z = 0;
    do {
      int32_t place[n];
      for (int32_t p = 0; p < n; ++p) place[order[p]] = p;
      double w = 1;
      std::vector<double> share(n * n, 0.0);
      for (int32_t i = 0; i < n; ++i) {
        double total = 0;
        for (size_t f = famStart[i]; f < famStart[i + 1]; ++f) {
          bool fits = true;
          for (int32_t k = 0; k < count[i]; ++k)
            if ((mask[f] >> k & 1) && place[cand[candStart[i] + k]] > place[i]) fits = false;
          if (!fits) continue;
          const double x = std::exp(weight[f]);
          total += x;
          for (int32_t k = 0; k < count[i]; ++k)
            if (mask[f] >> k & 1) share[cand[candStart[i] + k] + n * i] += x;
        }
        for (int32_t j = 0; j < n; ++j) share[j + n * i] /= total;
        w *= total;
      }
      z += w;
      for (int32_t e = 0; e < n * n; ++e) edge[e] += w * share[e];
    } while (std::next_permutation(order, order + n));
    for (double& e : edge) e /= z;
    return edge;
  }
};

TEST(OrderMcmc, TemperedReplicasCarryEachChainAcrossModes) {
  TwoModes f;
  const std::vector<double> exact = f.exact();
  ASSERT_NEAR(exact[0 + 6 * 1], std::exp(1.0) / (1 + std::exp(1.0)), 1e-3);  // 0 -> 1
  dagk::McmcSettings s;
  s.chains = 4;
  s.iterations = 60000;
  s.burnIn = 10000;
  // With the default heated replicas every chain visits both modes at their weights.
  s.replicas = 0;
  EXPECT_EQ(dagk::replicasPerChain(s, 6), 6);
  for (uint64_t seed : {7, 8, 9}) {
    s.seed = seed;
    dagk::McmcBuffers out(6, s.chains, 0);
    dagk::orderMcmc(f.problem(), s, &out.result);
    for (int32_t e = 0; e < 36; ++e) {
      EXPECT_NEAR(out.posterior[e], exact[e], 0.03) << "seed " << seed << ", edge " << e;
      for (int32_t c = 0; c < s.chains; ++c)
        EXPECT_NEAR(out.edgeMean[e + 36 * c], exact[e], 0.08)
            << "seed " << seed << ", chain " << c << ", edge " << e;
    }
    EXPECT_LT(out.rhat[6], 1.05) << "seed " << seed;
  }
}

TEST(OrderMcmc, RhatOfIndicators) {
  const double agree[2] = {0.5, 0.5}, apart[2] = {0, 1}, still[2] = {1, 1};
  EXPECT_NEAR(dagk::indicatorRhat(agree, 1, 2, 100), std::sqrt(0.99), 1e-12);
  EXPECT_TRUE(std::isinf(dagk::indicatorRhat(apart, 1, 2, 100)));
  EXPECT_TRUE(std::isnan(dagk::indicatorRhat(still, 1, 2, 100)));
  EXPECT_TRUE(std::isnan(dagk::indicatorRhat(agree, 1, 1, 100)));
}

// Every other node a candidate, every parent set of at most two allowed, weights drawn with a
// spread of `spread` (a wide one leaves short burn-ins in modes far below the best chain's).
struct RandomProblem {
  int32_t n;
  std::vector<int32_t> count, cand, famCount;
  std::vector<uint32_t> mask;
  std::vector<double> weight;
  RandomProblem(int32_t nodes, double spread, uint32_t seed) : n(nodes) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> draw(-spread, spread);
    for (int32_t i = 0; i < n; ++i) {
      count.push_back(n - 1);
      for (int32_t j = 0; j < n; ++j)
        if (j != i) cand.push_back(j);
      int32_t families = 0;
      for (uint32_t m = 0; m < (1u << (n - 1)); ++m)
        if (__builtin_popcount(m) <= 2) {
          mask.push_back(m);
          weight.push_back(m == 0 ? 0.0 : draw(gen));
          ++families;
        }
      famCount.push_back(families);
    }
  }
  dagk::McmcProblem problem() const { return problemOf(n, count, cand, famCount, mask, weight); }
};

// The meeting of `parties` callers between the phases, as processes would meet: each brings its
// leader, and all leave with the one over all of them, picked in party order.
class Meeting {
 public:
  explicit Meeting(int parties) : leaders_(static_cast<size_t>(parties)) {}
  void exchange(int party, dagk::McmcLeader* leader) {
    std::unique_lock<std::mutex> hold(lock_);
    leaders_[party] = *leader;
    if (++arrived_ == static_cast<int>(leaders_.size())) {
      for (const dagk::McmcLeader& l : leaders_) dagk::keepLeader(&result_, l);
      wake_.notify_all();
    } else {
      wake_.wait(hold, [&] { return arrived_ == static_cast<int>(leaders_.size()); });
    }
    *leader = result_;
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<dagk::McmcLeader> leaders_;
  dagk::McmcLeader result_;
  int arrived_ = 0;
};

// The chains shared out in `parties` consecutive ranges (some empty when there are more parties
// than chains), each range run on its own thread, and every chain's parts brought together.
dagk::McmcBuffers runInRanges(const dagk::McmcProblem& p, dagk::McmcSettings s, int parties) {
  const int32_t n = p.nNodes;
  dagk::McmcBuffers all(n, s.chains, s.samples);
  std::vector<dagk::McmcBuffers> part;
  for (int k = 0; k < parties; ++k) part.emplace_back(n, s.chains, s.samples);
  Meeting meeting(parties);
  std::vector<std::thread> runs;
  for (int k = 0; k < parties; ++k)
    runs.emplace_back([&, k, s]() mutable {
      s.firstChain = static_cast<int32_t>(static_cast<int64_t>(s.chains) * k / parties);
      s.ownChains = static_cast<int32_t>(static_cast<int64_t>(s.chains) * (k + 1) / parties) - s.firstChain;
      s.threads = 1;
      dagk::orderMcmc(p, s, &part[k].result, dagk::McmcProgress(), 3.0,
                      [&meeting, k](dagk::McmcLeader* l) { meeting.exchange(k, l); });
    });
  for (std::thread& r : runs) r.join();
  // Each range's parts, as the bytes another process would get.
  for (int k = 0; k < parties; ++k) {
    dagk::ChainRange r;
    r.first = static_cast<int32_t>(static_cast<int64_t>(s.chains) * k / parties);
    r.count = static_cast<int32_t>(static_cast<int64_t>(s.chains) * (k + 1) / parties) - r.first;
    const std::vector<char> bytes = dagk::packChains(n, s, r, part[k].result);
    dagk::unpackChains(n, s, r, bytes.data(), bytes.size(), &all.result);
  }
  dagk::combineChains(s, n, &all.result);
  return all;
}

// Chains run in ranges that meet between the phases, brought together, are the one run's bits,
// for any number of ranges (more than the chains too), with and without lost chains that restart.
TEST(OrderMcmc, ChainRangesGiveTheSameBitsAsOneRun) {
  struct Case {
    int32_t nodes;
    double spread;
    int32_t chains, iterations, burnIn, thin, samples;
    uint64_t seed;
  };
  const Case cases[] = {
      {3, 2, 5, 6000, 500, 3, 11, 42},   // the chains agree: no restart
      {6, 60, 8, 3000, 3, 1, 20, 7},     // a burn-in of 3 iterations leaves chains lost
      {6, 60, 4, 3000, 2, 2, 5, 11},
      {5, 30, 3, 2000, 0, 1, 3, 5},      // no burn-in: no meeting
      {4, 10, 1, 2000, 100, 1, 2, 9},    // one chain
  };
  int restarts = 0, runs = 0;
  for (const Case& k : cases) {
    const RandomProblem f(k.nodes, k.spread, static_cast<uint32_t>(k.seed));
    dagk::McmcSettings s;
    s.chains = k.chains;
    s.iterations = k.iterations;
    s.burnIn = k.burnIn;
    s.thin = k.thin;
    s.samples = k.samples;
    s.seed = k.seed;
    dagk::McmcBuffers one(k.nodes, s.chains, s.samples);
    dagk::orderMcmc(f.problem(), s, &one.result);
    for (uint8_t r : one.restarted) restarts += r;
    runs += s.chains;
    for (int parties : {1, 2, 3, s.chains + 2}) {
      const dagk::McmcBuffers got = runInRanges(f.problem(), s, parties);
      const std::string where = std::to_string(k.nodes) + " nodes, seed " + std::to_string(k.seed) +
                                ", " + std::to_string(parties) + " ranges";
      EXPECT_TRUE(sameBits(one.posterior, got.posterior)) << where;
      EXPECT_TRUE(sameBits(one.rhat, got.rhat)) << where;
      EXPECT_TRUE(sameBits(one.edgeMean, got.edgeMean)) << where;
      EXPECT_TRUE(sameBits(one.indicatorMean, got.indicatorMean)) << where;
      EXPECT_TRUE(sameBits(one.dags, got.dags)) << where;
      EXPECT_TRUE(sameBits(one.acceptance, got.acceptance)) << where;
      EXPECT_TRUE(sameBits(one.bestOrder, got.bestOrder)) << where;
      EXPECT_TRUE(sameBits(one.bestScore, got.bestScore)) << where;
      EXPECT_TRUE(sameBits(one.restarted, got.restarted)) << where;
      EXPECT_TRUE(sameBits(one.scoreMean, got.scoreMean)) << where;
      EXPECT_TRUE(sameBits(one.scoreVar, got.scoreVar)) << where;
    }
  }
  // The cases hold restarts and chains that keep their own.
  EXPECT_GT(restarts, 0);
  EXPECT_LT(restarts, runs);
}

// The parts of a range keep their size: bytes of another size are refused.
TEST(OrderMcmc, UnpacksOnlyTheBytesOfItsRange) {
  dagk::McmcSettings s;
  s.chains = 4;
  s.iterations = 10;
  s.samples = 6;
  dagk::McmcBuffers out(3, s.chains, s.samples);
  dagk::ChainRange r;
  r.first = 1;
  r.count = 2;
  const std::vector<char> bytes = dagk::packChains(3, s, r, out.result);
  EXPECT_EQ(bytes.size(), 2 * (2 * 9 * 8 + 8 + 3 * 4 + 8 + 1 + 8 + 8) + 3 * 9);
  EXPECT_EQ(dagk::firstKeptDag(s, 1), 2);
  EXPECT_EQ(dagk::firstKeptDag(s, 4), 6);
  EXPECT_THROW(dagk::unpackChains(3, s, r, bytes.data(), bytes.size() - 1, &out.result),
               std::invalid_argument);
}

TEST(OrderMcmc, RefusesAChainRangeOutsideTheChains) {
  Fixture f;
  dagk::McmcSettings s;
  s.chains = 3;
  s.iterations = 100;
  dagk::McmcBuffers out(3, s.chains, 0);
  for (const auto& r : {std::pair<int32_t, int32_t>{-1, 1}, {2, 2}, {4, 0}, {0, 4}}) {
    s.firstChain = r.first;
    s.ownChains = r.second;
    EXPECT_THROW(dagk::orderMcmc(f.problem(), s, &out.result), std::invalid_argument);
  }
}

}  // namespace
