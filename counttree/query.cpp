// The contingency-table walk: each branching's most common value first, over all of the node's
// records, then every stored value, whose counts are subtracted from the most common value's part.
#include "counttree/query.h"

#include <cstddef>
#include <vector>

namespace dagk {
namespace {

struct Walk {
  const int32_t* query;
  const int32_t* arities;
  int32_t queryLength;
  std::vector<const int32_t*> dimMultiplier;  // dimMultiplier[i][j] = j * stride(i)
  double* result;
};

const VaryNode* findVary(const ADNode* node, int32_t var) {
  for (int32_t i = 0; i < node->nVary; ++i)
    if (node->vary[i]->var == var) return node->vary[i];
  return nullptr;  // unreachable for a checked query
}

// Subtracts the part of the table for positions depth onward that starts at from, from the part
// of the same shape that starts at to. (Not `cleanup`: in this family that name is the pools'.)
void subtractPart(const Walk& w, int32_t depth, int32_t from, int32_t to) {
  if (depth == w.queryLength) {
    w.result[to] -= w.result[from];
    return;
  }
  const int32_t* dm = w.dimMultiplier[depth];
  for (int32_t i = 0; i < w.arities[depth]; ++i)
    subtractPart(w, depth + 1, from + dm[i], to + dm[i]);
}

void queryCountTree(const Walk& w, int32_t depth, const ADNode* node, int32_t index) {
  if (depth == w.queryLength) {
    w.result[index] += node->count;
    return;
  }
  const VaryNode* vn = findVary(node, w.query[depth]);
  const int32_t* dm = w.dimMultiplier[depth];
  const int32_t mcvIndex = index + dm[vn->mcv - 1];
  // Same node: the remaining variables' counts over all of node's records, whatever this one's value.
  queryCountTree(w, depth + 1, node, mcvIndex);
  for (int32_t j = 0; j < w.arities[depth]; ++j) {
    const ADNode* ch = vn->child[j];
    if (j == vn->mcv - 1 || ch == nullptr) continue;
    queryCountTree(w, depth + 1, ch, index + dm[j]);
    subtractPart(w, depth + 1, index + dm[j], mcvIndex);
  }
}

}  // namespace

void queryCounts(const ADNode* root, const int32_t* query, const int32_t* arities,
                 int32_t queryLength, double* result) {
  int32_t total = 0;
  for (int32_t i = 0; i < queryLength; ++i) total += arities[i];
  std::vector<int32_t> offsets(static_cast<size_t>(total));
  Walk w{query, arities, queryLength, {}, result};
  w.dimMultiplier.resize(static_cast<size_t>(queryLength));
  int32_t stride = 1, used = 0;
  for (int32_t i = 0; i < queryLength; ++i) {
    int32_t* dm = offsets.data() + used;
    for (int32_t j = 0; j < arities[i]; ++j) dm[j] = j * stride;
    w.dimMultiplier[i] = dm;
    used += arities[i];
    stride *= arities[i];
  }
  queryCountTree(w, 0, root, 0);
}

}  // namespace dagk
