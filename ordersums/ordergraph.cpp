// The order-graph search: the parent sets kept, the static pattern databases and the A* search
// over sets of placed nodes. Scores are maximised: a state's g is the best score of a DAG over
// its nodes that the search has found, h an upper bound on what the other nodes can add.
#include "ordersums/ordergraph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <unordered_map>
#include <stdexcept>
#include <vector>

#include "host/interrupt.h"
#include "host/threads.h"
#include "ordersums/logspace.h"

namespace dagk {

namespace {

using Mask128 = unsigned __int128;

inline int lowBit(uint64_t m) { return __builtin_ctzll(m); }
inline int lowBit(Mask128 m) {
  const uint64_t lo = static_cast<uint64_t>(m);
  return lo != 0 ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(static_cast<uint64_t>(m >> 64));
}
inline uint64_t mix(uint64_t x) {  // splitmix64's finaliser
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}
inline uint64_t hashOf(uint64_t m) { return mix(m); }
inline uint64_t hashOf(Mask128 m) {
  return mix(static_cast<uint64_t>(m) ^ mix(static_cast<uint64_t>(m >> 64) + 0x9e3779b97f4a7c15ULL));
}
template <class M>
inline M bitOf(int32_t i) {
  return M(1) << i;
}
inline int popCount(uint64_t m) { return __builtin_popcountll(m); }
inline int popCount(Mask128 m) {
  return __builtin_popcountll(static_cast<uint64_t>(m)) + __builtin_popcountll(static_cast<uint64_t>(m >> 64));
}

template <class M>
M maskOf(const SearchFamilies& f, size_t k) {
  M m = 0;
  for (int32_t j = 0; j < f.width; ++j) {
    const int32_t p = f.parentNumbers[k * static_cast<size_t>(f.width) + j];
    if (p >= 0) m |= bitOf<M>(p);
  }
  return m;
}

struct MaskHash {
  size_t operator()(Mask128 m) const { return static_cast<size_t>(hashOf(m)); }
};

inline uint64_t timesSaturated(uint64_t a, uint64_t b) {
  uint64_t r;
  return __builtin_mul_overflow(a, b, &r) ? UINT64_MAX : r;
}

// Improvements within this are rounding: the bound adds the same scores in another order.
inline double slackOf(double score) { return 1e-9 * std::max(1.0, std::fabs(score)); }

}  // namespace

std::vector<std::vector<size_t>> keptParentSets(const SearchFamilies& f) {
  const int32_t n = f.nNodes;
  std::vector<std::vector<size_t>> byNode(static_cast<size_t>(n));
  for (size_t k = 0; k < f.count; ++k) byNode[static_cast<size_t>(f.child[k])].push_back(k);
  std::vector<std::vector<size_t>> kept(static_cast<size_t>(n));
  // a beats b: a higher score, or the same score listed first.
  auto beats = [&](size_t a, size_t b) {
    return f.score[a] > f.score[b] || (f.score[a] == f.score[b] && a < b);
  };
  for (int32_t i = 0; i < n; ++i) {
    std::vector<size_t>& list = byNode[static_cast<size_t>(i)];
    std::vector<Mask128> masks(list.size());
    std::vector<int> sizes(list.size());
    std::unordered_map<Mask128, size_t, MaskHash> at;  // mask -> place in list
    at.reserve(list.size() * 2);
    for (size_t p = 0; p < list.size(); ++p) {
      masks[p] = maskOf<Mask128>(f, list[p]);
      sizes[p] = popCount(masks[p]);
      at.emplace(masks[p], p);
    }
    // Smaller sets first, so that each set's best listed subset is known before it is needed:
    // the best of its listed subsets one node smaller and of their own best subsets. A subset
    // reached only through unlisted sets is not looked at, which can only keep a set.
    std::vector<size_t> bySize(list.size());
    std::iota(bySize.begin(), bySize.end(), size_t{0});
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](size_t a, size_t b) { return sizes[a] < sizes[b]; });
    const size_t none = SIZE_MAX;
    std::vector<size_t> bestBelow(list.size(), none);  // family index of the best listed subset
    for (size_t p : bySize) {
      if ((p & 1023) == 1023) interruptPoint();
      size_t best = none;
      for (Mask128 rest = masks[p]; rest != 0; rest &= rest - 1) {
        const Mask128 sub = masks[p] & ~(Mask128(1) << lowBit(rest));
        const auto it = at.find(sub);
        if (it == at.end()) continue;
        for (size_t c : {list[it->second], bestBelow[it->second]})
          if (c != none && (best == none || beats(c, best))) best = c;
      }
      bestBelow[p] = best;
      if (f.score[list[p]] != kLogZero && (best == none || beats(list[p], best)))
        kept[static_cast<size_t>(i)].push_back(list[p]);
    }
    std::sort(kept[static_cast<size_t>(i)].begin(), kept[static_cast<size_t>(i)].end(), beats);
  }
  return kept;
}

namespace {

// The open list's entries: the state with the highest f first, then the one with more nodes
// placed (among equal bounds the search dives to a complete DAG, rather than widening over a
// plateau of ties), then the higher g, then the lower mask, so that the search takes the same
// path on every run.
template <class M>
struct OpenEntry {
  double f;
  double g;
  M key;
  int32_t depth;
};
template <class M>
bool lowerPriority(const OpenEntry<M>& a, const OpenEntry<M>& b) {
  if (a.f != b.f) return a.f < b.f;
  if (a.depth != b.depth) return a.depth < b.depth;
  if (a.g != b.g) return a.g < b.g;
  return a.key > b.key;
}

// The states met: open addressing on the mask, with each state's g, the node placed last on its
// best path (to read the order back) and whether it has been expanded, all of a state in one
// slot, so that a probe meets one cache line.
template <class M>
class StateTable {
 public:
  static constexpr uint8_t kEmpty = 0, kOpen = 1, kClosed = 2;
  struct Slot {
    M key;
    double g;
    uint8_t leader, state;
  };
  static constexpr size_t kSlotBytes = sizeof(Slot);

  explicit StateTable(size_t slots) { allocate(slots); }
  size_t slots() const { return slots_; }
  size_t size() const { return size_; }
  uint64_t bytes() const { return static_cast<uint64_t>(slots()) * kSlotBytes; }
  bool full() const { return size_ * 10 >= slots() * 7; }  // past 70%: grow first
  bool crowded() const { return size_ * 10 >= slots() * 9; }  // past 90%: the most it holds

  // The slot of key: where it is, or the empty slot where it would go. The hash is taken to
  // [0, slots) by its high bits, so that any table size works.
  size_t find(M key) const {
    size_t s = home(key);
    while (slot_[s].state != kEmpty && slot_[s].key != key) s = s + 1 == slots_ ? 0 : s + 1;
    return s;
  }
  void prefetch(M key) const { __builtin_prefetch(&slot_[home(key)]); }
  uint8_t& state(size_t s) { return slot_[s].state; }
  double& g(size_t s) { return slot_[s].g; }
  uint8_t& leader(size_t s) { return slot_[s].leader; }
  void insert(size_t s, M key) {
    slot_[s].key = key;
    ++size_;
  }
  void grow(size_t slots) {
    StateTable bigger(slots);
    for (size_t s = 0; s < slots_; ++s)
      if (slot_[s].state != kEmpty) {
        const size_t t = bigger.find(slot_[s].key);
        bigger.insert(t, slot_[s].key);
        bigger.slot_[t] = slot_[s];
      }
    *this = std::move(bigger);
  }

