// Order MCMC (Friedman and Koller, 2003) over candidate parent sets widened by one outside parent
// (the plus-one families of Kuipers, Suter and Moffa, 2022): per node a table of the log-space
// sums of its family weights over every subset of its candidates, and one more such table per
// outside parent for the sets that hold it, so that the weight of a node in an order is a lookup
// at the mask of the candidates that precede it, added to one per outside parent that precedes it.
#include "ordersums/ordersampler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/interrupt.h"
#include "host/threads.h"
#include "ordersums/logspace.h"
#include "ordersums/zetatransforms.h"

namespace dagk {
namespace {

// Proposals, out of kMoveShares: swap two neighbours, swap two nodes anywhere, reverse the stretch
// between two places, move one node to another place. Neighbour swaps are cheap and accepted
// most often; the others cross the valleys between orders that neighbour swaps would take many
// steps to cross. A reversal turns a run of strongly linked nodes round at once: where many
// records make each link's direction matter through the links around it, the orders with the
// run the other way are reached by no sequence of single moves of any weight.
constexpr uint32_t kMoveShares = 8;
constexpr uint32_t kNeighbourShares = 2;
constexpr uint32_t kSwapShares = 2;
constexpr uint32_t kReverseShares = 1;

// Iterations between two looks at the interrupt flag and the progress clock: about a millisecond.
constexpr int32_t kCheckEvery = 1024;

// Up to this many nodes squared, a table of each node's candidate and outside-parent places lets a
// long move update the nodes it passes by one bit or one term each rather than by looking at all
// their parents. Its 16-bit entries hold any place below 2^13 > sqrt(kMostSlotCells).
constexpr uint64_t kMostSlotCells = uint64_t{1} << 26;

// An outside parent that leaves a node's order is taken out of its running sum by subtraction
// while its term is below this share of the sum (log 1/2): the difference then loses at most one
// bit. A larger share is summed afresh.
constexpr double kLogMostDropped = -0.6931471805599453;

// A chain whose best order by the end of the burn-in weighs less than e^-kLostMargin of the best
// chain's is caught in a mode the posterior gives no weight, and starts its samples from the best
// chain's best order; chains within the margin keep their own, so rhat still shows modes of weight.
constexpr double kLostMargin = 20.0;

// A chain publishes its counts for the progress line this many times over its samples.
constexpr int32_t kSnapshots = 50;

// Parallel tempering within each chain (Metropolis-coupled chains, Geyer 1991): beside the cold
// replica that samples, a few replicas walk the orders at weight^(1/T) for temperatures T > 1,
// where the valleys between modes are shallower, and after every iteration two neighbours on the
// ladder offer to trade orders, so that a mode a hot replica finds reaches the cold one. Where
// records are few and a group of linked nodes can face either way (two modes of similar weight
// whose orders differ in the relative places of nodes spread over the whole order), no move of
// the cold replica crosses from one to the other in any run of useful length.
// By default, per chain: up to 32 nodes 6 replicas, up to 64 nodes 3, beyond that the cold one
// alone, so that the time a move costs for each node it passes stays within bounds.
constexpr int32_t kReplicasBySize[][2] = {{32, 6}, {64, 3}};
// The ladder: T_0 = 1 and T_{r+1} = T_r + e^gap_r, the gaps starting at kFirstLogGap and adapted
// over the burn-in (Miasojedow, Moulines and Vihola, 2013) so that each pair trades at about
// kSwapTarget of its offers: gap_r += (accepted - kSwapTarget) / (1 + offers_r)^kAdaptPower.
// Within [kLeastLogGap, kMostLogGap]; fixed during the samples, where the replicas then keep the
// cold one's weights exact.
constexpr double kFirstLogGap = 0.0;
constexpr double kSwapTarget = 0.4;
constexpr double kAdaptPower = 0.6;
constexpr double kLeastLogGap = -8.0;
constexpr double kMostLogGap = 12.0;

// xoshiro256** (Blackman and Vigna, 2018), seeded through SplitMix64 from the seed and the chain
// number, so every chain has a stream of its own that no other chain or thread touches.
class Random {
 public:
  Random(uint64_t seed, uint64_t stream) {
    uint64_t x = seed ^ (0xD1B54A32D192ED03ull * (stream + 1));
    for (uint64_t& word : s_) word = splitMix(&x);
  }
  uint64_t next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }
  // Uniform on [0, 1), 53 bits.
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // Uniform on 0 .. m-1 (m >= 1), without bias: Lemire's multiply-and-reject.
  uint32_t below(uint32_t m) {
    uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(next() >> 32)) * m;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < m) {
      const uint32_t floor = (0u - m) % m;
      while (low < floor) {
        product = static_cast<uint64_t>(static_cast<uint32_t>(next() >> 32)) * m;
        low = static_cast<uint32_t>(product);
      }
    }
    return static_cast<uint32_t>(product >> 32);
  }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static uint64_t splitMix(uint64_t* x) {
    uint64_t z = (*x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t s_[4];
};

// The problem in the form the chains read: per node its candidates, its families and its table.
struct Tables {
  int32_t n = 0;
  std::vector<size_t> candStart, famStart, tableStart, extraStart;
  std::vector<int32_t> candCount, extraCount;
  // Per node 2^K_i (1 + E_i): log-space sums of the weights of the sets within a mask, first of
  // the sets without an outside parent, then of those with each outside parent in turn.
  std::vector<double> sums;
  // slot[v n + j]: j's place among v's candidates, K_v + e when j is v's outside parent e, -1 when
  // it is neither; empty above kMostSlotCells.
  std::vector<int16_t> slot;
  // Each node's families by weight, the heaviest first (stable), so that a draw stops early.
  std::vector<uint32_t> byWeight;
  const int32_t* cand = nullptr;
  const int32_t* extras = nullptr;
  const uint32_t* famMask = nullptr;
  const int32_t* famExtra = nullptr;  // null: no family has an outside parent
  const double* famWeight = nullptr;

  const double* table(int32_t i) const { return sums.data() + tableStart[i]; }
  // The sums of node i's sets that hold its outside parent e.
  const double* extraTable(int32_t i, int32_t e) const {
    return sums.data() + tableStart[i] + (static_cast<size_t>(e) + 1) * (size_t{1} << candCount[i]);
  }
};

// The state of one chain: the order, each node's place, predecessor mask and log weight.
struct ChainState {
  std::vector<int32_t> order, place;
  std::vector<uint32_t> mask;
  std::vector<double> local;
  // Undo records of the move being tried.
  std::vector<int32_t> savedOrder;
  std::vector<int32_t> changedNode;
  std::vector<uint32_t> changedMask;
  std::vector<double> changedLocal;
  // Sums over the chain's samples.
  std::vector<double> edgeSum, indicatorSum;
  std::vector<int32_t> before;  // scratch: a node's outside parents that precede it
  // Welford's running mean and sum of squared deviations of the sampled orders' log weights.
  double scoreMean = 0, scoreSquares = 0;
  // Where the chain stands between its two phases (burn-in, sampling).
  Random rng{0, 0};
  double score = 0, best = 0;
  int64_t accepted = 0, proposed = 0;
  int32_t sample = 0;
  size_t nextKept = 0;
  // The heated replicas (order, places, masks, weights and score, no sums), replica r + 1 at
  // temperature[r + 1], temperature[0] = 1 being the chain's own; per neighbouring pair r, r + 1
  // the log of the gap between their temperatures and the trades offered.
  std::vector<ChainState> heated;
  std::vector<double> temperature, logGap;
  std::vector<int64_t> offers;
};

// Replica r of chain c: the chain itself for r = 0.
ChainState* replica(ChainState* c, int32_t r) { return r == 0 ? c : &c->heated[r - 1]; }

uint32_t predecessorMask(const Tables& t, const ChainState& c, int32_t v) {
  const int32_t* cand = t.cand + t.candStart[v];
  const int32_t at = c.place[v];
  uint32_t m = 0;
  for (int32_t k = 0; k < t.candCount[v]; ++k)
    if (c.place[cand[k]] < at) m |= uint32_t{1} << k;
  return m;
}

// Node v's log weight in the chain's order, m the mask of its candidates before it: its sets
// without an outside parent, then, in the order of its outside parents, those with each one that
// precedes it.
double nodeTerm(const Tables& t, const ChainState& c, int32_t v, uint32_t m) {
  double w = t.table(v)[m];
  const int32_t E = t.extraCount[v];
  if (E == 0) return w;
  const int32_t* x = t.extras + t.extraStart[v];
  const int32_t at = c.place[v];
  for (int32_t e = 0; e < E; ++e)
    if (c.place[x[e]] < at) w = logSpaceAdd(w, t.extraTable(v, e)[m]);
  return w;
}

// The same with every outside parent taken as preceding: the most node i can weigh at mask m.
double widestTerm(const Tables& t, int32_t i, uint32_t m) {
  double w = t.table(i)[m];
  for (int32_t e = 0; e < t.extraCount[i]; ++e) w = logSpaceAdd(w, t.extraTable(i, e)[m]);
  return w;
}

// Node v's weight w with its outside parent e just gone from before it: e's term taken out, or
// the whole summed afresh where e carried so much of it that the difference would lose bits.
double dropExtra(const Tables& t, const ChainState& c, int32_t v, uint32_t m, double w, int32_t e) {
  const double x = t.extraTable(v, e)[m];
  if (x == kLogZero) return w;
  const double d = x - w;
  if (d < kLogMostDropped) return w + std::log1p(-std::exp(d));
  return nodeTerm(t, c, v, m);
}

// Predecessor masks and weights of every node after the order changed.
void refreshAll(const Tables& t, ChainState* c) {
  for (int32_t v = 0; v < t.n; ++v) {
    c->mask[v] = predecessorMask(t, *c, v);
    c->local[v] = nodeTerm(t, *c, v, c->mask[v]);
  }
}

double orderScore(const ChainState& c) {
  double s = 0;
  for (double x : c.local) s += x;
  return s;
}

// A random order in which every node comes after the candidates it cannot do without (those
// whose absence leaves it no set of finite weight): Kahn's sort, picking among the ready nodes at
// random. The required parents were checked to form no cycle.
void randomStart(const Tables& t, const std::vector<std::vector<int32_t>>& requiredBy,
                 const std::vector<int32_t>& requiredCount, Random* rng, ChainState* c) {
  std::vector<int32_t> waiting(requiredCount), ready;
  for (int32_t v = 0; v < t.n; ++v)
    if (waiting[v] == 0) ready.push_back(v);
  for (int32_t p = 0; p < t.n; ++p) {
    const uint32_t k = rng->below(static_cast<uint32_t>(ready.size()));
    const int32_t v = ready[k];
    ready[k] = ready.back();
    ready.pop_back();
    c->order[p] = v;
    c->place[v] = p;
    for (int32_t w : requiredBy[v])
      if (--waiting[w] == 0) ready.push_back(w);
  }
  refreshAll(t, c);
}

// A random order of nonzero weight, or false when there is none: Kahn's sort over "has a set of
// finite weight among the candidates placed so far", picking among the ready nodes at random (the
// lowest, without rng). A node once ready stays ready, since its table can only grow with the
// mask, so the sort places every node exactly when some order has a nonzero weight: the first
// node of such an order that is not yet placed is always ready.
bool weightyOrder(const Tables& t, Random* rng, ChainState* c) {
  const int32_t n = t.n;
  std::vector<char> placed(static_cast<size_t>(n), 0);
  std::vector<int32_t> ready;
  for (int32_t p = 0; p < n; ++p) {
    ready.clear();
    for (int32_t v = 0; v < n; ++v) {
      if (placed[v]) continue;
      const int32_t* cand = t.cand + t.candStart[v];
      uint32_t m = 0;
      for (int32_t k = 0; k < t.candCount[v]; ++k)
        if (placed[cand[k]]) m |= uint32_t{1} << k;
      double w = t.table(v)[m];
      const int32_t* x = t.extras + t.extraStart[v];
      for (int32_t e = 0; e < t.extraCount[v]; ++e)
        if (placed[x[e]]) w = logSpaceAdd(w, t.extraTable(v, e)[m]);
      if (w != kLogZero) ready.push_back(v);
    }
    if (ready.empty()) return false;
    const int32_t v = rng != nullptr ? ready[rng->below(static_cast<uint32_t>(ready.size()))] : ready[0];
    placed[v] = 1;
    c->order[p] = v;
    c->place[v] = p;
  }
  refreshAll(t, c);
  return true;
}

// Adds the sampled order's terms: per edge j -> i its probability given the order (for a
// candidate j, 1 minus the share of i's weight on the sets without j; for an outside parent, the
// share of the sets that hold it), and a DAG drawn from each node's allowed sets. A node's weight
// is summed afresh here, free of the running updates' rounding.
void recordSample(const Tables& t, ChainState* c, Random* rng, uint8_t* dagOut) {
  const int32_t n = t.n;
  for (int32_t v = 0; v < n; ++v) {
    const double* tab = t.table(v);
    const uint32_t m = c->mask[v];
    const double total = nodeTerm(t, *c, v, m);
    const int32_t* cand = t.cand + t.candStart[v];
    const int32_t* x = t.extras + t.extraStart[v];
    c->before.clear();
    for (int32_t e = 0; e < t.extraCount[v]; ++e)
      if (c->place[x[e]] < c->place[v]) c->before.push_back(e);
    double* edges = c->edgeSum.data() + static_cast<size_t>(n) * v;
    for (uint32_t rest = m; rest != 0; rest &= rest - 1) {
      const int32_t k = __builtin_ctz(rest);
      const uint32_t without = m & ~(uint32_t{1} << k);
      double w = tab[without];
      for (int32_t e : c->before) w = logSpaceAdd(w, t.extraTable(v, e)[without]);
      edges[cand[k]] += -std::expm1(w - total);
    }
    for (int32_t e : c->before) edges[x[e]] += std::exp(t.extraTable(v, e)[m] - total);
    // In order of weight, the first allowed set whose running share passes u; rounding may leave
    // the shares summing just under 1, so the last allowed set takes what is left.
    const double u = rng->uniform();
    const uint32_t* fm = t.famMask;
    const double* fw = t.famWeight;
    const uint32_t* by = t.byWeight.data() + t.famStart[v];
    const size_t families = t.famStart[v + 1] - t.famStart[v];
    double running = 0;
    uint32_t chosen = 0;
    int32_t chosenExtra = -1;
    for (size_t k = 0; k < families; ++k) {
      const size_t f = by[k];
      if ((fm[f] & ~m) != 0 || fw[f] == kLogZero) continue;
      const int32_t fe = t.famExtra != nullptr ? t.famExtra[f] : -1;
      if (fe >= 0 && !(c->place[x[fe]] < c->place[v])) continue;
      chosen = fm[f];
      chosenExtra = fe;
      running += std::exp(fw[f] - total);
      if (running > u) break;
    }
    double* ind = c->indicatorSum.data() + static_cast<size_t>(n) * v;
    if (chosenExtra >= 0) {
      ind[x[chosenExtra]] += 1;
      if (dagOut != nullptr) dagOut[x[chosenExtra] + static_cast<size_t>(n) * v] = 1;
    }
    for (uint32_t rest = chosen; rest != 0; rest &= rest - 1) {
      const int32_t k = __builtin_ctz(rest);
      ind[cand[k]] += 1;
      if (dagOut != nullptr) dagOut[cand[k] + static_cast<size_t>(n) * v] = 1;
    }
  }
}

// What a chain shows the progress line: its indicator counts so far, under the lock.
struct Snapshot {
  std::mutex lock;
  std::vector<double> indicatorSum;
  int32_t samples = 0;
};

// The samples of chain `chain` whose DAGs are kept: `keep` of its L, spread evenly, the last one
// of each stretch.
std::vector<int32_t> keptSamples(int32_t keep, int32_t L) {
  std::vector<int32_t> at(static_cast<size_t>(keep));
  for (int32_t k = 0; k < keep; ++k)
    at[k] = static_cast<int32_t>((static_cast<int64_t>(k) + 1) * L / keep) - 1;
  return at;
}

// How many DAGs chain `chain` keeps: the samples shared out over the chains, the first ones
// taking one more, at most its L samples.
int32_t keptOf(const McmcSettings& s, int32_t chain) {
  return std::min(s.samples / s.chains + (chain < s.samples % s.chains ? 1 : 0), samplesPerChain(s));
}

struct ChainPlan {
  int32_t firstDag = 0;  // index of its first kept DAG among all of them
  std::vector<int32_t> kept;
};

// The chain's random stream and starting order.
void startChain(const Tables& t, const McmcSettings& s, int32_t chainNo,
                const std::vector<std::vector<int32_t>>& requiredBy,
                const std::vector<int32_t>& requiredCount, ChainState* c, McmcResult* out) {
  c->rng = Random(s.seed, static_cast<uint64_t>(chainNo));
  randomStart(t, requiredBy, requiredCount, &c->rng, c);
  c->score = orderScore(*c);
  // The required parents first still leave orders of weight zero where a node needs one of
  // several candidates: such a start is replaced by one of nonzero weight, so that no sample is
  // of an order the posterior gives no weight (the problem has one: orderMcmc checked).
  if (c->score == kLogZero) {
    weightyOrder(t, &c->rng, c);
    c->score = orderScore(*c);
  }
  c->best = c->score;
  int32_t* bestOrder = out->bestOrder + static_cast<size_t>(t.n) * chainNo;
  std::copy(c->order.begin(), c->order.end(), bestOrder);
  // The heated replicas, each from a random order of its own, on the first ladder.
  const int32_t R = replicasPerChain(s, t.n);
  c->heated.resize(static_cast<size_t>(R - 1));
  c->temperature.assign(static_cast<size_t>(R), 1.0);
  c->logGap.assign(static_cast<size_t>(R - 1), kFirstLogGap);
  c->offers.assign(static_cast<size_t>(R - 1), 0);
  for (int32_t r = 1; r < R; ++r) {
    c->temperature[r] = c->temperature[r - 1] + std::exp(c->logGap[r - 1]);
    ChainState& h = c->heated[r - 1];
    for (auto* v : {&h.order, &h.place, &h.savedOrder, &h.changedNode}) v->assign(t.n, 0);
    h.mask.assign(t.n, 0);
    h.changedMask.assign(t.n, 0);
    h.local.assign(t.n, 0);
    h.changedLocal.assign(t.n, 0);
    randomStart(t, requiredBy, requiredCount, &c->rng, &h);
    h.score = orderScore(h);
    if (h.score == kLogZero) {
      weightyOrder(t, &c->rng, &h);
      h.score = orderScore(h);
    }
    if (h.score > c->best) {
      c->best = h.score;
      std::copy(h.order.begin(), h.order.end(), bestOrder);
    }
  }
}

// One proposal to replica c at inverse temperature 1 / T (n >= 2): true when it was taken, with
// c->score moved on by the change.
bool tryMove(const Tables& t, ChainState* c, Random* rng, double inverseTemperature) {
  const int32_t n = t.n;
  // The move: positions lo..hi change hands.
  const uint32_t kind = rng->below(kMoveShares);
  int32_t lo, hi;
  bool insertion = false, forward = false, reversal = false;
  bool neighbours = false;
  if (kind < kNeighbourShares) {
    lo = static_cast<int32_t>(rng->below(static_cast<uint32_t>(n - 1)));
    hi = lo + 1;
    neighbours = true;
  } else {
    const int32_t p = static_cast<int32_t>(rng->below(static_cast<uint32_t>(n)));
    int32_t q = static_cast<int32_t>(rng->below(static_cast<uint32_t>(n - 1)));
    if (q >= p) ++q;
    lo = std::min(p, q);
    hi = std::max(p, q);
    reversal = kind >= kNeighbourShares + kSwapShares &&
               kind < kNeighbourShares + kSwapShares + kReverseShares;
    insertion = kind >= kNeighbourShares + kSwapShares + kReverseShares;
    forward = p < q;  // an insertion moves the node at p to q
  }
  int32_t* seg = c->order.data() + lo;
  const int32_t len = hi - lo + 1;
  std::copy(seg, seg + len, c->savedOrder.begin());
  // The nodes that move look at all their candidates again; a node passed by a move only
  // loses (`lost`) or gains (`gained`) the node that passed it. In a reversal every node
  // moves.
  int32_t movedA = seg[0], movedB = seg[len - 1], lost = -1, gained = -1;
  if (!neighbours && !reversal && !t.slot.empty()) {
    if (!insertion) {
      lost = seg[0];
      gained = seg[len - 1];
    } else if (forward) {
      lost = seg[0];
      movedB = seg[0];
    } else {
      gained = seg[len - 1];
      movedA = seg[len - 1];
    }
  }
  if (reversal) {
    std::reverse(seg, seg + len);
  } else if (!insertion) {
    std::swap(seg[0], seg[len - 1]);
  } else if (forward) {
    std::rotate(seg, seg + 1, seg + len);
  } else {
    std::rotate(seg, seg + len - 1, seg + len);
  }
  for (int32_t p = lo; p <= hi; ++p) c->place[c->order[p]] = p;
  double delta = 0;
  size_t changed = 0;
  for (int32_t p = lo; p <= hi; ++p) {
    const int32_t v = c->order[p];
    uint32_t m;
    double w;
    if ((lost < 0 && gained < 0) || v == movedA || v == movedB) {
      m = predecessorMask(t, *c, v);
      w = nodeTerm(t, *c, v, m);
      if (m == c->mask[v] && w == c->local[v]) continue;
    } else {
      // A passed node: a candidate that passed changes its mask, and then its whole weight;
      // an outside parent that passed adds or takes out one term.
      m = c->mask[v];
      w = c->local[v];
      const int16_t* slot = t.slot.data() + static_cast<size_t>(v) * n;
      const int32_t K = t.candCount[v];
      const int32_t sl = lost >= 0 ? slot[lost] : -1;
      const int32_t sg = gained >= 0 ? slot[gained] : -1;
      if (sl < 0 && sg < 0) continue;
      if ((sl >= 0 && sl < K) || (sg >= 0 && sg < K)) {
        if (sl >= 0 && sl < K) m &= ~(uint32_t{1} << sl);
        if (sg >= 0 && sg < K) m |= uint32_t{1} << sg;
        w = nodeTerm(t, *c, v, m);
      } else {
        if (sg >= K) w = logSpaceAdd(w, t.extraTable(v, sg - K)[m]);
        if (sl >= K) w = dropExtra(t, *c, v, m, w, sl - K);
      }
    }
    c->changedNode[changed] = v;
    c->changedMask[changed] = c->mask[v];
    c->changedLocal[changed] = c->local[v];
    ++changed;
    delta += w - c->local[v];
    c->mask[v] = m;
    c->local[v] = w;
  }
  // A uniform draw for every proposal keeps the stream's use independent of the weights'
  // last bits; a move to weight 0 (-Inf) is never taken from an order of weight, and a move
  // from an order of weight 0 always is (its ratio counts as 1), the score then summed
  // afresh, since -Inf plus a change is no score. Chains start from orders of weight, so
  // the second guards the rule only. A replica at temperature T weighs a change by delta / T.
  const double u = rng->uniform();
  const bool fromZero = c->score == kLogZero;
  const double tempered = inverseTemperature == 1.0 ? delta : delta * inverseTemperature;
  if (fromZero || delta >= 0 || (delta > kLogZero && std::log(u) < tempered)) {
    c->score = fromZero ? orderScore(*c) : c->score + delta;
    return true;
  }
  std::copy(c->savedOrder.begin(), c->savedOrder.begin() + len, seg);
  for (int32_t p = lo; p <= hi; ++p) c->place[c->order[p]] = p;
  for (size_t k = 0; k < changed; ++k) {
    c->mask[c->changedNode[k]] = c->changedMask[k];
    c->local[c->changedNode[k]] = c->changedLocal[k];
  }
  return false;
}

// The orders of two replicas traded.
void swapOrders(ChainState* a, ChainState* b) {
  a->order.swap(b->order);
  a->place.swap(b->place);
  a->mask.swap(b->mask);
  a->local.swap(b->local);
  std::swap(a->score, b->score);
}

// One move of each heated replica, then a trade of orders offered to two neighbours on the
// ladder, taken with probability min(1, e^((1/T_k - 1/T_{k+1}) (S_{k+1} - S_k))), which keeps each
// replica's weights. Over the burn-in (adapt) the gap above T_k follows the probability. best and
// bestOrder follow the heaviest order any replica visits.
void temper(const Tables& t, ChainState* c, Random* rng, bool adapt, double* best,
            int32_t* bestOrder) {
  const int32_t R = static_cast<int32_t>(c->heated.size()) + 1;
  for (int32_t r = 1; r < R; ++r) {
    ChainState* h = &c->heated[r - 1];
    if (tryMove(t, h, rng, 1.0 / c->temperature[r]) && h->score > *best) {
      *best = h->score;
      std::copy(h->order.begin(), h->order.end(), bestOrder);
    }
  }
  const int32_t k = static_cast<int32_t>(rng->below(static_cast<uint32_t>(R - 1)));
  ChainState* a = replica(c, k);
  ChainState* b = replica(c, k + 1);
  const double u = rng->uniform();
  // An order of weight 0 never goes down the ladder, and always leaves an order of weight 0.
  double logRatio;
  if (b->score == kLogZero) logRatio = kLogZero;
  else if (a->score == kLogZero) logRatio = 0;
  else logRatio = (1.0 / c->temperature[k] - 1.0 / c->temperature[k + 1]) * (b->score - a->score);
  if (logRatio >= 0 || std::log(u) < logRatio) swapOrders(a, b);
  if (!adapt) return;
  const double taken = logRatio >= 0 ? 1.0 : std::exp(logRatio);
  ++c->offers[k];
  double& gap = c->logGap[k];
  gap += (taken - kSwapTarget) / std::pow(1.0 + static_cast<double>(c->offers[k]), kAdaptPower);
  gap = std::min(kMostLogGap, std::max(kLeastLogGap, gap));
  for (int32_t r = k + 1; r < R; ++r)
    c->temperature[r] = c->temperature[r - 1] + std::exp(c->logGap[r - 1]);
}

// Iterations [from, to) of chain chainNo; false when it was stopped.
bool runChain(const Tables& t, const McmcSettings& s, int32_t chainNo, int32_t from, int32_t to,
              const ChainPlan& plan, ChainState* c, McmcResult* out, Snapshot* snap,
              std::atomic<int64_t>* done, WorkerStop* stop,
              const std::function<void()>& tick) {
  const int32_t n = t.n;
  Random& rng = c->rng;
  double best = c->best;
  const int32_t R = static_cast<int32_t>(c->heated.size()) + 1;
  int32_t* bestOrder = out->bestOrder + static_cast<size_t>(n) * chainNo;
  const int32_t L = samplesPerChain(s);
  const int32_t snapEvery = std::max<int32_t>(1, L / kSnapshots);
  int64_t accepted = c->accepted, proposed = c->proposed;
  int32_t sample = c->sample;
  size_t nextKept = c->nextKept;
  const size_t n2 = static_cast<size_t>(n) * n;
  int32_t uncounted = 0;
  for (int32_t it = from; it < to; ++it) {
    if (++uncounted == kCheckEvery) {
      done->fetch_add(uncounted, std::memory_order_relaxed);
      uncounted = 0;
      if (stop->stopAsked()) return false;
      if (tick) tick();
    }
    if (n >= 2) {
      ++proposed;
      if (tryMove(t, c, &rng, 1.0)) {
        ++accepted;
        if (c->score > best) {
          best = c->score;
          std::copy(c->order.begin(), c->order.end(), bestOrder);
        }
      }
      if (R > 1) temper(t, c, &rng, it < s.burnIn, &best, bestOrder);
    }
    if (it >= s.burnIn && (it - s.burnIn + 1) % s.thin == 0 && sample < L) {
      uint8_t* dag = nullptr;
      if (nextKept < plan.kept.size() && plan.kept[nextKept] == sample) {
        dag = out->dags + n2 * (static_cast<size_t>(plan.firstDag) + nextKept);
        ++nextKept;
      }
      recordSample(t, c, &rng, dag);
      ++sample;
      const double step = c->score - c->scoreMean;
      c->scoreMean += step / sample;
      c->scoreSquares += step * (c->score - c->scoreMean);
      if (snap != nullptr && (sample % snapEvery == 0 || sample == L)) {
        std::lock_guard<std::mutex> hold(snap->lock);
        std::copy(c->indicatorSum.begin(), c->indicatorSum.end(), snap->indicatorSum.begin());
        snap->samples = sample;
      }
    }
  }
  done->fetch_add(uncounted, std::memory_order_relaxed);
  c->best = best;
  c->accepted = accepted;
  c->proposed = proposed;
  c->sample = sample;
  c->nextKept = nextKept;
  return true;
}

// The chain's results, once it has run all its iterations.
void finishChain(const Tables& t, const McmcSettings& s, int32_t chainNo, ChainState* c,
                 McmcResult* out) {
  const int32_t n = t.n;
  const size_t n2 = static_cast<size_t>(n) * n;
  const int32_t L = samplesPerChain(s);
  const int32_t* bestOrder = out->bestOrder + static_cast<size_t>(n) * chainNo;
  const int64_t accepted = c->accepted, proposed = c->proposed;
  out->acceptance[chainNo] = proposed > 0 ? static_cast<double>(accepted) / proposed : 0.0;
  // The best order's weight summed afresh in node order, free of the running sum's rounding.
  std::copy(bestOrder, bestOrder + n, c->order.begin());
  for (int32_t p = 0; p < n; ++p) c->place[c->order[p]] = p;
  refreshAll(t, c);
  out->bestScore[chainNo] = orderScore(*c);
  if (out->scoreMean != nullptr) out->scoreMean[chainNo] = L > 0 ? c->scoreMean : 0.0;
  if (out->scoreVar != nullptr) out->scoreVar[chainNo] = L > 1 ? c->scoreSquares / (L - 1) : 0.0;
  const double inv = L > 0 ? 1.0 / L : 0.0;
  double* em = out->edgeMean + n2 * chainNo;
  double* im = out->indicatorMean + n2 * chainNo;
  for (size_t e = 0; e < n2; ++e) {
    em[e] = c->edgeSum[e] * inv;
    im[e] = c->indicatorSum[e] * inv;
  }
}

// The tables, every node's from its own families; nodes are shared over threads, each table
// computed whole by one of them.
void buildTables(const McmcProblem& p, int threads, Tables* t) {
  const int32_t n = p.nNodes;
  t->n = n;
  t->candCount.assign(p.candidateCount, p.candidateCount + n);
  if (p.extraCount != nullptr) t->extraCount.assign(p.extraCount, p.extraCount + n);
  else t->extraCount.assign(static_cast<size_t>(n), 0);
  t->candStart.assign(static_cast<size_t>(n) + 1, 0);
  t->extraStart.assign(static_cast<size_t>(n) + 1, 0);
  t->famStart.assign(static_cast<size_t>(n) + 1, 0);
  t->tableStart.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 0; i < n; ++i) {
    t->candStart[i + 1] = t->candStart[i] + static_cast<size_t>(p.candidateCount[i]);
    t->extraStart[i + 1] = t->extraStart[i] + static_cast<size_t>(t->extraCount[i]);
    t->famStart[i + 1] = t->famStart[i] + static_cast<size_t>(p.familyCount[i]);
    t->tableStart[i + 1] = t->tableStart[i] + (size_t{1} << p.candidateCount[i]) *
                                                  (static_cast<size_t>(t->extraCount[i]) + 1);
  }
  t->cand = p.candidates;
  t->extras = p.extras;
  t->famMask = p.familyMask;
  t->famExtra = p.extraCount != nullptr ? p.familyExtra : nullptr;
  t->famWeight = p.familyWeight;
  t->sums.assign(t->tableStart[n], kLogZero);
  const uint64_t cells = static_cast<uint64_t>(n) * static_cast<uint64_t>(n);
  if (cells <= kMostSlotCells) {
    t->slot.assign(cells, -1);
    for (int32_t v = 0; v < n; ++v) {
      int16_t* slot = t->slot.data() + static_cast<size_t>(v) * n;
      const int32_t K = p.candidateCount[v];
      for (int32_t k = 0; k < K; ++k) slot[p.candidates[t->candStart[v] + k]] = static_cast<int16_t>(k);
      for (int32_t e = 0; e < t->extraCount[v]; ++e)
        slot[t->extras[t->extraStart[v] + e]] = static_cast<int16_t>(K + e);
    }
  }
  t->byWeight.resize(t->famStart[n]);
  parallelFor(static_cast<size_t>(n), 1, [&](size_t lo, size_t hi) {
    for (size_t i = lo; i < hi; ++i) {
      uint32_t* by = t->byWeight.data() + t->famStart[i];
      const size_t count = t->famStart[i + 1] - t->famStart[i];
      for (size_t k = 0; k < count; ++k) by[k] = static_cast<uint32_t>(t->famStart[i] + k);
      std::stable_sort(by, by + count, [&](uint32_t a, uint32_t b) {
        return p.familyWeight[a] > p.familyWeight[b];
      });
      double* tab = t->sums.data() + t->tableStart[i];
      const size_t size = size_t{1} << p.candidateCount[i];
      for (size_t f = t->famStart[i]; f < t->famStart[i + 1]; ++f) {
        const int32_t fe = t->famExtra != nullptr ? t->famExtra[f] : -1;
        tab[(static_cast<size_t>(fe) + 1) * size + p.familyMask[f]] = p.familyWeight[f];
      }
      for (int32_t e = 0; e <= t->extraCount[i]; ++e)
        subsetTransform(tab + static_cast<size_t>(e) * size, p.candidateCount[i], TransformForm::kSum,
                        TransformDirection::kSubsets, 1);
    }
  }, threads);
}

}  // namespace

