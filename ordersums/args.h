// The argument checks the order-space entry units share (entry units only: includes the MEX
// header): the table of forwardOrderSums and backwardOrderSums, and the family lists, memory
// check and progress lines of the exact kernels (orderPosteriors, bestDag).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/mexhost.h"
#include "ordersums/families.h"
#include "ordersums/familyposteriors.h"
#include "ordersums/subsetsums.h"

namespace dagk {

// alpha must be a full double 2^n x n matrix, n <= 30; returns n.
inline int32_t orderSumsNodes(const mxArray* alpha) {
  requireFullDouble(alpha, "alpha");
  const size_t rows = mxGetM(alpha);
  const size_t cols = mxGetN(alpha);
  if (cols > static_cast<size_t>(kMaxOrderNodes) || rows != (size_t{1} << cols))
    fail("size", "The size of the input must be: size(alpha) = [2^nNodes nNodes]");
  return static_cast<int32_t>(cols);
}

// The family list read from the host, owned here, and the view the kernels take.
struct FamilyArgs {
  std::vector<int32_t> child;
  std::vector<uint32_t> parents;
  std::vector<double> weight;
  FamilyList list;
};

// nNodes, child (node numbers 1..n), parents (node masks, bit j-1 for node j) and weights
// (finite or -Inf) as the kernels take them; `weights` names the weight argument in messages.
inline void readFamilies(const mxArray* nodesArg, const mxArray* childArg,
                         const mxArray* parentsArg, const mxArray* weightArg, const char* weights,
                         FamilyArgs* out) {
  const double nValue = firstValue(nodesArg, "nNodes");
  if (!(nValue >= 0 && nValue <= kMaxExactNodes) || nValue != std::floor(nValue))
    failf("value", "nNodes must be a whole number from 0 to %d, not %s", kMaxExactNodes,
          numberText(nValue).c_str());
  const int32_t n = static_cast<int32_t>(nValue);
  requireDenseNumeric(childArg, "child");
  requireDenseNumeric(parentsArg, "parents");
  requireDenseNumeric(weightArg, weights);
  const size_t m = mxGetNumberOfElements(childArg);
  if (mxGetNumberOfElements(parentsArg) != m || mxGetNumberOfElements(weightArg) != m)
    failf("size", "child, parents and %s must have as many elements as there are families; they have "
          "%zu, %zu and %zu",
          weights, m, mxGetNumberOfElements(parentsArg), mxGetNumberOfElements(weightArg));
  out->child.resize(m);
  out->parents.resize(m);
  out->weight.resize(m);
  const double maxMask = std::ldexp(1.0, n) - 1;
  for (size_t k = 0; k < m; ++k) {
    const double c = valueAt(childArg, k);
    if (!(c >= 1 && c <= n) || c != std::floor(c))
      failf("value", "child(%zu) is %s; node numbers run from 1 to %d", k + 1, numberText(c).c_str(), n);
    const double p = valueAt(parentsArg, k);
    if (!(p >= 0 && p <= maxMask) || p != std::floor(p))
      failf("value", "parents(%zu) is %s; a parent set is a node mask from 0 to 2^%d - 1", k + 1,
            numberText(p).c_str(), n);
    const double w = valueAt(weightArg, k);
    if (std::isnan(w) || w == HUGE_VAL)
      failf("value", "%s(%zu) is %s; a family's log weight must be finite or -Inf", weights, k + 1,
            numberText(w).c_str());
    out->child[k] = static_cast<int32_t>(c) - 1;
    out->parents[k] = static_cast<uint32_t>(p);
    out->weight[k] = w;
    if (out->parents[k] & (1u << out->child[k]))
      failf("value", "parents(%zu) holds node %d, its own child", k + 1, out->child[k] + 1);
  }
  std::vector<std::pair<uint64_t, size_t>> keys(m);
  for (size_t k = 0; k < m; ++k)
    keys[k] = {(static_cast<uint64_t>(out->child[k]) << 32) | out->parents[k], k};
  std::sort(keys.begin(), keys.end());
  for (size_t k = 1; k < m; ++k)
    if (keys[k].first == keys[k - 1].first)
      failf("duplicate", "families %zu and %zu are the same: node %d with the same parent set",
            keys[k - 1].second + 1, keys[k].second + 1, out->child[keys[k].second] + 1);
  out->list.nNodes = n;
  out->list.count = m;
  out->list.child = out->child.data();
  out->list.parents = out->parents.data();
  out->list.weight = out->weight.data();
}

// Memory per family beyond the kernel's tables: the copies read here (16 bytes) and the kernel's
// index of the families by node (8), rounded up.
constexpr uint64_t kBytesPerFamily = 32;

// Left over for the host itself, its result arrays and the rest of the system: the kernels run
// for seconds to minutes, and a machine whose last gigabyte they took would start killing
// processes, this one first.
constexpr uint64_t kMemoryHeadroom = 1000000000;  // 1 GB

// Refuses a problem whose tables would not fit in the memory the system can give now.
inline void requireMemory(uint64_t bytes, int32_t n, const char* tables) {
  const uint64_t available = availableMemory();
  const double gb = 1e9;
  if (available != 0 && bytes + kMemoryHeadroom > available)
    failf("memory", "%d nodes need %.2f GB of memory for %s; only %.2f GB are available, less 1 GB kept "
          "for the rest of the system", n, bytes / gb, tables, available / gb);
}

// Prints a kernel's progress line at once, so that a long run shows where it is.
inline void printProgress(const char* line) {
  mexPrintf("  %s\n", line);
  mexEvalString("fflush (stdout);");
}

// True when the optional argument at `slot` is given and true.
inline bool optionalFlag(int nrhs, const mxArray* prhs[], int slot, const char* what) {
  const mxArray* a = argOrNull(nrhs, prhs, slot);
  if (a == nullptr || mxIsEmpty(a)) return false;
  return firstValue(a, what) != 0;
}

}  // namespace dagk