 private:
  size_t home(M key) const {
    return static_cast<size_t>((static_cast<unsigned __int128>(hashOf(key)) * slots_) >> 64);
  }
  void allocate(size_t slots) {
    slots_ = slots;
    slot_.reset(new Slot[slots]);
    for (size_t s = 0; s < slots; ++s) slot_[s].state = kEmpty;
    size_ = 0;
  }
  size_t slots_ = 0, size_ = 0;
  std::unique_ptr<Slot[]> slot_;
};

// How often (in expansions) the search looks at the clock and Ctrl-C, and walks greedily from
// the state it expands to a complete DAG that may raise the best found.
constexpr uint64_t kCheckEvery = 256;
constexpr uint64_t kWalkEvery = 4096;
constexpr double kProgressSeconds = 5;
// The most nodes of a group: local sets are 32-bit masks, and 2^30 bounds take 8 GB.
constexpr int32_t kMostGroup = 30;
// Steps of the databases' programme in a second (one node's step from one set), about what
// four threads take.
constexpr double kBuildSteps = 3e8;
// The group size the fixed memory is counted for: a budget too small for larger groups gets these.
constexpr int32_t kLeastGroup = 16;
// A parent a node cannot do without: the strongest of links between two nodes, still a finite
// number so that sums of links stay ordered.
constexpr double kCannotDoWithout = 1e300;
// The most subgradient steps on a partition's cluster weights, and the least share of the gap
// between its bound and a DAG's score that a step must close for the next to be taken.
constexpr int32_t kClusterSteps = 40;
constexpr double kLeastClusterGain = 0.002;
constexpr double kLeastClusterShare = 1.0 / 32;
// Past half the memory the search may take, a state expanded keeps in the open list only the
// successors whose bound lies within this share of the gap at the root below its own; it goes
// back into the list under the best bound of those left out, to be expanded again when the
// search comes down to it.
constexpr double kPartialShare = 0.1;

template <class M>
class OrderSearch {
  // Sets of nodes (clusters) that span groups of a partition, each with a weight w >= 0. In a
  // DAG some node of every cluster C has no parent in C. So with each family losing the weights
  // of the clusters of its node that hold one of its parents, and each cluster adding back w
  // times |C| - 1 while none of its nodes is placed and w times its nodes left to place once
  // some are, the groups' bound never understates what the nodes left can add, and stays
  // consistent. Where the groups' bound lets the nodes of a cluster lean on each other round a
  // cycle, the weight takes back part of what the cycle overstates.
  struct ClusterTerms {
    std::vector<M> cluster;
    std::vector<double> weight;
    std::vector<std::vector<int32_t>> of;  // per node, the clusters it is in
    // What the weights add back with the nodes of `placed` placed.
    double left(M placed) const {
      double h = 0;
      for (size_t c = 0; c < cluster.size(); ++c) {
        if (weight[c] == 0) continue;
        const M rest = cluster[c] & ~placed;
        h += weight[c] * (rest == cluster[c] ? popCount(rest) - 1 : popCount(rest));
      }
      return h;
    }
    // What node v's family of parents `parents` loses.
    double penalty(int32_t v, M parents) const {
      if (cluster.empty()) return 0;
      double p = 0;
      for (int32_t c : of[static_cast<size_t>(v)])
        if ((cluster[static_cast<size_t>(c)] & parents) != 0) p += weight[static_cast<size_t>(c)];
      return p;
    }
    void add(M set, double w) {
      cluster.push_back(set);
      weight.push_back(w);
      for (M r = set; r != 0; r &= r - 1) of[static_cast<size_t>(lowBit(r))].push_back(static_cast<int32_t>(cluster.size() - 1));
    }
  };

 public:
  OrderSearch(const SearchFamilies& f, const SearchOptions& o, SearchResult* r)
      : f_(f), o_(o), r_(*r), n_(f.nNodes),
        all_(n_ == static_cast<int32_t>(sizeof(M) * 8) ? ~M(0) : bitOf<M>(n_) - 1) {}

  // The components of the graph of potential parents (u -> v where u is in a kept set of v),
  // in an order where every link runs forwards: a node's kept sets hold only nodes of its own
  // component and of those before it, so the best DAG is the best of each component with all
  // nodes of the components before it as possible parents, searched one component at a time.
  // A component of one node takes its best kept set.
  void run() {
    const Stopwatch total;
    if (!keep(total)) return;
    const std::vector<std::vector<int32_t>> parts = components();
    r_.components.assign(static_cast<size_t>(n_), 0);
    for (size_t c = 0; c < parts.size(); ++c)
      for (int32_t v : parts[c]) r_.components[static_cast<size_t>(v)] = static_cast<int32_t>(c);
    r_.score = r_.bound = r_.greedyScore = r_.rootBound = 0;
    int32_t groupsBefore = 0;
    for (const std::vector<int32_t>& part : parts) {
      if (part.size() == 1) {
        const int32_t v = part[0];
        const List& l = lists_[static_cast<size_t>(v)];
        r_.chosen[static_cast<size_t>(v)] = static_cast<int32_t>(l.index[0]);
        r_.groups[static_cast<size_t>(v)] = groupsBefore++;
        for (double* sum : {&r_.score, &r_.bound, &r_.greedyScore, &r_.rootBound}) *sum += l.score[0];
        continue;
      }
      members_ = part;
      base_ = all_;
      for (int32_t v : part) base_ &= ~bitOf<M>(v);
      Stopwatch clock;
      prepareGroups(&groupsBefore);
      r_.seconds[1] += reportStage(o_.progress, "pattern databases", clock, total);
      clock = Stopwatch();
      // An easy component is proven on the databases as built; one that takes more expansions
      // than kTuneAfter, or fills the memory, is searched again from the start with cluster
      // weights on the first partition.
      Found found = search(total, o_.tuneAfter);
      r_.seconds[2] += reportStage(o_.progress, "order-graph search", clock, total);
      if (found == Found::kAgain) {
        clock = Stopwatch();
        addClusters();
        r_.seconds[1] += reportStage(o_.progress, "pattern databases with cluster weights", clock, total);
        clock = Stopwatch();
        found = search(total, 0);
        r_.seconds[2] += reportStage(o_.progress, "order-graph search", clock, total);
      }
      groups_.clear();
      partitionEnd_.clear();
      clusters_.clear();
      if (found == Found::kNone) {
        r_.chosen.assign(static_cast<size_t>(n_), -1);
        r_.score = r_.bound = kLogZero;
        return;
      }
    }
  }

  // The bound of every set of placed nodes (bit i: node i), after the stages before the search,
  // all nodes searched as one component, the cluster weights built and tuned unless tuneAfter
  // is 0.
  std::vector<double> allBounds() {
    const Stopwatch total;
    if (!keep(total)) return {};
    members_.resize(static_cast<size_t>(n_));
    std::iota(members_.begin(), members_.end(), 0);
    base_ = 0;
    int32_t groups = 0;
    prepareGroups(&groups);
    if (o_.tuneAfter > 0) addClusters();
    std::vector<double> h(size_t{1} << n_);
    for (size_t w = 0; w < h.size(); ++w) h[w] = bound(static_cast<M>(w));
    return h;
  }

 private:
  // The kept sets; false when some node has none.
  bool keep(const Stopwatch& total) {
    const Stopwatch clock;
    const std::vector<std::vector<size_t>> kept = keptParentSets(f_);
    lists_.resize(static_cast<size_t>(n_));
    r_.keptPerNode.assign(static_cast<size_t>(n_), 0);
    for (int32_t i = 0; i < n_; ++i) {
      List& l = lists_[static_cast<size_t>(i)];
      for (size_t k : kept[static_cast<size_t>(i)]) {
        l.mask.push_back(maskOf<M>(f_, k));
        l.score.push_back(f_.score[k]);
        l.index.push_back(k);
      }
      r_.keptPerNode[static_cast<size_t>(i)] = l.mask.size();
      r_.kept += l.mask.size();
    }
    r_.seconds[0] = reportStage(o_.progress, "parent sets kept", clock, total);
    r_.chosen.assign(static_cast<size_t>(n_), -1);
    r_.groups.assign(static_cast<size_t>(n_), 0);
    for (const List& l : lists_)
      if (l.mask.empty()) {
        r_.score = r_.bound = kLogZero;
        return false;
      }
    return true;
  }