ChainRange ownChainRange(const McmcSettings& s) {
  ChainRange r;
  r.first = s.firstChain;
  r.count = s.ownChains < 0 ? s.chains - s.firstChain : s.ownChains;
  if (s.chains < 0 || r.first < 0 || r.count < 0 || r.first > s.chains || r.count > s.chains - r.first)
    throw std::invalid_argument("chains " + std::to_string(r.first + 1) + " to " +
                                std::to_string(r.first + r.count) + " are not among the " +
                                std::to_string(s.chains) + " chains");
  return r;
}

void keepLeader(McmcLeader* leader, const McmcLeader& other) {
  if (other.chain < 0) return;
  if (leader->chain < 0 || other.best > leader->best ||
      (other.best == leader->best && other.chain < leader->chain))
    *leader = other;
}

int32_t firstKeptDag(const McmcSettings& s, int32_t chain) {
  int64_t at = 0;
  if (s.chains <= 0) return 0;
  for (int32_t c = 0; c < chain; ++c) at += keptOf(s, c);
  return static_cast<int32_t>(at);
}

namespace {

// Each per-chain array of the result: its element size, elements per chain and place, in the
// order they are packed; then the DAGs.
template <class Visit>
void visitChainParts(int32_t n, const McmcResult& out, Visit&& visit) {
  const size_t n2 = static_cast<size_t>(n) * n;
  visit(reinterpret_cast<char*>(out.edgeMean), sizeof(double), n2);
  visit(reinterpret_cast<char*>(out.indicatorMean), sizeof(double), n2);
  visit(reinterpret_cast<char*>(out.acceptance), sizeof(double), 1);
  visit(reinterpret_cast<char*>(out.bestOrder), sizeof(int32_t), static_cast<size_t>(n));
  visit(reinterpret_cast<char*>(out.bestScore), sizeof(double), 1);
  visit(reinterpret_cast<char*>(out.restarted), sizeof(uint8_t), 1);
  visit(reinterpret_cast<char*>(out.scoreMean), sizeof(double), 1);
  visit(reinterpret_cast<char*>(out.scoreVar), sizeof(double), 1);
}

size_t chainPartBytes(int32_t n, const McmcSettings& s, ChainRange range, const McmcResult& out) {
  size_t bytes = 0;
  visitChainParts(n, out, [&](char* base, size_t size, size_t per) {
    if (base != nullptr) bytes += size * per * static_cast<size_t>(range.count);
  });
  if (out.dags != nullptr)
    bytes += static_cast<size_t>(n) * n *
             static_cast<size_t>(firstKeptDag(s, range.first + range.count) - firstKeptDag(s, range.first));
  return bytes;
}

}  // namespace

