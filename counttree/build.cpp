// The count-tree builder: a stable partition of each record list by value, depth first, values
// increasing, the most common value's subtree left out.
#include "counttree/build.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/interrupt.h"

namespace dagk {
namespace {

// A vary node costs at least a few hundred nanoseconds, so each asks whether the call was
// interrupted; one over many records asks again every this many (well under a millisecond).
constexpr int32_t kRecordsPerPoll = 1 << 16;

struct Builder {
  NodePools& pools;
  int poolNo;
  const CountData& data;
  // Per-value scratch lists, value k at (k - 1) * nRecords, shared by every level: each level
  // copies out what it keeps before building deeper.
  std::vector<int32_t> tempRecordList;
};

template <typename T>
T* carve(Builder& b, int32_t bytes) {
  return static_cast<T*>(MallocPool(b.pools, bytes, b.poolNo));
}

VaryNode* mkADVaryNode(Builder& b, int32_t v, int32_t count, const int32_t* records);

ADNode* growCountTree(Builder& b, int32_t level, int32_t count, const int32_t* records) {
  ADNode* node = carve<ADNode>(b, sizeof(ADNode));
  if (node == nullptr) return nullptr;
  node->count = count;
  node->nVary = b.data.nNodes - level;
  node->vary = carve<VaryNode*>(b, node->nVary * static_cast<int32_t>(sizeof(VaryNode*)));
  if (node->vary == nullptr) return nullptr;
  for (int32_t v = level; v < b.data.nNodes; ++v) {
    node->vary[v - level] = mkADVaryNode(b, v, count, records);
    if (node->vary[v - level] == nullptr) return nullptr;
  }
  return node;
}

VaryNode* mkADVaryNode(Builder& b, int32_t v, int32_t count, const int32_t* records) {
  VaryNode* node = carve<VaryNode>(b, sizeof(VaryNode));
  if (node == nullptr) return nullptr;
  const int32_t arity = b.data.arity[v];
  const int32_t nRecords = b.data.nRecords;
  const double* column = b.data.values + static_cast<int64_t>(v) * nRecords;

  std::vector<int32_t> tally(static_cast<size_t>(arity) + 1, 0);
  int32_t* lists = b.tempRecordList.data();
  for (int32_t from = 0; from < count; from += kRecordsPerPoll) {
    interruptPoint();
    const int32_t to = from + std::min(count - from, kRecordsPerPoll);
    for (int32_t i = from; i < to; ++i) {
      const int32_t r = records[i];
      const int32_t k = static_cast<int32_t>(column[r]);
      lists[static_cast<int64_t>(k - 1) * nRecords + tally[k]++] = r;
    }
  }

  int32_t best = 0, mcv = 1;  // the lowest value wins a tie; 1 when no record is here
  for (int32_t k = 1; k <= arity; ++k) {
    if (tally[k] > best) {
      best = tally[k];
      mcv = k;
    }
  }
  node->mcv = mcv;
  node->var = v;

  // Copy out every list a child will be built from before building any: deeper levels overwrite
  // the shared scratch lists.
  std::vector<int32_t> start(static_cast<size_t>(arity) + 2, 0);
  for (int32_t k = 1; k <= arity; ++k)
    start[k + 1] = start[k] + (k != mcv ? tally[k] : 0);
  std::vector<int32_t> kept(static_cast<size_t>(start[arity + 1]));
  for (int32_t k = 1; k <= arity; ++k) {
    if (k != mcv && tally[k] > 0)
      std::memcpy(kept.data() + start[k], lists + static_cast<int64_t>(k - 1) * nRecords,
                  sizeof(int32_t) * tally[k]);
  }

  node->nValues = arity;
  node->child = carve<ADNode*>(b, arity * static_cast<int32_t>(sizeof(ADNode*)));
  if (node->child == nullptr) return nullptr;
  for (int32_t k = 1; k <= arity; ++k) node->child[k - 1] = nullptr;
  for (int32_t k = 1; k <= arity; ++k) {
    if (tally[k] > 0 && k != mcv) {
      node->child[k - 1] = growCountTree(b, v + 1, tally[k], kept.data() + start[k]);
      if (node->child[k - 1] == nullptr) return nullptr;
    }
  }
  return node;
}

}  // namespace

ADNode* buildCountTree(NodePools& pools, int poolNo, const CountData& data) {
  int32_t maxArity = 0;
  for (int32_t v = 0; v < data.nNodes; ++v)
    if (data.arity[v] > maxArity) maxArity = data.arity[v];
  Builder b{pools, poolNo, data, {}};
  b.tempRecordList.resize(static_cast<size_t>(maxArity) * static_cast<size_t>(data.nRecords));
  std::vector<int32_t> rootList(static_cast<size_t>(data.nRecords));
  for (int32_t r = 0; r < data.nRecords; ++r) rootList[r] = r;
  return growCountTree(b, 0, data.nRecords, rootList.data());
}

}  // namespace dagk