  // The strongly connected components of the potential-parent graph.
  std::vector<std::vector<int32_t>> components() const {
    std::vector<M> parentsOf(static_cast<size_t>(n_), 0);
    for (int32_t v = 0; v < n_; ++v)
      for (M m : lists_[static_cast<size_t>(v)].mask) parentsOf[static_cast<size_t>(v)] |= m;
    return strongComponents(parentsOf);
  }
  // Tarjan's strongly connected components of the graph of links parentsOf[v] -> v, without
  // recursion, each one's nodes ascending. The walks follow the links backwards (child to
  // parent), so a component comes out after every component it has parents in.
  std::vector<std::vector<int32_t>> strongComponents(const std::vector<M>& parentsOf) const {
    std::vector<int32_t> index(static_cast<size_t>(n_), -1), low(static_cast<size_t>(n_), 0);
    std::vector<bool> onStack(static_cast<size_t>(n_), false);
    std::vector<int32_t> stack, path;
    std::vector<M> left(static_cast<size_t>(n_), 0);  // links of a node on the path not yet walked
    std::vector<std::vector<int32_t>> parts;
    int32_t next = 0;
    for (int32_t root = 0; root < n_; ++root) {
      if (index[static_cast<size_t>(root)] >= 0) continue;
      auto open = [&](int32_t v) {
        index[static_cast<size_t>(v)] = low[static_cast<size_t>(v)] = next++;
        stack.push_back(v);
        onStack[static_cast<size_t>(v)] = true;
        left[static_cast<size_t>(v)] = parentsOf[static_cast<size_t>(v)];
        path.push_back(v);
      };
      open(root);
      while (!path.empty()) {
        const int32_t v = path.back();
        M& rest = left[static_cast<size_t>(v)];
        if (rest != 0) {
          const int32_t u = lowBit(rest);
          rest &= rest - 1;
          if (index[static_cast<size_t>(u)] < 0) {
            open(u);
          } else if (onStack[static_cast<size_t>(u)]) {
            low[static_cast<size_t>(v)] = std::min(low[static_cast<size_t>(v)], index[static_cast<size_t>(u)]);
          }
          continue;
        }
        path.pop_back();
        if (!path.empty())
          low[static_cast<size_t>(path.back())] =
              std::min(low[static_cast<size_t>(path.back())], low[static_cast<size_t>(v)]);
        if (low[static_cast<size_t>(v)] != index[static_cast<size_t>(v)]) continue;
        std::vector<int32_t> part;
        int32_t w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[static_cast<size_t>(w)] = false;
          part.push_back(w);
        } while (w != v);
        std::sort(part.begin(), part.end());
        parts.push_back(std::move(part));
      }
    }
    return parts;
  }

  // The groups of the component members_ and their databases; their numbers in r_.groups run
  // on from *groupsBefore.
  void prepareGroups(int32_t* groupsBefore) {
    const int32_t nodes = static_cast<int32_t>(members_.size());
    const std::vector<double> loss = lossesWithout();
    // The largest groups whose databases take at most half the memory the caller allows (the
    // rest for the states): a larger group leaves fewer links between groups to overstate.
    int32_t size = std::max<int32_t>(1, std::min({o_.groupSize, nodes, kMostGroup}));
    const uint64_t budget = o_.memoryBytes == 0 ? UINT64_MAX : o_.memoryBytes / 2;
    // Under a time limit, groups whose databases take at most about half of it to build (a
    // count of steps, not the clock: the same groups on every run and thread count).
    if (o_.timeLimit > 0)
      while (size > 1 && static_cast<double>(size) * std::ldexp(2.0, size) > kBuildSteps * o_.timeLimit / 2)
        --size;
    // Two partitions where both fit, by two measures of the links between nodes: the bound is
    // the lesser of their two (each consistent, so is their minimum), and which measure cuts
    // fewer of the links that count varies from one record set to another.
    for (;; --size) {
      groups_.clear();
      partitionEnd_.clear();
      clusters_.clear();
      const std::vector<int32_t> first = makeGroups(size, Tie::kSum, loss);
      const std::vector<int32_t> second = makeGroups(size, Tie::kLeast, loss);
      bool same = true;  // the same groups, maybe numbered otherwise
      for (int32_t u = 0; u < nodes && same; ++u)
        for (int32_t v = u + 1; v < nodes && same; ++v)
          same = (first[static_cast<size_t>(u)] == first[static_cast<size_t>(v)]) ==
                 (second[static_cast<size_t>(u)] == second[static_cast<size_t>(v)]);
      databaseBytes_ = databaseBytes();
      if (same || databaseBytes_ > budget) {
        groups_.resize(partitionEnd_[0]);
        partitionEnd_.resize(1);
        clusters_.resize(1);
        databaseBytes_ = databaseBytes();
      }
      int32_t most = 0;
      for (int32_t t = 0; t < nodes; ++t) {
        r_.groups[static_cast<size_t>(members_[static_cast<size_t>(t)])] = *groupsBefore + first[static_cast<size_t>(t)];
        most = std::max(most, first[static_cast<size_t>(t)] + 1);
      }
      if (databaseBytes_ <= budget || size == 1) {
        *groupsBefore += most;
        break;
      }
    }
    r_.databaseBytes = std::max(r_.databaseBytes, static_cast<double>(databaseBytes_));
    for (size_t g = 0; g < groups_.size(); ++g) buildDatabase(g);
  }

  // The first partition again with cluster weights, where it fits (in place of the second
  // partition where only two fit), its weights tuned; false where it does not fit or the first
  // partition is one group.
  bool addClusters() {
    if (partitionEnd_.empty() || partitionEnd_[0] < 2) return false;
    const uint64_t budget = o_.memoryBytes == 0 ? UINT64_MAX : o_.memoryBytes / 2;
    const size_t before = partitionEnd_.size();
    addClusterPartition();
    databaseBytes_ = databaseBytes();
    if (databaseBytes_ > budget && before == 2) {
      std::vector<Group> kept;
      for (size_t g = 0; g < groups_.size(); ++g)
        if (g < partitionEnd_[0] || g >= partitionEnd_[1]) kept.push_back(std::move(groups_[g]));
      const size_t width = partitionEnd_[1] - partitionEnd_[0];
      groups_ = std::move(kept);
      partitionEnd_ = {partitionEnd_[0], partitionEnd_[2] - width};
      clusters_.erase(clusters_.begin() + 1);
      databaseBytes_ = databaseBytes();
    }
    if (databaseBytes_ > budget) {
      groups_.resize(partitionEnd_[before - 1]);
      partitionEnd_.resize(before);
      clusters_.resize(before);
      databaseBytes_ = databaseBytes();
      return false;
    }
    r_.databaseBytes = std::max(r_.databaseBytes, static_cast<double>(databaseBytes_));
    const size_t p = clusters_.size() - 1;
    buildPartition(p);
    tuneClusters(p);
    return true;
  }

  // A kept set of node v within `allowed` of the highest score less the weights of partition
  // p's pairs (the first of equals), and that value; -Inf where none fits.
  double bestWeighted(int32_t v, M allowed, const ClusterTerms& t, M* set) const {
    const List& l = lists_[static_cast<size_t>(v)];
    double most = kLogZero;
    for (size_t q = 0; q < l.mask.size(); ++q) {
      if ((l.mask[q] & ~allowed) != 0) continue;
      const double value = l.score[q] - t.penalty(v, l.mask[q]);
      if (most == kLogZero || value > most) {
        most = value;
        *set = l.mask[q];
      }
      if (t.cluster.empty()) break;  // best first: the first that fits
    }
    return most;
  }

  // The solution behind partition p's bound at the root: each group's nodes in the best order
  // its database gives, each with its parent set, the other groups' nodes all available.
  std::vector<M> relaxedSets(size_t p) const {
    std::vector<M> sets(static_cast<size_t>(n_), 0);
    const ClusterTerms& t = clusters_[p];
    for (size_t gi = partitionStart(p); gi < partitionEnd_[p]; ++gi) {
      const Group& g = groups_[gi];
      M placed = all_;
      for (int32_t v : g.members) placed &= ~bitOf<M>(v);
      for (size_t k = 0; k < g.members.size(); ++k) {
        int32_t pick = -1;
        double pickF = kLogZero;
        M pickSet = 0;
        for (int32_t v : g.members) {
          if (placed & bitOf<M>(v)) continue;
          M set = 0;
          const double b = bestWeighted(v, placed, t, &set);
          if (b == kLogZero) continue;
          const double fv = b + g.best[compressed(g, placed | bitOf<M>(v))];
          if (pick < 0 || fv > pickF) {
            pick = v;
            pickF = fv;
            pickSet = set;
          }
        }
        if (pick < 0) return {};
        sets[static_cast<size_t>(pick)] = pickSet;
        placed |= bitOf<M>(pick);
      }
    }
    return sets;
  }

  // An order of the component from parent sets that may hold cycles: each next node the one
  // with the fewest of its parents still to place (the first of equals).
  std::vector<int32_t> orderOf(const std::vector<M>& sets) const {
    std::vector<int32_t> order;
    M placed = base_;
    for (size_t k = 0; k < members_.size(); ++k) {
      int32_t pick = -1, fewest = 0;
      for (int32_t v : members_) {
        if (placed & bitOf<M>(v)) continue;
        const int32_t missing = popCount(sets[static_cast<size_t>(v)] & ~placed);
        if (pick < 0 || missing < fewest) {
          pick = v;
          fewest = missing;
        }
      }
      order.push_back(pick);
      placed |= bitOf<M>(pick);
    }
    return order;
  }