std::vector<char> packChains(int32_t n, const McmcSettings& s, ChainRange range,
                             const McmcResult& out) {
  std::vector<char> bytes(chainPartBytes(n, s, range, out));
  char* at = bytes.data();
  visitChainParts(n, out, [&](char* base, size_t size, size_t per) {
    if (base == nullptr) return;
    const size_t len = size * per * static_cast<size_t>(range.count);
    if (len > 0) std::memcpy(at, base + size * per * static_cast<size_t>(range.first), len);
    at += len;
  });
  if (out.dags != nullptr) {
    const size_t n2 = static_cast<size_t>(n) * n;
    const size_t from = n2 * static_cast<size_t>(firstKeptDag(s, range.first));
    const size_t len = bytes.size() - static_cast<size_t>(at - bytes.data());
    if (len > 0) std::memcpy(at, out.dags + from, len);
  }
  return bytes;
}

void unpackChains(int32_t n, const McmcSettings& s, ChainRange range, const char* bytes,
                  size_t size, McmcResult* out) {
  if (size != chainPartBytes(n, s, range, *out))
    throw std::invalid_argument("the parts of chains " + std::to_string(range.first + 1) + " to " +
                                std::to_string(range.first + range.count) + " take " +
                                std::to_string(chainPartBytes(n, s, range, *out)) + " bytes, not " +
                                std::to_string(size));
  const char* at = bytes;
  visitChainParts(n, *out, [&](char* base, size_t elem, size_t per) {
    if (base == nullptr) return;
    const size_t len = elem * per * static_cast<size_t>(range.count);
    if (len > 0) std::memcpy(base + elem * per * static_cast<size_t>(range.first), at, len);
    at += len;
  });
  if (out->dags != nullptr) {
    const size_t n2 = static_cast<size_t>(n) * n;
    const size_t len = size - static_cast<size_t>(at - bytes);
    if (len > 0) std::memcpy(out->dags + n2 * static_cast<size_t>(firstKeptDag(s, range.first)), at, len);
  }
}

