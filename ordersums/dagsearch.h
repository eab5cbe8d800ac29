// The highest-scoring DAG by dynamic programming over subsets: per node, the best parent set
// within every candidate set (the max form of the subset transform), then the best sink of every
// subset.
#pragma once

#include <cstdint>

#include "ordersums/families.h"

namespace dagk {

struct BestDagTimes {
  double transforms = 0;  // best parent set within each candidate set, all nodes
  double sinks = 0;       // best sink of every subset, and the DAG read back
};

// The bytes bestDag allocates for n nodes: n x 2^(n-1) doubles (each node's best score within
// each candidate set) and 2^n doubles (the best score of each subset).
uint64_t bestDagBytes(int32_t nNodes);

// chosen[i]: the index into the list of node i's family in the best DAG. Returns the best DAG's
// total score as the dynamic programme added it; -Inf when no DAG can be built from families of
// finite weight (chosen is then left as it is).
// Ties: within a candidate set U, the family listed first among those of the best score within U;
// among the sinks of a subset, the lowest-numbered node among those of the best total. Each entry
// is computed in a fixed order, so the DAG does not depend on the thread count (threads: 0 for
// the default count).
// Throws std::bad_alloc and dagk::Interrupted.
double bestDag(const FamilyList& f, int32_t* chosen, BestDagTimes* times, const Progress& progress,
               int threads = 0);

}  // namespace dagk