  // Where partition p's groups start in groups_.
  size_t partitionStart(size_t p) const { return p == 0 ? 0 : partitionEnd_[p - 1]; }
  void buildPartition(size_t p) {
    for (size_t g = partitionStart(p); g < partitionEnd_[p]; ++g) buildDatabase(g);
  }
  // Partition p's bound with nothing of the component placed.
  double rootOf(size_t p) const {
    double h = 0;
    for (size_t g = partitionStart(p); g < partitionEnd_[p]; ++g) h += groups_[g].best[0];
    return h + clusters_[p].left(base_);
  }

  // The weights of partition p by subgradient steps on its bound at the root. In the bound's own
  // solution, a cluster where every node takes a parent in it (all of a cycle) gains weight, one
  // where two or more take none loses weight; each cycle of the solution's graph (a strongly
  // connected component of its parent sets) joins the clusters. The step is sized by how far the
  // bound lies above the first DAG's score (firstDag); the databases
  // are built again after each step, and the weights of the lowest bound kept. At most
  // kClusterSteps steps, fewer where a step gains little or a time limit leaves no room for them.
  // Clusters left without weight are dropped.
  void tuneClusters(size_t p) {
    ClusterTerms& t = clusters_[p];
    std::vector<int32_t> order;
    const Stopwatch never;
    const double target = firstDag(never, &order);
    if (target == kLogZero) return;
    double steps = kClusterSteps;
    if (o_.timeLimit > 0) {
      double cost = 0;
      for (size_t g = partitionStart(p); g < partitionEnd_[p]; ++g)
        cost += static_cast<double>(groups_[g].members.size()) * std::ldexp(1.0, static_cast<int>(groups_[g].members.size()));
      steps = std::min(steps, std::floor(kBuildSteps * o_.timeLimit / 4 / std::max(cost, 1.0)));
    }
    double best = rootOf(p), share = 0.5;
    ClusterTerms bestTerms = t;
    // Each step starts from the best weights, and the solution behind their bound.
    std::vector<M> bestSets = relaxedSets(p);
    for (int32_t step = 0; step < steps; ++step) {
      interruptPoint();
      const std::vector<M>& sets = bestSets;
      if (sets.empty() || !(best - target > slackOf(target))) break;
      for (const std::vector<int32_t>& cycle : strongComponents(sets)) {
        if (cycle.size() < 2) continue;
        M set = 0;
        for (int32_t v : cycle) set |= bitOf<M>(v);
        if (std::find(t.cluster.begin(), t.cluster.end(), set) == t.cluster.end()) t.add(set, 0);
      }
      // The subgradient: the nodes of a cluster with a parent in it, less |C| - 1.
      std::vector<double> d(t.cluster.size(), 0);
      double norm = 0;
      for (size_t c = 0; c < t.cluster.size(); ++c) {
        int32_t leaning = 0;
        for (M r = t.cluster[c]; r != 0; r &= r - 1)
          if ((sets[static_cast<size_t>(lowBit(r))] & t.cluster[c]) != 0) ++leaning;
        d[c] = leaning - (popCount(t.cluster[c]) - 1);
        if (d[c] < 0 && t.weight[c] == 0) d[c] = 0;
        norm += d[c] * d[c];
      }
      if (norm == 0) break;
      const double size = share * (best - target) / norm;
      for (size_t c = 0; c < t.cluster.size(); ++c) t.weight[c] = std::max(0.0, t.weight[c] + size * d[c]);
      buildPartition(p);
      const double now = rootOf(p);
      if (o_.progress) {
        char line[160];
        std::snprintf(line, sizeof line, "pattern databases: cluster weights, step %d, bound at the root %.6f (a DAG: %.6f)",
                      step + 1, now, target);
        o_.progress(line);
      }
      if (now < best - slackOf(best)) {
        const bool little = best - now < kLeastClusterGain * (best - target);
        best = now;
        bestTerms = t;
        bestSets = relaxedSets(p);
        if (little) break;
      } else {
        // Back to the best weights, with half the step.
        t = bestTerms;
        share /= 2;
        if (share < kLeastClusterShare) break;
      }
    }
    if (rootOf(p) != best) {
      t = bestTerms;
      buildPartition(p);
    }
    ClusterTerms kept;
    kept.of.resize(static_cast<size_t>(n_));
    for (size_t c = 0; c < t.cluster.size(); ++c)
      if (t.weight[c] > 0) kept.add(t.cluster[c], t.weight[c]);
    t = std::move(kept);
  }

  struct List {  // one node's kept parent sets, best first
    std::vector<M> mask;
    std::vector<double> score;
    std::vector<size_t> index;
  };
  struct Group {
    std::vector<int32_t> members;
    int32_t bytes = 0;                     // bytes of a mask, for the compression tables
    std::vector<uint32_t> compress;        // [byte * 256 + value]: that byte's bits in the group
    std::vector<double> best;              // best[W]: the bound for the group's nodes, W placed
  };
  // One node's best score within each set of its potential parents in a group, the sets coded
  // by those parents alone.
  struct NodeTable {
    uint32_t parents = 0;                  // the group's members (local bits) in its kept sets
    int32_t width = 0;                     // how many
    std::vector<uint32_t> code;            // [byte * 256 + value]: a local set's bits among them
    std::vector<double> within;
    uint32_t codeOf(uint32_t local, int32_t bytes) const {
      uint32_t c = 0;
      for (int32_t b = 0; b < bytes; ++b) c |= code[static_cast<size_t>(b) * 256 + ((local >> (8 * b)) & 255)];
      return c;
    }
  };
  // The members of g (local bits) in any kept set of node v.
  uint32_t potentialIn(const Group& g, int32_t v) const {
    M any = 0;
    for (M m : lists_[static_cast<size_t>(v)].mask) any |= m;
    return compressed(g, any);
  }

  // The first kept set of node v within `allowed`, as its place in v's list (-1: none).
  int32_t firstWithin(int32_t v, M allowed) const {
    const List& l = lists_[static_cast<size_t>(v)];
    const M outside = ~allowed;
    const M* m = l.mask.data();
    const size_t count = l.mask.size();
    for (size_t p = 0; p < count; ++p)
      if ((m[p] & outside) == 0) return static_cast<int32_t>(p);
    return -1;
  }
  double bestWithin(int32_t v, M allowed) const {
    const int32_t p = firstWithin(v, allowed);
    return p < 0 ? kLogZero : lists_[static_cast<size_t>(v)].score[static_cast<size_t>(p)];
  }

  uint32_t compressed(const Group& g, M set) const {
    uint32_t c = 0;
    for (int32_t b = 0; b < g.bytes; ++b)
      c |= g.compress[static_cast<size_t>(b) * 256 + static_cast<uint8_t>(set >> (8 * b))];
    return c;
  }
  // h: an upper bound on what the nodes outside `placed` add to any DAG that places them after
  // it. Each group's nodes take their best parents among the placed nodes of the group and every
  // node of the other groups, in the best order within the group.
  double bound(M placed) const {
    double least = HUGE_VAL;
    size_t g = 0;
    for (size_t p = 0; p < partitionEnd_.size(); ++p) {
      double h = 0;
      for (; g < partitionEnd_[p]; ++g) h += groups_[g].best[compressed(groups_[g], placed)];
      h += clusters_[p].left(placed);
      least = std::min(least, h);
    }
    return least;
  }
  void prefetchBound(M placed) const {
    for (const Group& g : groups_)
      if (g.best.size() > 4096) __builtin_prefetch(&g.best[compressed(g, placed)]);
  }

  // The bytes of the databases of groups_: every group's bound, and the largest group's node
  // tables while it is built.
  uint64_t databaseBytes() const {
    uint64_t all = 0, most = 0;
    for (const Group& g : groups_) {
      const int32_t size = static_cast<int32_t>(g.members.size());
      Group probe;
      probe.members = g.members;
      probe.bytes = (n_ + 7) / 8;
      probe.compress = compressionOf(g.members);
      uint64_t nodes = 0;
      for (int32_t v : g.members)
        nodes += (uint64_t{8} << __builtin_popcount(potentialIn(probe, v))) + 4096;
      all += uint64_t{8} << size;
      most = std::max(most, nodes);
    }
    return all + most;
  }
  // Mask bytes to the members' local bits: [byte * 256 + value].
  std::vector<uint32_t> compressionOf(const std::vector<int32_t>& members) const {
    const int32_t bytes = (n_ + 7) / 8;
    std::vector<uint32_t> c(static_cast<size_t>(bytes) * 256, 0);
    for (size_t t = 0; t < members.size(); ++t) {
      const int32_t v = members[t];
      for (uint32_t value = 0; value < 256; ++value)
        if (value >> (v % 8) & 1) c[static_cast<size_t>(v / 8) * 256 + value] |= 1u << t;
    }
    return c;
  }

