// Order MCMC over candidate parent sets widened by one outside parent: a Metropolis sampler over
// node orders whose weight is the product over the nodes of the summed weights of the parent sets
// that precede the node.
// Host-free; the orderMcmc plug-in, the kernel tests and the benchmarks call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace dagk {

// Candidate masks are 32-bit and each node's table holds 2^K doubles.
constexpr int32_t kMaxCandidateBits = 30;

// Node i has candidateCount[i] = K_i candidate parents, the 0-based nodes
// candidates[start_i .. start_i + K_i), start_i the sum of the earlier counts, and
// extraCount[i] = E_i outside parents, extras[xstart_i .. xstart_i + E_i) (none when extraCount is
// null). Its families are familyCount[i] parent sets, listed node after node in familyMask (bit c:
// the node's candidate c), familyExtra (-1, or e: the set also holds the node's outside parent e;
// all -1 when null) and familyWeight (log score plus log prior; -Inf leaves a set out): the
// plus-one families, any subset of the candidates with at most one parent from outside them. No
// (mask, extra) is listed twice for one node, no mask has a bit at or past K_i and no extra is at
// or past E_i: the entry unit checks all three.
struct McmcProblem {
  int32_t nNodes = 0;
  const int32_t* candidateCount = nullptr;
  const int32_t* candidates = nullptr;
  const int32_t* familyCount = nullptr;
  const uint32_t* familyMask = nullptr;
  const double* familyWeight = nullptr;
  const int32_t* extraCount = nullptr;
  const int32_t* extras = nullptr;
  const int32_t* familyExtra = nullptr;
};

struct McmcSettings {
  int32_t chains = 4;
  int32_t iterations = 10000;  // per chain, burn-in included
  int32_t burnIn = 0;          // iterations before the first sample
  int32_t thin = 1;            // iterations between samples
  int32_t samples = 0;         // DAGs kept, shared out over the chains
  uint64_t seed = 1;           // every chain's random stream derives from it and the chain number
  int threads = 0;             // 0: threadCount's default
  // The chains this call runs, firstChain .. firstChain + ownChains - 1 of the `chains` (-1: all
  // of them), so that the chains can be spread over processes: see McmcExchange.
  int32_t firstChain = 0;
  int32_t ownChains = -1;
  // Replicas per chain, the one that samples included: the others run hotter and trade orders
  // with their neighbours on the chain's temperature ladder. 0: replicasPerChain's default.
  int32_t replicas = 0;
};

// The replicas each chain runs for n nodes: s.replicas where given, otherwise a few up to a
// size where their cost is small beside what they buy, one (no tempering) beyond it.
int32_t replicasPerChain(const McmcSettings& s, int32_t n);

// The chains a call runs: [first, first + count) of s.chains. Throws std::invalid_argument for a
// range outside 0 .. s.chains.
struct ChainRange {
  int32_t first = 0, count = 0;
};
ChainRange ownChainRange(const McmcSettings& s);

// The orders each chain samples: floor((iterations - burnIn) / thin).
int32_t samplesPerChain(const McmcSettings& s);

// Caller-owned outputs. Edge arrays hold the edge j -> i at j + n i (+ n^2 c for chain c). Per-chain
// arrays hold every chain (s.chains of them) whatever range a call runs; a call writes its own
// chains' parts, and the DAGs its chains keep, and fills posterior and rhat only when it runs
// every chain (else the caller brings the other chains' parts and calls combineChains).
struct McmcResult {
  double* posterior = nullptr;      // n^2: the mean of the chains' edgeMean
  double* edgeMean = nullptr;       // n^2 chains: the mean over a chain's sampled orders of P(edge | order)
  double* indicatorMean = nullptr;  // n^2 chains: the share of the chain's sampled DAGs holding the edge
  double* rhat = nullptr;           // n^2: the potential scale reduction of each edge's indicator
  uint8_t* dags = nullptr;          // n^2 samples: the DAGs kept, 1 for an edge
  double* acceptance = nullptr;     // chains: accepted moves / moves proposed
  int32_t* bestOrder = nullptr;     // n chains: the highest-weight order a chain visited, 0-based
  double* bestScore = nullptr;      // chains: its log weight
  uint8_t* restarted = nullptr;     // chains: 1 where the chain started its samples afresh from
                                    // the best chain's best order (see kLostMargin), or null
  double* scoreMean = nullptr;      // chains: the mean log weight of the chain's sampled orders,
  double* scoreVar = nullptr;       // and its variance (divided by samples - 1), or null
  double seconds[2] = {0, 0};       // the candidate tables; the chains
};

