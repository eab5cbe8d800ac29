// The argument checks the order-space entry units share (entry units only: includes the MEX
// header): the table of forwardOrderSums and backwardOrderSums, and the family lists, memory
// check and progress lines of the exact kernels (orderPosteriors, bestDag).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "host/memory.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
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
  std::unique_ptr<int32_t[]> child;
  std::unique_ptr<uint32_t[]> parents;
  std::unique_ptr<double[]> weight;
  FamilyList list;
};

// Memory per family beyond the kernel's tables: the copies read here (16 bytes) and the kernel's
// index of the families by node (8), rounded up.
constexpr uint64_t kBytesPerFamily = 32;

// What a kernel's call takes for n nodes and m families: `tableBytes` (its tables over the
// subsets), kBytesPerFamily a family, and the duplicate check's bitmap of n x 2^n bits.
inline uint64_t familyWorkBytes(uint64_t tableBytes, int32_t n, size_t m) {
  const uint64_t bitmap = (static_cast<uint64_t>(n) << n) / 8 + 1;
  return addBytes(addBytes(tableBytes, bytesOf(m, kBytesPerFamily)), bitmap);
}

// nNodes, child (node numbers 1..n), parents (node masks, bit j-1 for node j) and weights
// (finite or -Inf) as the kernels take them; `weights` names the weight argument in messages.
// The call's memory (familyWorkBytes with tableBytes(n)) is checked before anything is read,
// so that a list too long to hold is refused at once; `work` names the work in that refusal
// ("summing over the orders"). The list is read in one pass that answers Ctrl-C.
inline void readFamilies(const mxArray* nodesArg, const mxArray* childArg,
                         const mxArray* parentsArg, const mxArray* weightArg, const char* weights,
                         uint64_t (*tableBytes)(int32_t), const char* work, FamilyArgs* out) {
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
  char what[160];
  std::snprintf(what, sizeof what, "%s of %d nodes with %zu families", work, n, m);
  requireMemory(familyWorkBytes(tableBytes(n), n, m), what);

  out->child = uninitialized<int32_t>(m);
  out->parents = uninitialized<uint32_t>(m);
  out->weight = uninitialized<double>(m);
  // Bit child * 2^n + mask: set once the family has been read, so that the second of two equal
  // families is found in the same pass, in list order.
  std::vector<uint64_t> seen((m == 0 ? 0 : (static_cast<size_t>(n) << n) / 64) + 1, 0);
  const double maxMask = std::ldexp(1.0, n) - 1;
  const ValueReader childValue(childArg), parentValue(parentsArg), weightValue(weightArg);
  for (size_t k = 0; k < m; ++k) {
    pollInterrupt(k);
    const double c = childValue[k];
    if (!(c >= 1 && c <= n) || c != std::floor(c))
      failf("value", "child(%zu) is %s; node numbers run from 1 to %d", k + 1, numberText(c).c_str(), n);
    const double p = parentValue[k];
    if (!(p >= 0 && p <= maxMask) || p != std::floor(p))
      failf("value", "parents(%zu) is %s; a parent set is a node mask from 0 to 2^%d - 1", k + 1,
            numberText(p).c_str(), n);
    const double w = weightValue[k];
    if (std::isnan(w) || w == HUGE_VAL)
      failf("value", "%s(%zu) is %s; a family's log weight must be finite or -Inf", weights, k + 1,
            numberText(w).c_str());
    out->child[k] = static_cast<int32_t>(c) - 1;
    out->parents[k] = static_cast<uint32_t>(p);
    out->weight[k] = w;
    if (out->parents[k] & (1u << out->child[k]))
      failf("value", "parents(%zu) holds node %d, its own child", k + 1, out->child[k] + 1);
    const uint64_t bit = (static_cast<uint64_t>(out->child[k]) << n) | out->parents[k];
    if (seen[bit / 64] >> (bit % 64) & 1) {
      size_t first = 0;
      while (out->child[first] != out->child[k] || out->parents[first] != out->parents[k]) ++first;
      failf("duplicate", "families %zu and %zu are the same: node %d with the same parent set",
            first + 1, k + 1, out->child[k] + 1);
    }
    seen[bit / 64] |= uint64_t{1} << (bit % 64);
  }
  out->list.nNodes = n;
  out->list.count = m;
  out->list.child = out->child.get();
  out->list.parents = out->parents.get();
  out->list.weight = out->weight.get();
}

// Runs an exact kernel, turning a failed allocation (the memory went elsewhere after the check)
// into the one out-of-memory refusal.
template <class Kernel>
void runExactKernel(Kernel&& kernel, uint64_t bytes, const char* work, int32_t n, size_t m) {
  bool noMemory = false;
  try {
    runInterruptible(kernel);
  } catch (const std::bad_alloc&) {
    noMemory = true;
  }
  if (noMemory) {
    char what[160];
    std::snprintf(what, sizeof what, "%s of %d nodes with %zu families", work, n, m);
    failMemory(bytes, what);
  }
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