void combineChains(const McmcSettings& s, int32_t n, McmcResult* out) {
  const size_t n2 = static_cast<size_t>(n) * n;
  const int32_t chains = s.chains;
  const int32_t L = samplesPerChain(s);
  for (size_t e = 0; e < n2; ++e) {
    double sum = 0;
    for (int32_t c = 0; c < chains; ++c) sum += out->edgeMean[c * n2 + e];
    out->posterior[e] = chains > 0 ? sum / chains : 0;
    out->rhat[e] = indicatorRhat(out->indicatorMean + e, n2, chains, L);
  }
}

int32_t replicasPerChain(const McmcSettings& s, int32_t n) {
  if (s.replicas > 0) return s.replicas;
  for (const auto& size : kReplicasBySize)
    if (n <= size[0]) return size[1];
  return 1;
}

int32_t samplesPerChain(const McmcSettings& s) {
  if (s.thin < 1 || s.iterations <= s.burnIn) return 0;
  return (s.iterations - s.burnIn) / s.thin;
}

uint64_t orderMcmcBytes(const McmcProblem& p, const McmcSettings& s) {
  uint64_t cells = 0;
  for (int32_t i = 0; i < p.nNodes; ++i)
    cells += (uint64_t{1} << p.candidateCount[i]) *
             (1 + static_cast<uint64_t>(p.extraCount != nullptr ? p.extraCount[i] : 0));
  const uint64_t n2 = static_cast<uint64_t>(p.nNodes) * p.nNodes;
  // Per chain: the edge and indicator sums and a snapshot of the latter, and per replica its
  // order, places, masks and weights with their undo records; the parents' places.
  const uint64_t chains = static_cast<uint64_t>(std::max(s.chains, 0));
  const uint64_t replicaBytes = 48 * static_cast<uint64_t>(std::max(p.nNodes, 0)) *
                                static_cast<uint64_t>(replicasPerChain(s, p.nNodes));
  return 8 * cells + (24 * n2 + replicaBytes) * chains + (n2 <= kMostSlotCells ? 2 * n2 : 0);
}

