// The best DAG past the dynamic programme's size: per node, the parent sets that beat every one
// of their listed subsets, then a best-first (A*) search over the order graph, whose states are
// the sets of nodes placed so far, under an admissible and consistent bound from static pattern
// databases over groups of nodes (Yuan and Malone, "Learning optimal Bayesian networks: a
// shortest path perspective", 2013), one strongly connected component of the graph of potential
// parents at a time (Fan, Malone and Yuan, "Finding optimal Bayesian network structures with
// constraints learned from data", 2014), a node whose best set is placed going next alone. One
// partition's databases take Lagrangian weights on clusters of nodes that span its groups (in a
// DAG some node of each cluster has no parent in it, as in the cluster constraints of integer
// programming), tuned by subgradient steps at the root. Past half its memory the search expands
// states in part (partial-expansion A*). Host-free: the orderSearch entry unit, the kernel tests
// and the benchmarks call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ordersums/families.h"

namespace dagk {

// Node masks of 128 bits: the search itself runs on 64-bit masks up to 64 nodes.
constexpr int32_t kMaxSearchNodes = 128;

// The families as the search reads them: family f is node child[f] (0-based) with the parents
// parentNumbers[f * width .. f * width + width) (0-based node numbers, -1 for none) and the
// score score[f] (-Inf: never chosen). The entry unit checks the numbers, the child's absence
// from its own set and that no family is listed twice.
struct SearchFamilies {
  int32_t nNodes = 0;
  size_t count = 0;
  int32_t width = 0;
  const int32_t* child = nullptr;
  const int32_t* parentNumbers = nullptr;
  const double* score = nullptr;
};

// Per node, the indices of its families that beat every listed subset of theirs (a higher score,
// or the same score listed first), best first, ties in list order. A node's best parent set
// within any candidate set is then the first of its kept sets that fits: the family the dynamic
// programme takes (the first listed among the best within the set).
std::vector<std::vector<size_t>> keptParentSets(const SearchFamilies& f);

enum class SearchEnd { kOptimal, kTimeLimit, kMemory };

struct SearchOptions {
  double timeLimit = 0;         // seconds from the start of the call; 0 or less: none
  uint64_t memoryBytes = 0;     // the most the search's tables may take; 0: no limit
  int32_t groupSize = 26;       // the most nodes of a pattern-database group (fewer where
                                // their tables would take more than half of memoryBytes, or
                                // their build about half of timeLimit)
  size_t firstSlots = size_t{1} << 16;  // the state table's first size
  int threads = 0;              // pattern databases only; 0: the default count
  // An order of all nodes (0-based) from elsewhere, a greedy search's DAG say: its DAG, each node
  // taking its best kept set within the nodes before it, improved like the search's own first
  // one, becomes the first DAG where it scores more. Empty: none.
  std::vector<int32_t> startOrder;
  // States a component's search expands on its first databases before it starts again with
  // cluster weights on the first partition (also when it fills the memory sooner): the easy
  // components are proven without their cost. 0: never.
  uint64_t tuneAfter = uint64_t{1} << 21;
  Progress progress;
};

struct SearchResult {
  std::vector<int32_t> chosen;  // per node, its family's index into the list (-1: no DAG)
  double score = 0;             // the DAG's score (-Inf: no DAG can be built)
  double bound = 0;             // no DAG of the families scores above it; == score when optimal
  SearchEnd end = SearchEnd::kOptimal;
  uint64_t expanded = 0;        // states taken from the open list and expanded
  uint64_t generated = 0;       // successor states met
  uint64_t states = 0;          // states held at the end, the most of any component
  size_t kept = 0;              // parent sets kept, all nodes
  std::vector<size_t> keptPerNode;
  std::vector<int32_t> components;  // the component of each node, numbered parents first
  std::vector<int32_t> groups;  // the group of each node in its component's first partition,
                                // numbered on from one component to the next
  double greedyScore = 0;       // the first DAG found, by a greedy walk under the bound and
                                // moves of single nodes in its order, or from the start order
  double rootBound = 0;         // the bound before any node is placed
  double tableBytes = 0;        // peak bytes of the search's state tables (of one component)
  double databaseBytes = 0;     // bytes of the pattern databases (and their build's tables), the
                                // most of one component
  double seconds[3] = {0, 0, 0};  // pruning, pattern databases, search
};

// The bytes the search needs before its first state: the kept lists and the pattern databases
// of the smallest groups it falls back to (at most min(groupSize, 16) nodes; larger groups are
// taken within the memory budget of SearchOptions), as a count for the memory check.
uint64_t orderSearchFixedBytes(int32_t nNodes, size_t families, int32_t groupSize);

// Bytes of one state in the search's tables (hash entry and open-list entry, with slack).
uint64_t orderSearchStateBytes(int32_t nNodes);

// The search's bound for every set of placed nodes W (bit i of the index: node i), up to
// kMostBoundNodes nodes (none past it, nor when some node has no kept set): no DAG that places
// W first adds more than h[W] with the other nodes. For the kernel tests.
constexpr int32_t kMostBoundNodes = 24;
std::vector<double> orderSearchBounds(const SearchFamilies& f, const SearchOptions& options);

// The best DAG whose every node takes one of its listed families. The result is the same for
// any thread count. Throws std::bad_alloc and dagk::Interrupted.
SearchResult orderSearch(const SearchFamilies& f, const SearchOptions& options);

}  // namespace dagk