  // What each node of members_ loses when another may not be its parent: [a * m + b] for the
  // nodes members_[a] and members_[b] is what b loses without a (kCannotDoWithout where no kept
  // set of b does without a), m the component's size.
  std::vector<double> lossesWithout() const {
    const size_t m = members_.size();
    std::vector<double> loss(m * m, 0);
    for (size_t b = 0; b < m; ++b) {
      const int32_t v = members_[b];
      const double best = bestWithin(v, all_);
      for (size_t a = 0; a < m; ++a) {
        if (a == b) continue;
        const double without = bestWithin(v, all_ & ~bitOf<M>(members_[a]));
        loss[a * m + b] = without == kLogZero ? kCannotDoWithout : best - without;
      }
    }
    return loss;
  }

  // The first partition's groups again, with a cluster of each pair of nodes in different
  // groups: its weight the less of what each loses when the other may not be its parent.
  void addClusterPartition() {
    const size_t m = members_.size();
    std::vector<int32_t> groupOf(static_cast<size_t>(n_), -1);
    const size_t count = partitionEnd_[0];
    for (size_t g = 0; g < count; ++g)
      for (int32_t v : groups_[g].members) groupOf[static_cast<size_t>(v)] = static_cast<int32_t>(g);
    ClusterTerms t;
    t.of.resize(static_cast<size_t>(n_));
    const std::vector<double> loss = lossesWithout();
    for (size_t a = 0; a < m; ++a)
      for (size_t b = a + 1; b < m; ++b) {
        const int32_t u = members_[a], v = members_[b];
        if (groupOf[static_cast<size_t>(u)] == groupOf[static_cast<size_t>(v)]) continue;
        const double w = std::min(loss[a * m + b], loss[b * m + a]);
        if (!(w > 0) || w >= kCannotDoWithout) continue;
        t.add(bitOf<M>(u) | bitOf<M>(v), w);
      }
    for (size_t g = 0; g < count; ++g) {
      Group copy;
      copy.members = groups_[g].members;
      groups_.push_back(std::move(copy));
    }
    partitionEnd_.push_back(groups_.size());
    clusters_.push_back(std::move(t));
  }

  // Groups of at most `size` nodes, each filled in turn (the last takes what is left). The bound overstates
  // by what a node gains from parents in other groups that in turn lean on it, so the groups
  // keep the strong links within: tie(u, v) is what v loses when u may not be its parent, plus
  // the same for u (kSum), or the less of the two (kLeast: a pair overstates by what both
  // directions gain at once, bounded by the lesser), and the groups are grown greedily by tie,
  // then improved by swapping pairs of nodes between groups while a swap lowers the ties cut.
  // The groups go to the end of groups_ as a partition of their own; returns the group of each
  // node of members_, in its order.
  enum class Tie { kSum, kLeast };
  // lossOf: lossesWithout().
  std::vector<int32_t> makeGroups(int32_t size, Tie measure, const std::vector<double>& lossOf) {
    const int32_t m = static_cast<int32_t>(members_.size());  // nodes by their place in members_
    const int32_t count = (m + size - 1) / size;
    std::vector<double> tie(static_cast<size_t>(m) * m, 0);
    for (int32_t b = 0; b < m; ++b)
      for (int32_t a = 0; a < m; ++a) {
        if (a == b) continue;
        const double loss = lossOf[static_cast<size_t>(a) * m + b];
        tie[static_cast<size_t>(a) * m + b] += loss;
        tie[static_cast<size_t>(b) * m + a] += loss;
      }
    if (measure == Tie::kLeast)
      for (int32_t a = 0; a < m; ++a)
        for (int32_t b = 0; b < m; ++b)
          if (a != b)
            tie[static_cast<size_t>(a) * m + b] =
                std::min(lossOf[static_cast<size_t>(a) * m + b], lossOf[static_cast<size_t>(b) * m + a]);
    auto tieOf = [&](int32_t a, int32_t b) { return tie[static_cast<size_t>(a) * m + b]; };
    std::vector<bool> taken(static_cast<size_t>(m), false);
    std::vector<int32_t> groupOf(static_cast<size_t>(m), -1);
    int32_t left = m;
    for (int32_t g = 0; g < count; ++g) {
      const int32_t want = std::min(size, left);
      std::vector<double> toGroup(static_cast<size_t>(m), 0);
      for (int32_t k = 0; k < want; ++k) {
        int32_t pick = -1;
        double pickTie = -1, pickAll = -1;
        for (int32_t b = 0; b < m; ++b) {
          if (taken[static_cast<size_t>(b)]) continue;
          double rest = 0;
          for (int32_t a = 0; a < m; ++a)
            if (!taken[static_cast<size_t>(a)] && a != b) rest += tieOf(a, b);
          const double t = toGroup[static_cast<size_t>(b)];
          // The first node of a group: the one most tied to the nodes left.
          if (pick < 0 || t > pickTie || (t == pickTie && rest > pickAll)) {
            pick = b;
            pickTie = t;
            pickAll = rest;
          }
        }
        taken[static_cast<size_t>(pick)] = true;
        groupOf[static_cast<size_t>(pick)] = g;
        for (int32_t b = 0; b < m; ++b) toGroup[static_cast<size_t>(b)] += tieOf(pick, b);
      }
      left -= want;
    }
    // Swaps: the tie a node has to each group, and the change a swap of a and b makes to the
    // ties cut; the best swap first, while one lowers the cut by more than rounding.
    constexpr int32_t kMostSwaps = 1000;
    for (int32_t round = 0; round < kMostSwaps && count > 1; ++round) {
      std::vector<double> to(static_cast<size_t>(m) * count, 0);
      for (int32_t a = 0; a < m; ++a)
        for (int32_t b = 0; b < m; ++b)
          if (a != b) to[static_cast<size_t>(a) * count + groupOf[static_cast<size_t>(b)]] += tieOf(a, b);
      double bestGain = 1e-9;
      int32_t ba = -1, bb = -1;
      for (int32_t a = 0; a < m; ++a)
        for (int32_t b = a + 1; b < m; ++b) {
          const int32_t ga = groupOf[static_cast<size_t>(a)], gb = groupOf[static_cast<size_t>(b)];
          if (ga == gb) continue;
          const double gain = to[static_cast<size_t>(a) * count + gb] - to[static_cast<size_t>(a) * count + ga] +
                              to[static_cast<size_t>(b) * count + ga] - to[static_cast<size_t>(b) * count + gb] -
                              2 * tieOf(a, b);
          if (gain > bestGain) {
            bestGain = gain;
            ba = a;
            bb = b;
          }
        }
      if (ba < 0) break;
      std::swap(groupOf[static_cast<size_t>(ba)], groupOf[static_cast<size_t>(bb)]);
    }
    const size_t start = groups_.size();
    groups_.resize(start + static_cast<size_t>(count));
    for (int32_t b = 0; b < m; ++b)
      groups_[start + static_cast<size_t>(groupOf[static_cast<size_t>(b)])].members.push_back(
          members_[static_cast<size_t>(b)]);
    partitionEnd_.push_back(groups_.size());
    clusters_.emplace_back();
    return groupOf;
  }