double indicatorRhat(const double* mean, size_t stride, int32_t m, double length) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (m < 2 || !(length >= 2)) return nan;
  double grand = 0;
  for (int32_t c = 0; c < m; ++c) grand += mean[c * stride];
  grand /= m;
  double within = 0, between = 0;
  for (int32_t c = 0; c < m; ++c) {
    const double p = mean[c * stride];
    within += p * (1 - p) * length / (length - 1);
    between += (p - grand) * (p - grand);
  }
  within /= m;
  between /= (m - 1);  // the variance of the chain means, B / length
  if (within == 0) return between == 0 ? nan : std::numeric_limits<double>::infinity();
  return std::sqrt(((length - 1) / length * within + between) / within);
}

double traceRhat(const double* mean, const double* var, int32_t m, double length) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (m < 2 || !(length >= 2)) return nan;
  double grand = 0, within = 0;
  for (int32_t c = 0; c < m; ++c) {
    grand += mean[c];
    within += var[c];
  }
  grand /= m;
  within /= m;
  double between = 0;
  for (int32_t c = 0; c < m; ++c) between += (mean[c] - grand) * (mean[c] - grand);
  between /= (m - 1);
  if (within == 0) return between == 0 ? nan : std::numeric_limits<double>::infinity();
  return std::sqrt(((length - 1) / length * within + between) / within);
}