// Outputs owned in vectors, for callers without host arrays (kernel tests and benchmarks).
struct McmcBuffers {
  McmcBuffers(int32_t n, int32_t chains, int32_t samples)
      : posterior(cells(n, 1)), edgeMean(cells(n, chains)), indicatorMean(cells(n, chains)),
        rhat(cells(n, 1)), dags(cells(n, samples)), acceptance(chains), bestOrder(n * chains),
        bestScore(chains), restarted(chains), scoreMean(chains), scoreVar(chains) {
    result.posterior = posterior.data();
    result.edgeMean = edgeMean.data();
    result.indicatorMean = indicatorMean.data();
    result.rhat = rhat.data();
    result.dags = dags.data();
    result.acceptance = acceptance.data();
    result.bestOrder = bestOrder.data();
    result.bestScore = bestScore.data();
    result.restarted = restarted.data();
    result.scoreMean = scoreMean.data();
    result.scoreVar = scoreVar.data();
  }
  static size_t cells(int32_t n, int32_t layers) {
    return static_cast<size_t>(n) * static_cast<size_t>(n) * static_cast<size_t>(layers);
  }
  std::vector<double> posterior, edgeMean, indicatorMean, rhat;
  std::vector<uint8_t> dags;
  std::vector<double> acceptance;
  std::vector<int32_t> bestOrder;
  std::vector<double> bestScore;
  std::vector<uint8_t> restarted;
  std::vector<double> scoreMean, scoreVar;
  McmcResult result;
};

// Called on the calling thread every progressSeconds with the iterations done over all chains,
// their total and the largest rhat so far (NaN before two chains have samples).
using McmcProgress = std::function<void(int64_t done, int64_t total, double maxRhat)>;

// The chain whose best order other chains restart from between the burn-in and the samples.
struct McmcLeader {
  int32_t chain = -1;          // -1: none (a call that runs no chain)
  double best = 0;             // its best log weight so far (the running sum)
  std::vector<int32_t> order;  // its best order, 0-based nodes
};

// Called once on the calling thread between the burn-in and the samples (when there is a burn-in
// and more than one chain), with this call's leader: the first of its chains of the highest best
// weight. It must leave there the leader over all chains of every call that shares them out, by
// the same rule (the highest best, the lowest chain number of equal ones), as one call running
// every chain would find it; that is the one point where chains run by different calls meet.
using McmcExchange = std::function<void(McmcLeader* leader)>;

// The rule of that choice: `leader` becomes `other` where other leads it (a chain, where leader
// has none; a higher best; an equal best of a lower chain number).
void keepLeader(McmcLeader* leader, const McmcLeader& other);

// Refusals of the problem itself (a node with no parent set of finite weight, required parents
// that form a cycle): the entry unit turns the message into the host's error.
struct McmcError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Bytes the kernel allocates: the tables, 2^K_i (1 + E_i) doubles per node, and the per-chain sums.
uint64_t orderMcmcBytes(const McmcProblem& p, const McmcSettings& s);

// Runs the chains, each on its own thread with its own random stream, and fills `out`. A chain's
// result depends only on the problem, the settings and its number, so the results are the same
// bits for any thread count. Throws McmcError, or Interrupted when the host asked to stop.
// With a chain range (s.firstChain, s.ownChains) it runs those chains only, each exactly as the
// call running every chain would (same stream, same kept DAGs, same restart, given `exchange`).
void orderMcmc(const McmcProblem& p, const McmcSettings& s, McmcResult* out,
               const McmcProgress& progress = McmcProgress(), double progressSeconds = 3.0,
               const McmcExchange& exchange = McmcExchange());

// The place among all the kept DAGs of chain `chain`'s first (s.samples shared out over the
// chains, at most samplesPerChain(s) each): for chain == s.chains, how many are kept in all.
int32_t firstKeptDag(const McmcSettings& s, int32_t chain);

// The parts of the chains in `range` that a call running them writes (every per-chain array
// and the DAGs they keep), as bytes for another process, and back into the arrays of `out`.
// unpackChains throws std::invalid_argument where the bytes are not of that range's size.
std::vector<char> packChains(int32_t n, const McmcSettings& s, ChainRange range,
                             const McmcResult& out);
void unpackChains(int32_t n, const McmcSettings& s, ChainRange range, const char* bytes,
                  size_t size, McmcResult* out);

// posterior and rhat from every chain's edgeMean and indicatorMean (s.chains of them, with
// samplesPerChain(s) samples each): what orderMcmc does when it runs every chain, so that
// chains run by several calls and brought together give the same bits.
void combineChains(const McmcSettings& s, int32_t n, McmcResult* out);

// The potential scale reduction factor (Gelman and Rubin, 1992) of a 0/1 indicator with chain
// means mean[c * stride] over m chains of `length` samples each: NaN when fewer than two chains
// or samples, or when the indicator never changes; Inf when the chains disagree and none varies.
double indicatorRhat(const double* mean, size_t stride, int32_t m, double length);

// The potential scale reduction factor of a trace with chain means mean[c] and variances var[c]
// (divided by length - 1) over m chains of `length` samples: NaN when fewer than two chains or
// samples, or when no chain's trace varies and all agree; Inf when they disagree and none varies.
double traceRhat(const double* mean, const double* var, int32_t m, double length);

}  // namespace dagk
