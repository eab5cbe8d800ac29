// Reading a contingency table from a count tree, the most common values' counts by subtraction.
#pragma once

#include <cstdint>

#include "counttree/tree.h"

namespace dagk {

// The walk, with the subtraction sweep beneath it, recurses once per query position, about 100
// bytes a level in an optimised build (measured: 4096 levels run in a 416 KiB thread stack). The
// length is bounded so that the host's stack of several MiB is never at risk.
constexpr int32_t kMaxQueryLength = 4096;

// Fills result (the product of the arities cells, zeroed by the caller) with the joint counts of
// the query variables: cell sum over i of k_i * stride(i) for 0-based values k_i, the first query
// variable fastest. The caller has checked that the 0-based variables are strictly increasing and
// below root->nVary, that each arity is the tree's, and that queryLength <= kMaxQueryLength.
// An empty query gives the record count in result[0].
void queryCounts(const ADNode* root, const int32_t* query, const int32_t* arities,
                 int32_t queryLength, double* result);

}  // namespace dagk