  // The pattern database of one group G: best[W] for every W within G is the most the nodes of
  // G outside W can add when they are placed after W and after every node outside G, each node
  // in the best order. Each node's best score within each set of its potential parents in G
  // first (the max transform over the subsets of those parents alone: 2^p entries for p of
  // them, rather than 2^|G|), then the programme over the group's subsets from the full group
  // down, layer by layer (sets of one size), each layer's sets spread over the threads.
  void buildDatabase(size_t which) {
    Group& g = groups_[which];
    const ClusterTerms& weights = clusters_[static_cast<size_t>(
        std::upper_bound(partitionEnd_.begin(), partitionEnd_.end(), which) - partitionEnd_.begin())];
    const int32_t size = static_cast<int32_t>(g.members.size());
    g.bytes = (n_ + 7) / 8;
    g.compress = compressionOf(g.members);
    const size_t sets = size_t{1} << size;
    const int32_t localBytes = (size + 7) / 8;
    std::vector<NodeTable> nodes(static_cast<size_t>(size));
    for (int32_t t = 0; t < size; ++t) {
      NodeTable& nt = nodes[static_cast<size_t>(t)];
      nt.parents = potentialIn(g, g.members[static_cast<size_t>(t)]);
      nt.code.assign(static_cast<size_t>(localBytes) * 256, 0);
      int32_t at = 0;
      for (int32_t b = 0; b < size; ++b)
        if (nt.parents >> b & 1) {
          for (uint32_t value = 0; value < 256; ++value)
            if (value >> (b % 8) & 1) nt.code[static_cast<size_t>(b / 8) * 256 + value] |= 1u << at;
          ++at;
        }
      nt.width = at;
    }
    parallelFor(static_cast<size_t>(size), 1, [&](size_t lo, size_t hi) {
      for (size_t t = lo; t < hi; ++t) {
        NodeTable& nt = nodes[t];
        const size_t entries = size_t{1} << nt.width;
        nt.within.assign(entries, kLogZero);
        double* w = nt.within.data();
        const int32_t v = g.members[t];
        const List& l = lists_[static_cast<size_t>(v)];
        for (size_t p = 0; p < l.mask.size(); ++p) {
          double& at = w[nt.codeOf(compressed(g, l.mask[p]), localBytes)];
          at = std::max(at, l.score[p] - weights.penalty(v, l.mask[p]));
        }
        for (int32_t b = 0; b < nt.width; ++b) {
          if (interruptRequested()) return;
          const size_t bit = size_t{1} << b;
          for (size_t s = 0; s < entries; ++s)
            if (s & bit) w[s] = std::max(w[s], w[s ^ bit]);
        }
      }
    }, o_.threads);
    interruptPoint();
    g.best.assign(sets, kLogZero);
    g.best[sets - 1] = 0;
    // C(a, b) for a, b <= size, to start each piece of a layer at its own set.
    std::vector<uint64_t> choose(static_cast<size_t>(size + 1) * (size + 1), 0);
    for (int32_t a = 0; a <= size; ++a) {
      choose[static_cast<size_t>(a) * (size + 1)] = 1;
      for (int32_t b = 1; b <= a; ++b)
        choose[static_cast<size_t>(a) * (size + 1) + b] =
            choose[static_cast<size_t>(a - 1) * (size + 1) + b - 1] +
            (b <= a - 1 ? choose[static_cast<size_t>(a - 1) * (size + 1) + b] : 0);
    }
    auto chooseOf = [&](int32_t a, int32_t b) {
      return b < 0 || b > a ? uint64_t{0} : choose[static_cast<size_t>(a) * (size + 1) + b];
    };
    // The rank-th set of `count` members in increasing order of the mask.
    auto unrank = [&](uint64_t rank, int32_t count) {
      uint32_t s = 0;
      for (int32_t b = size - 1; b >= 0 && count > 0; --b) {
        const uint64_t below = chooseOf(b, count);
        if (rank >= below) {
          rank -= below;
          s |= 1u << b;
          --count;
        }
      }
      return s;
    };
    for (int32_t layer = size - 1; layer >= 0; --layer) {
      const uint64_t inLayer = chooseOf(size, layer);
      // A piece's sets first, then node by node over them (one node's table at a time stays
      // in cache); the maximum is the same whatever the order of its terms.
      parallelFor(static_cast<size_t>(inLayer), 4096, [&](size_t lo, size_t hi) {
        if (interruptRequested()) return;
        std::vector<uint32_t> piece(hi - lo);
        std::vector<double> most(hi - lo, kLogZero);
        uint32_t s = unrank(lo, layer);
        for (size_t k = 0; k < piece.size(); ++k) {
          piece[k] = s;
          if (layer > 0 && s != 0) {  // the next set of as many members (Gosper's step)
            const uint32_t low = s & (0u - s), up = s + low;
            s = up | (((s ^ up) >> 2) / low);
          }
        }
        for (int32_t t = 0; t < size; ++t) {
          const NodeTable& nt = nodes[static_cast<size_t>(t)];
          const uint32_t bit = 1u << t;
          for (size_t k = 0; k < piece.size(); ++k) {
            const uint32_t set = piece[k];
            if (set & bit) continue;
            const double here = nt.within[nt.codeOf(set, localBytes)];
            const double after = g.best[set | bit];
            if (here == kLogZero || after == kLogZero) continue;
            most[k] = std::max(most[k], here + after);
          }
        }
        for (size_t k = 0; k < piece.size(); ++k) g.best[piece[k]] = most[k];
      }, o_.threads);
      interruptPoint();
    }
  }

  // A partition whose bound at the root exceeds the least by more than that least exceeds the
  // first DAG's score is left out of the search's bound: near the root it is never the lesser,
  // and each state it is read for costs as much as one of the other.
  void dropLoosePartitions(double first) {
    if (partitionEnd_.size() < 2 || first == kLogZero) return;
    std::vector<double> root;
    for (size_t p = 0; p < partitionEnd_.size(); ++p) root.push_back(rootOf(p));
    const double least = *std::min_element(root.begin(), root.end());
    std::vector<Group> kept;
    std::vector<size_t> ends;
    std::vector<ClusterTerms> weights;
    size_t g = 0;
    for (size_t p = 0; p < partitionEnd_.size(); ++p) {
      const bool keep = root[p] - least <= least - first;
      for (; g < partitionEnd_[p]; ++g)
        if (keep) kept.push_back(std::move(groups_[g]));
      if (keep) {
        ends.push_back(kept.size());
        weights.push_back(std::move(clusters_[p]));
      }
    }
    groups_ = std::move(kept);
    partitionEnd_ = std::move(ends);
    clusters_ = std::move(weights);
  }

  // The order of the best path to `set` found so far, read back through the nodes placed last.
  std::vector<int32_t> pathTo(StateTable<M>& table, M set) const {
    std::vector<int32_t> order;
    while (set != base_) {
      const int32_t v = table.leader(table.find(set));
      order.push_back(v);
      set &= ~bitOf<M>(v);
    }
    std::reverse(order.begin(), order.end());
    return order;
  }

  // From `placed` (score g), the node whose best parents within the placed ones add most with
  // the bound of the rest, one after the other; a complete order or none.
  bool walk(M placed, double g, std::vector<int32_t>* order, double* score) const {
    for (int32_t k = popCount(placed); k < n_; ++k) {
      int32_t pick = -1;
      double pickF = kLogZero, pickB = 0;
      for (int32_t v : members_) {
        if (placed & bitOf<M>(v)) continue;
        const double b = bestWithin(v, placed);
        if (b == kLogZero) continue;
        const double fv = b + bound(placed | bitOf<M>(v));
        if (pick < 0 || fv > pickF) {
          pick = v;
          pickF = fv;
          pickB = b;
        }
      }
      if (pick < 0) return false;
      order->push_back(pick);
      placed |= bitOf<M>(pick);
      g += pickB;
    }
    *score = g;
    return true;
  }