void orderMcmc(const McmcProblem& p, const McmcSettings& s, McmcResult* out,
               const McmcProgress& progress, double progressSeconds, const McmcExchange& exchange) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  const int32_t n = p.nNodes;
  const size_t n2 = static_cast<size_t>(n) * n;
  const int32_t chains = s.chains;
  const ChainRange range = ownChainRange(s);
  const int32_t first = range.first, own = range.count;
  Tables t;
  buildTables(p, s.threads, &t);
  interruptPoint();

  // The candidates each node cannot do without: every set of finite weight holds them.
  std::vector<std::vector<int32_t>> requiredBy(static_cast<size_t>(n));
  std::vector<int32_t> requiredCount(static_cast<size_t>(n), 0);
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t full = t.candCount[i] == 32 ? ~0u : (uint32_t{1} << t.candCount[i]) - 1;
    if (widestTerm(t, i, full) == kLogZero)
      throw McmcError("node " + std::to_string(i + 1) + " has no parent set of finite weight");
    for (int32_t k = 0; k < t.candCount[i]; ++k)
      if (widestTerm(t, i, full & ~(uint32_t{1} << k)) == kLogZero) {
        requiredBy[t.cand[t.candStart[i] + k]].push_back(i);
        ++requiredCount[i];
      }
  }
  {
    std::vector<int32_t> waiting(requiredCount), ready;
    for (int32_t v = 0; v < n; ++v)
      if (waiting[v] == 0) ready.push_back(v);
    int32_t sorted = 0;
    while (!ready.empty()) {
      const int32_t v = ready.back();
      ready.pop_back();
      ++sorted;
      for (int32_t w : requiredBy[v])
        if (--waiting[w] == 0) ready.push_back(w);
    }
    if (sorted < n)
      throw McmcError("the parents that some nodes cannot do without form a cycle, so no order "
                      "has a nonzero weight");
    ChainState probe;
    probe.order.assign(n, 0);
    probe.place.assign(n, 0);
    probe.mask.assign(n, 0);
    probe.local.assign(n, 0);
    if (!weightyOrder(t, nullptr, &probe))
      throw McmcError("every order leaves some node without a parent set of finite weight among "
                      "the nodes before it, so no order has a nonzero weight");
  }

  // Everything the chains write is allocated here, before any thread starts: state, plans and
  // snapshots of this call's chains, chain first + k at k. The kept DAGs are shared out over all
  // the chains, whichever call runs them.
  const int32_t L = samplesPerChain(s);
  std::vector<ChainState> state(static_cast<size_t>(own));
  std::vector<ChainPlan> plan(static_cast<size_t>(own));
  std::vector<Snapshot> snaps(progress ? static_cast<size_t>(own) : 0);
  int32_t firstDag = firstKeptDag(s, first);
  for (int32_t c = first; c < first + own; ++c) {
    const int32_t k = c - first;
    ChainState& st = state[k];
    st.order.assign(n, 0);
    st.place.assign(n, 0);
    st.mask.assign(n, 0);
    st.local.assign(n, 0);
    st.savedOrder.assign(n, 0);
    st.changedNode.assign(n, 0);
    st.changedMask.assign(n, 0);
    st.changedLocal.assign(n, 0);
    st.edgeSum.assign(n2, 0);
    st.indicatorSum.assign(n2, 0);
    st.before.reserve(static_cast<size_t>(n));
    plan[k].firstDag = firstDag;
    plan[k].kept = keptSamples(keptOf(s, c), L);
    firstDag += static_cast<int32_t>(plan[k].kept.size());
    if (progress) snaps[k].indicatorSum.assign(n2, 0);
  }
  if (out->restarted != nullptr) std::fill(out->restarted + first, out->restarted + first + own, 0);
  if (out->dags != nullptr) std::fill(out->dags, out->dags + n2 * static_cast<size_t>(s.samples), 0);
  const auto t1 = Clock::now();
  out->seconds[0] = std::chrono::duration<double>(t1 - t0).count();

  std::atomic<int64_t> done{0};
  WorkerStop stop;
  const int64_t total = static_cast<int64_t>(s.iterations) * own;
  auto lastReport = Clock::now();
  std::vector<double> means(progress ? static_cast<size_t>(own) * n2 : 0);
  // The progress line, from the calling thread only.
  auto report = [&](bool force) {
    const auto now = Clock::now();
    if (!force && std::chrono::duration<double>(now - lastReport).count() < progressSeconds) return;
    lastReport = now;
    int32_t shortest = std::numeric_limits<int32_t>::max();
    for (int32_t c = 0; c < own; ++c) {
      std::lock_guard<std::mutex> hold(snaps[c].lock);
      const int32_t k = snaps[c].samples;
      shortest = std::min(shortest, k);
      for (size_t e = 0; e < n2; ++e) means[c * n2 + e] = k > 0 ? snaps[c].indicatorSum[e] / k : 0;
    }
    double worst = std::numeric_limits<double>::quiet_NaN();
    if (own > 0 && shortest >= 2)
      for (size_t e = 0; e < n2; ++e) {
        const double r = indicatorRhat(means.data() + e, n2, own, shortest);
        if (!std::isnan(r) && !(r <= worst)) worst = r;
      }
    progress(done.load(std::memory_order_relaxed), total, worst);
  };
  const int workers = std::min<int>(threadCount(s.threads), std::max(own, 1));
  // Phase 0 starts the chains and runs their burn-in, phase 1 their samples. Between the two,
  // which depends on every chain's burn-in alone, lost chains start again from the best order.
  auto runPhase = [&](int phase) {
    std::atomic<int32_t> nextChain{0};
    std::atomic<int32_t> finished{0};
    auto work = [&](int w) {
      const std::function<void()> tick = (w == 0 && progress)
                                             ? std::function<void()>([&] { report(false); })
                                             : std::function<void()>();
      for (;;) {
        const int32_t k = nextChain.fetch_add(1, std::memory_order_relaxed);
        if (k >= own) break;
        const int32_t c = first + k;
        if (phase == 0) startChain(t, s, c, requiredBy, requiredCount, &state[k], out);
        const bool ran = runChain(t, s, c, phase == 0 ? 0 : s.burnIn,
                                  phase == 0 ? s.burnIn : s.iterations, plan[k], &state[k], out,
                                  progress ? &snaps[k] : nullptr, &done, &stop, tick);
        if (ran && phase == 1) finishChain(t, s, c, &state[k], out);
        finished.fetch_add(1, std::memory_order_release);
      }
      // The calling thread keeps the progress line going while the other chains finish.
      if (w == 0)
        while (finished.load(std::memory_order_acquire) < own && !stop.stopAsked()) {
          if (progress) report(false);
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    // What a worker throws (the progress line's host call, say) stops the others and ends the
    // call once all have joined.
    runWorkers(workers, [&](int w) { stop.run([&] { work(w); }); });
    stop.finish();
  };
  runPhase(0);
  if (s.burnIn > 0 && chains > 1) {
    // The leader: the first chain of the highest best, over this call's chains, then over those
    // of every call that shares them out.
    McmcLeader leader;
    for (int32_t k = 0; k < own; ++k) {
      McmcLeader chain;
      chain.chain = first + k;
      chain.best = state[k].best;
      keepLeader(&leader, chain);
    }
    if (leader.chain >= 0) {
      const int32_t* order = out->bestOrder + static_cast<size_t>(n) * leader.chain;
      leader.order.assign(order, order + n);
    }
    if (exchange) exchange(&leader);
    if (own > 0 && (leader.chain < 0 || leader.order.size() != static_cast<size_t>(n)))
      throw std::logic_error("the exchange between the phases of order MCMC returned no leader");
    const int32_t* lead = leader.order.data();
    for (int32_t k = 0; k < own; ++k) {
      const int32_t c = first + k;
      ChainState& st = state[k];
      if (!(st.best < leader.best - kLostMargin)) continue;
      std::copy(lead, lead + n, st.order.begin());
      std::copy(lead, lead + n, out->bestOrder + static_cast<size_t>(n) * c);
      for (int32_t q = 0; q < n; ++q) st.place[st.order[q]] = q;
      refreshAll(t, &st);
      st.score = orderScore(st);
      st.best = st.score;
      if (out->restarted != nullptr) out->restarted[c] = 1;
    }
  }
  runPhase(1);

  if (first == 0 && own == chains) combineChains(s, n, out);
  out->seconds[1] = std::chrono::duration<double>(Clock::now() - t1).count();
  if (progress) report(true);
}

}  // namespace dagk
