// Building the count tree (an all-dimensions tree) over discrete data into one node pool.
#pragma once

#include <cstdint>

#include "counttree/pools.h"
#include "counttree/tree.h"

namespace dagk {

// The data the builder reads: nRecords x nNodes values in column-major order, each a whole number
// from 1 to its column's arity (the caller checks this; the tally is indexed by the value).
struct CountData {
  const double* values;
  int32_t nRecords;
  int32_t nNodes;
  const int32_t* arity;  // nNodes arities, each at least 1
};

// The largest arity whose child array a pool request can hold.
constexpr int32_t kMaxArity = kPoolMaxRequest / static_cast<int32_t>(sizeof(ADNode*));

// The most variables whose vary array a pool request can hold.
constexpr int32_t kMaxVariables = kPoolMaxRequest / static_cast<int32_t>(sizeof(VaryNode*));

// Builds the tree in pool poolNo (already emptied by the caller) and returns its root; null when
// the pool could not get a block, in which case the pool holds a partial tree to be emptied.
// Throws Interrupted (host/interrupt.h) when the call is interrupted, the partial tree left in
// the pool for the caller to empty likewise.
// Recursion stays shallow whatever the width: a child is built only for a value that is not the
// most common one, so it holds at most half of its parent's records, and no path from the root
// passes more than 32 ADNodes.
ADNode* buildCountTree(NodePools& pools, int poolNo, const CountData& data);

}  // namespace dagk