  // Local moves on a complete order: each node in turn goes to the place in the order that
  // raises the score most (its own best parents within the nodes before it, and those of the
  // nodes it passes, which gain or lose it), while some move raises it by more than rounding.
  // Returns the order's score. Under a time limit, no pass starts past it.
  double improveOrder(std::vector<int32_t>* orderIn, const Stopwatch& clock) const {
    std::vector<int32_t>& order = *orderIn;
    const size_t n = order.size();
    std::vector<M> before(n + 1);
    std::vector<double> own(n);
    auto rescore = [&] {
      double total = 0;
      before[0] = base_;
      for (size_t k = 0; k < n; ++k) {
        own[k] = bestWithin(order[k], before[k]);
        total += own[k];
        before[k + 1] = before[k] | bitOf<M>(order[k]);
      }
      return total;
    };
    double score = rescore();
    constexpr int32_t kMostPasses = 100;
    for (int32_t pass = 0; pass < kMostPasses; ++pass) {
      if (o_.timeLimit > 0 && pass > 0 && clock.seconds() >= o_.timeLimit) break;
      bool moved = false;
      for (int32_t v : members_) {
        interruptPoint();
        const size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), v) - order.begin());
        const M bit = bitOf<M>(v);
        double bestGain = slackOf(score);
        size_t to = at;
        double passed = 0;  // what the nodes passed gain or lose
        for (size_t j = at; j-- > 0;) {  // before order[j]
          passed += bestWithin(order[j], before[j] | bit) - own[j];
          const double here = bestWithin(v, before[j]);
          if (here == kLogZero) break;
          if (passed + here - own[at] > bestGain) {
            bestGain = passed + here - own[at];
            to = j;
          }
        }
        passed = 0;
        for (size_t j = at + 1; j < n; ++j) {  // after order[j]
          const double lost = bestWithin(order[j], before[j] & ~bit);
          if (lost == kLogZero) break;
          passed += lost - own[j];
          const double here = bestWithin(v, before[j + 1] & ~bit);
          if (passed + here - own[at] > bestGain) {
            bestGain = passed + here - own[at];
            to = j;
          }
        }
        if (to == at) continue;
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(at));
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(to), v);
        score = rescore();
        moved = true;
      }
      if (!moved) break;
    }
    return score;
  }

  // The DAG of an order of the component: each node's first kept set within the nodes before
  // it; its score added in the order.
  double takeOrder(const std::vector<int32_t>& order) {
    M placed = base_;
    double score = 0;
    for (int32_t v : order) {
      const int32_t p = firstWithin(v, placed);
      const List& l = lists_[static_cast<size_t>(v)];
      r_.chosen[static_cast<size_t>(v)] = static_cast<int32_t>(l.index[static_cast<size_t>(p)]);
      score += l.score[static_cast<size_t>(p)];
      placed |= bitOf<M>(v);
    }
    return score;
  }

  // The first DAG of the component: a greedy walk under the bound, the order of the first
  // partition's own solution, and the start order, each moved node by node; the best of them,
  // its score (-Inf: none) and order.
  double firstDag(const Stopwatch& clock, std::vector<int32_t>* bestOrder) const {
    double incumbent = kLogZero;
    std::vector<int32_t> order;
    double score;
    if (walk(base_, 0, &order, &score)) {
      incumbent = improveOrder(&order, clock);
      *bestOrder = order;
    }
    const std::vector<M> sets = relaxedSets(0);
    if (!sets.empty()) {
      order = orderOf(sets);
      const double relaxed = improveOrder(&order, clock);
      if (relaxed > incumbent) {
        incumbent = relaxed;
        *bestOrder = order;
      }
    }
    if (!o_.startOrder.empty()) {
      order.clear();
      for (int32_t v : o_.startOrder)
        if ((base_ & bitOf<M>(v)) == 0) order.push_back(v);
      const double given = improveOrder(&order, clock);
      if (given > incumbent) {
        incumbent = given;
        *bestOrder = order;
      }
    }
    return incumbent;
  }

  // The search of the component members_, from the state where every other node is placed; its
  // DAG, score, bound and counts go into r_ (kDag; kNone: the component has no DAG). With `cap`
  // > 0, a search that expands `cap` states or fills the memory stops without a result (kAgain).
  enum class Found { kDag, kNone, kAgain };
  Found search(const Stopwatch& clock, uint64_t cap) {  // clock: since the call began, for the time limit
    const M full = all_;
    std::vector<int32_t> bestOrder;
    double incumbent = firstDag(clock, &bestOrder);
    const double firstScore = incumbent;
    dropLoosePartitions(incumbent);
    const double rootBound = bound(base_);
    const uint64_t expandedBefore = r_.expanded;
    bool again = false;

    const size_t first = std::max<size_t>(o_.firstSlots, 2);
    StateTable<M> table(first);
    std::vector<OpenEntry<M>> open;
    open.reserve(first);
    auto heapLess = [](const OpenEntry<M>& a, const OpenEntry<M>& b) { return lowerPriority(a, b); };
    auto tableBytes = [&] {
      return table.bytes() + static_cast<uint64_t>(open.capacity()) * sizeof(OpenEntry<M>);
    };
    // The databases hold their part of the budget throughout.
    auto fits = [&](uint64_t bytes) {
      return o_.memoryBytes == 0 || bytes + databaseBytes_ <= o_.memoryBytes;
    };
    double peak = static_cast<double>(tableBytes());
    // Room for one more entry in the open list: twice the entries, or where that does not fit,
    // as many more as fit down to an eighth more; while the list moves, its old and new copies
    // are both held. False when there is none.
    auto roomInOpen = [&] {
      if (open.size() < open.capacity()) return true;
      size_t more = open.capacity();
      const uint64_t held = static_cast<uint64_t>(open.capacity()) * sizeof(OpenEntry<M>);
      auto moreBytes = [&] { return held + static_cast<uint64_t>(more) * sizeof(OpenEntry<M>); };
      while (more > open.capacity() / 8 && !fits(tableBytes() + moreBytes())) more /= 2;
      if (more == 0 || !fits(tableBytes() + moreBytes())) return false;
      open.reserve(open.capacity() + more);
      return true;
    };

    {
      const size_t s = table.find(base_);
      table.insert(s, base_);
      table.state(s) = StateTable<M>::kOpen;
      table.g(s) = 0;
      table.leader(s) = 0;
      open.push_back({rootBound, 0, base_, 0});
    }
    std::vector<int32_t> step(static_cast<size_t>(n_));
    std::vector<double> stepScore(static_cast<size_t>(n_));
    const double band = kPartialShare * std::max(0.0, rootBound - incumbent);
    bool done = false;
    SearchEnd end = SearchEnd::kOptimal;
    double unlisted = kLogZero;  // the f of a state left open without an entry in the list
    double shown = 0;
    while (!open.empty()) {
      const double cut = incumbent - slackOf(incumbent);
      if (open.front().f < cut) break;  // nothing left can beat the best found
      std::pop_heap(open.begin(), open.end(), heapLess);
      const OpenEntry<M> e = open.back();
      open.pop_back();
      const size_t at = table.find(e.key);
      if (table.state(at) != StateTable<M>::kOpen || table.g(at) != e.g) continue;  // stale
      table.state(at) = StateTable<M>::kClosed;
      if (e.key == full) {
        const std::vector<int32_t> order = pathTo(table, full);
        if (e.g >= incumbent || bestOrder.empty()) {
          incumbent = e.g;
          bestOrder = order;
        }
        done = true;
        break;
      }
      ++r_.expanded;
      if ((r_.expanded - 1) % kCheckEvery == 0) {  // from the first, so a short limit stops at once
        interruptPoint();
        const double t = clock.seconds();
        if (cap > 0 && r_.expanded - expandedBefore > cap) {
          again = true;
          break;
        }
        if (o_.timeLimit > 0 && t >= o_.timeLimit) {
          open.push_back(e);  // still to expand: its f is part of the bound
          std::push_heap(open.begin(), open.end(), heapLess);
          end = SearchEnd::kTimeLimit;
          break;
        }
        if (o_.progress && t >= shown + kProgressSeconds) {
          shown = t;
          char line[200];
          std::snprintf(line, sizeof line,
                        "order-graph search: %llu states expanded, %zu held, bound %.6f, best %.6f (%.1f s)",
                        static_cast<unsigned long long>(r_.expanded), table.size(), e.f, incumbent, t);
          o_.progress(line);
        }
      }
      if (r_.expanded % kWalkEvery == 0) {
        std::vector<int32_t> tail;
        double score;
        if (walk(e.key, e.g, &tail, &score) && score > incumbent) {
          bestOrder = pathTo(table, e.key);
          bestOrder.insert(bestOrder.end(), tail.begin(), tail.end());
          incumbent = score;
        }
      }
      bool outOfRoom = false;
      const double threshold =
          o_.memoryBytes > 0 && 2 * (tableBytes() + databaseBytes_) > o_.memoryBytes ? e.f - band : kLogZero;
      double later = kLogZero;  // the highest f of a successor left for a later expansion
      // The successors' scores first, their slots and bounds fetched from memory meanwhile.
      // A node whose best kept set is placed already goes next, alone: placed there it takes
      // its best, and every node after it can only gain by it, so some best order of the
      // nodes left starts with it.
      M branch = full & ~e.key;
      for (M rest = branch; rest != 0; rest &= rest - 1) {
        const int32_t v = lowBit(rest);
        if ((lists_[static_cast<size_t>(v)].mask[0] & ~e.key) == 0) {
          branch = bitOf<M>(v);
          break;
        }
      }
      int32_t nexts = 0;
      for (M rest = branch; rest != 0; rest &= rest - 1) {
        const int32_t v = lowBit(rest);
        const double b = bestWithin(v, e.key);
        if (b == kLogZero) continue;
        const M next = e.key | bitOf<M>(v);
        table.prefetch(next);
        prefetchBound(next);
        step[static_cast<size_t>(nexts)] = v;
        stepScore[static_cast<size_t>(nexts++)] = b;
      }
      for (int32_t k = 0; k < nexts; ++k) {
        const int32_t v = step[static_cast<size_t>(k)];
        const double b = stepScore[static_cast<size_t>(k)];
        ++r_.generated;
        const M next = e.key | bitOf<M>(v);
        const double g = e.g + b;
        size_t s = table.find(next);
        const uint8_t state = table.state(s);
        if (state == StateTable<M>::kClosed) continue;
        if (state == StateTable<M>::kOpen && g <= table.g(s)) continue;
        const double fv = g + bound(next);
        if (fv < cut) continue;
        if (fv < threshold) {
          later = std::max(later, fv);
          continue;
        }
        if (state == StateTable<M>::kEmpty) {
          if (table.full()) {
            // Twice the slots, or where that does not fit, as many more as fit down to a
            // quarter more; with no room to grow, filled up to 90% first.
            size_t more = table.slots();
            auto moreBytes = [&] { return static_cast<uint64_t>(more) * StateTable<M>::kSlotBytes; };
            while (more > table.slots() / 4 && !fits(tableBytes() + table.bytes() + moreBytes())) more /= 2;
            if (fits(tableBytes() + table.bytes() + moreBytes())) {
              table.grow(table.slots() + more);
              s = table.find(next);
            } else if (table.crowded()) {
              outOfRoom = true;
              break;
            }
          }
          table.insert(s, next);
          table.state(s) = StateTable<M>::kOpen;
        }
        table.g(s) = g;
        table.leader(s) = static_cast<uint8_t>(v);
        if (!roomInOpen()) {
          outOfRoom = true;
          break;
        }
        open.push_back({fv, g, next, e.depth + 1});
        std::push_heap(open.begin(), open.end(), heapLess);
        peak = std::max(peak, static_cast<double>(tableBytes()));
      }
      if (outOfRoom) {
        // The state keeps its place in the bound: it is open again, its successors not all met.
        table.state(at) = StateTable<M>::kOpen;
        if (open.size() < open.capacity()) {
          open.push_back(e);
          std::push_heap(open.begin(), open.end(), heapLess);
        } else {
          // No room for its entry: it cannot be expanded again, so the bound takes its f here.
          unlisted = e.f;
        }
        end = SearchEnd::kMemory;
        break;
      }
      if (later > kLogZero) {
        table.state(at) = StateTable<M>::kOpen;
        if (!roomInOpen()) {
          unlisted = std::max(unlisted, later);
          end = SearchEnd::kMemory;
          break;
        }
        open.push_back({later, e.g, e.key, e.depth});
        std::push_heap(open.begin(), open.end(), heapLess);
      }
    }
    r_.states = std::max<uint64_t>(r_.states, table.size());
    r_.tableBytes = std::max(r_.tableBytes, peak);
    if (again || (cap > 0 && end == SearchEnd::kMemory)) return Found::kAgain;
    r_.greedyScore += firstScore;
    r_.rootBound += rootBound;
    // A state's f bounds every DAG through it; the stale entries of the open list only overstate.
    double bound = incumbent;
    if (!done && end != SearchEnd::kOptimal) {
      for (const OpenEntry<M>& e : open) bound = std::max(bound, e.f);
      bound = std::max(bound, unlisted);
      // Walk from the most promising states left, for a better DAG to hand back.
      constexpr size_t kLastWalks = 64;
      std::vector<OpenEntry<M>> best(std::min(kLastWalks, open.size()));
      std::partial_sort_copy(open.begin(), open.end(), best.begin(), best.end(),
                             [](const OpenEntry<M>& a, const OpenEntry<M>& b) { return lowerPriority(b, a); });
      for (size_t k = 0; k < std::min(kLastWalks, best.size()); ++k) {
        const size_t s = table.find(best[k].key);
        if (table.state(s) != StateTable<M>::kOpen || table.g(s) != best[k].g) continue;
        std::vector<int32_t> tail;
        double score;
        if (walk(best[k].key, best[k].g, &tail, &score) && score > incumbent) {
          bestOrder = pathTo(table, best[k].key);
          bestOrder.insert(bestOrder.end(), tail.begin(), tail.end());
          incumbent = score;
        }
      }
      if (!bestOrder.empty()) {  // and the best of them moved node by node
        std::vector<int32_t> moved = bestOrder;
        const double score = improveOrder(&moved, clock);
        if (score > incumbent) {
          bestOrder = moved;
          incumbent = score;
        }
      }
      bound = std::max(bound, incumbent);
      if (r_.end == SearchEnd::kOptimal) r_.end = end;  // the first component that stopped
    } else {
      end = SearchEnd::kOptimal;
    }
    if (bestOrder.empty()) return Found::kNone;
    const double score = takeOrder(bestOrder);
    r_.score += score;
    r_.bound += end == SearchEnd::kOptimal ? score : std::max(bound, score);
    return Found::kDag;
  }

  const SearchFamilies& f_;
  const SearchOptions& o_;
  SearchResult& r_;
  const int32_t n_;
  const M all_;  // every node
  std::vector<List> lists_;
  std::vector<Group> groups_;        // the groups of every partition, one partition after another
  std::vector<size_t> partitionEnd_;  // where each partition's groups end in groups_
  std::vector<ClusterTerms> clusters_;  // each partition's cluster weights (most have none)
  uint64_t databaseBytes_ = 0;
  std::vector<int32_t> members_;      // the component searched, ascending
  M base_ = 0;                        // every node outside it: placed from the start
};

}  // namespace

uint64_t orderSearchFixedBytes(int32_t nNodes, size_t families, int32_t groupSize) {
  // The kept lists and the pruning's scratch (a hash entry, a mask and two indices a family).
  const uint64_t perFamily = 96;
  // The databases of the smallest groups the search falls back to (larger ones are taken only
  // where the memory budget holds them): every bound, and the largest group's node tables.
  const int32_t size = std::max<int32_t>(1, std::min({groupSize, nNodes, kLeastGroup}));
  const int32_t groups = nNodes == 0 ? 0 : (nNodes + size - 1) / size;
  const uint64_t sets = uint64_t{1} << size;
  const uint64_t pdb = (static_cast<uint64_t>(size) + static_cast<uint64_t>(groups)) * sets * 8;
  return pdb + timesSaturated(families, perFamily);
}

uint64_t orderSearchStateBytes(int32_t nNodes) {
  const uint64_t mask = nNodes <= 64 ? 8 : 16;
  // The table's slot (mask, g, two bytes, aligned) at its most loaded (70%) and just grown
  // (twice the slots), and the open list's entry with its doubling.
  const uint64_t slot = nNodes <= 64 ? sizeof(StateTable<uint64_t>::Slot) : sizeof(StateTable<Mask128>::Slot);
  return slot * 3 + 2 * (2 * mask + 16);
}

std::vector<double> orderSearchBounds(const SearchFamilies& f, const SearchOptions& options) {
  if (f.nNodes > kMostBoundNodes) return {};
  SearchResult r;
  OrderSearch<uint64_t> s(f, options, &r);
  return s.allBounds();
}

SearchResult orderSearch(const SearchFamilies& f, const SearchOptions& options) {
  if (!options.startOrder.empty()) {
    std::vector<bool> seen(static_cast<size_t>(std::max(f.nNodes, 0)), false);
    bool whole = options.startOrder.size() == seen.size();
    for (int32_t v : options.startOrder) {
      whole = whole && v >= 0 && v < f.nNodes && !seen[static_cast<size_t>(v)];
      if (!whole) break;
      seen[static_cast<size_t>(v)] = true;
    }
    if (!whole) throw std::invalid_argument("the start order is not an order of the nodes");
  }
  SearchResult r;
  if (f.nNodes == 0) {
    r.score = r.bound = 0;
    return r;
  }
  if (f.nNodes <= 64) {
    OrderSearch<uint64_t> s(f, options, &r);
    s.run();
  } else {
    OrderSearch<Mask128> s(f, options, &r);
    s.run();
  }
  return r;
}

}  // namespace dagk
