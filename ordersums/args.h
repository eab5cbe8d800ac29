// The argument checks the order-space entry units share (entry units only: includes the MEX
// header): the table of forwardOrderSums and backwardOrderSums, the family lists, memory check
// and progress lines of the exact kernels (orderPosteriors, bestDag), and the problem and
// settings of the order sampler (orderMcmc).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "host/memory.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/families.h"
#include "ordersums/familyposteriors.h"
#include "ordersums/ordersampler.h"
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
  if (!isWholeIn(nValue, 0, kMaxExactNodes))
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
    const int32_t c = nodeNumber(childValue[k], n, false, "child", k + 1, 0);
    const double p = parentValue[k];
    if (!isWholeIn(p, 0, maxMask))
      failf("value", "parents(%zu) is %s; a parent set is a node mask from 0 to 2^%d - 1", k + 1,
            numberText(p).c_str(), n);
    const double w = weightValue[k];
    if (std::isnan(w) || w == HUGE_VAL)
      failf("value", "%s(%zu) is %s; a family's log weight must be finite or -Inf", weights, k + 1,
            numberText(w).c_str());
    out->child[k] = c;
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

// True when the optional argument at `slot` is given and true: one real number, not NaN.
inline bool optionalFlag(int nrhs, const mxArray* prhs[], int slot, const char* what) {
  const mxArray* a = argOrNull(nrhs, prhs, slot);
  if (a == nullptr || mxIsEmpty(a)) return false;
  const double v = scalarValue(a, what);
  if (std::isnan(v)) failf("value", "%s must be true or false, not NaN", what);
  return v != 0;
}

// A whole number in least..most at `slot`, or `fallback` when the slot is absent (or empty, where
// `emptyIsDefault`).
inline int32_t wholeNumberArg(int nrhs, const mxArray* prhs[], int slot, const char* what,
                              double least, double most, int32_t fallback, bool emptyIsDefault) {
  const mxArray* a = argOrNull(nrhs, prhs, slot);
  if (a == nullptr || (emptyIsDefault && mxIsEmpty(a))) return fallback;
  const double v = scalarValue(a, what);
  if (!isWholeIn(v, least, most))
    failf("value", "%s must be a whole number from %s to %s, not %s", what, numberText(least).c_str(),
          numberText(most).c_str(), numberText(v).c_str());
  return static_cast<int32_t>(v);
}

// ---- orderMcmc ---------------------------------------------------------------------------------

// Per family of the sampler: its copies read here, its index by child, its outside parent and its
// place in weight order.
constexpr uint64_t kMcmcBytesPerFamily = 56;

// The sampler's problem as the kernel takes it: per node its candidates, its outside parents and
// its families as masks over the candidates with at most one outside parent each.
struct McmcArgs {
  std::vector<int32_t> candidateCount, candidates, familyCount, extraCount, extras, familyExtra;
  std::vector<uint32_t> familyMask;
  std::vector<double> familyWeight;
  McmcProblem view;
};

// candidates (n x n, candidates(j, i) set when j may be a parent of i), child (node numbers),
// parents (a row of node numbers per family, 0 for none, or a vector of one parent per family;
// at most one of them outside the child's candidates: the plus-one families) and weights (finite
// or -Inf). A node's outside parents are those its families hold, in node order. The list's
// memory is checked before it is read.
inline void readMcmcProblem(const mxArray* candArg, const mxArray* childArg, const mxArray* parentsArg,
                            const mxArray* weightArg, McmcArgs* out) {
  requireRealNumeric(candArg, "candidates");
  if (mxGetNumberOfDimensions(candArg) != 2 || mxGetM(candArg) != mxGetN(candArg) ||
      mxGetM(candArg) == 0)
    fail("size", "candidates must be an n x n matrix, n >= 1: candidates(j, i) true when j may be "
         "a parent of i");
  const int32_t n = rows32(candArg, "candidates");
  const size_t nn = static_cast<size_t>(n);
  out->candidateCount.assign(nn, 0);
  for (size_t i = 0; i < nn; ++i)
    for (size_t j = 0; j < nn; ++j) {
      const double v = valueAt(candArg, j + nn * i);
      if (std::isnan(v)) failf("value", "candidates(%zu,%zu) is NaN", j + 1, i + 1);
      if (v == 0) continue;
      if (i == j) failf("value", "candidates(%zu,%zu) is set: a node cannot be its own parent", j + 1, i + 1);
      if (++out->candidateCount[i] > kMaxCandidateBits)
        failf("toolarge", "node %zu has more than %d candidate parents", i + 1, kMaxCandidateBits);
      out->candidates.push_back(static_cast<int32_t>(j));
    }

  requireRealNumeric(childArg, "child");
  requireRealNumeric(parentsArg, "parents");
  requireRealNumeric(weightArg, "weights");
  const size_t m = static_cast<size_t>(numel32(childArg, "child"));
  requireMemory(bytesOf(m, kMcmcBytesPerFamily), "reading the family list");
  // A vector of m elements is one parent per family, whichever way it lies.
  const bool vector = mxGetNumberOfDimensions(parentsArg) == 2 && mxGetNumberOfElements(parentsArg) == m &&
                      (mxGetM(parentsArg) == 1 || mxGetN(parentsArg) == 1);
  const size_t width = mxIsEmpty(parentsArg) ? 0 : vector ? 1 : mxGetN(parentsArg);
  if ((width > 0 && !vector && mxGetM(parentsArg) != m) || mxGetNumberOfElements(weightArg) != m)
    failf("size", "child, the rows of parents and weights must count the families alike; they "
          "have %zu, %zu and %zu",
          m, width > 0 && !vector ? mxGetM(parentsArg) : m, mxGetNumberOfElements(weightArg));
  std::vector<size_t> byChild(m);
  std::vector<int32_t> childOf(m);
  out->familyCount.assign(nn, 0);
  for (size_t f = 0; f < m; ++f) {
    childOf[f] = nodeNumber(valueAt(childArg, f), n, false, "child", f + 1, 0);
    const double w = valueAt(weightArg, f);
    if (std::isnan(w) || w == HUGE_VAL)
      failf("value", "weights(%zu) is %s; a family's log weight must be finite or -Inf", f + 1,
            numberText(w).c_str());
    ++out->familyCount[childOf[f]];
  }
  // Families grouped by child, each node's in list order.
  std::vector<size_t> start(nn + 1, 0);
  for (size_t i = 0; i < nn; ++i) start[i + 1] = start[i] + out->familyCount[i];
  {
    std::vector<size_t> at(start.begin(), start.end() - 1);
    for (size_t f = 0; f < m; ++f) byChild[at[childOf[f]]++] = f;
  }
  out->familyMask.assign(m, 0);
  out->familyWeight.assign(m, 0);
  out->familyExtra.assign(m, -1);
  out->extraCount.assign(nn, 0);
  // slot[j]: j's place among node i's candidates; kOutside for a node outside them, then, once
  // the node's families are read, kOutside + 1 + its place among i's outside parents.
  constexpr int32_t kOutside = kMaxCandidateBits;
  std::vector<int32_t> slot(nn, kOutside), outside(m, -1);
  size_t candAt = 0;
  for (size_t i = 0; i < nn; ++i) {
    const int32_t K = out->candidateCount[i];
    for (int32_t k = 0; k < K; ++k) slot[out->candidates[candAt + k]] = k;
    for (size_t r = start[i]; r < start[i + 1]; ++r) {
      const size_t f = byChild[r];
      uint32_t mask = 0;
      for (size_t col = 0; col < width; ++col) {
        const int32_t j = nodeNumber(valueAt(parentsArg, f + m * col), n, true, "parents", f + 1, col + 1);
        if (j < 0) continue;
        if (static_cast<size_t>(j) == i)
          failf("candidate", "parents(%zu,%zu) is node %d, which is not a candidate parent of node %zu",
                f + 1, col + 1, j + 1, i + 1);
        if (slot[j] >= kOutside) {
          if (outside[r] == j) failf("value", "parents(%zu,:) lists node %d twice", f + 1, j + 1);
          if (outside[r] >= 0)
            failf("candidate", "parents(%zu,:) holds nodes %d and %d, both outside the candidates of "
                  "node %zu; a family may have at most one parent outside them",
                  f + 1, outside[r] + 1, j + 1, i + 1);
          outside[r] = j;
          continue;
        }
        const uint32_t bit = uint32_t{1} << slot[j];
        if (mask & bit) failf("value", "parents(%zu,:) lists node %d twice", f + 1, j + 1);
        mask |= bit;
      }
      out->familyMask[r] = mask;
      out->familyWeight[r] = valueAt(weightArg, f);
    }
    // The node's outside parents in node order, and each family's place among them.
    std::vector<int32_t> mine;
    for (size_t r = start[i]; r < start[i + 1]; ++r)
      if (outside[r] >= 0 && slot[outside[r]] == kOutside) {
        slot[outside[r]] = kOutside + 1;
        mine.push_back(outside[r]);
      }
    std::sort(mine.begin(), mine.end());
    for (size_t e = 0; e < mine.size(); ++e) slot[mine[e]] = kOutside + 1 + static_cast<int32_t>(e);
    for (size_t r = start[i]; r < start[i + 1]; ++r)
      if (outside[r] >= 0) out->familyExtra[r] = slot[outside[r]] - kOutside - 1;
    out->extraCount[i] = static_cast<int32_t>(mine.size());
    out->extras.insert(out->extras.end(), mine.begin(), mine.end());
    for (int32_t j : mine) slot[j] = kOutside;
    // No (outside parent, mask) twice.
    std::vector<std::pair<uint64_t, size_t>> keys;
    keys.reserve(start[i + 1] - start[i]);
    for (size_t r = start[i]; r < start[i + 1]; ++r)
      keys.emplace_back((static_cast<uint64_t>(out->familyExtra[r] + 1) << 32) | out->familyMask[r],
                        byChild[r]);
    std::sort(keys.begin(), keys.end());
    for (size_t k = 1; k < keys.size(); ++k)
      if (keys[k].first == keys[k - 1].first)
        failf("duplicate", "families %zu and %zu are the same: node %zu with the same parent set",
              std::min(keys[k].second, keys[k - 1].second) + 1,
              std::max(keys[k].second, keys[k - 1].second) + 1, i + 1);
    for (int32_t k = 0; k < K; ++k) slot[out->candidates[candAt + k]] = kOutside;
    candAt += static_cast<size_t>(K);
  }
  out->view.extraCount = out->extraCount.data();
  out->view.extras = out->extras.data();
  out->view.familyExtra = out->familyExtra.data();
  out->view.nNodes = n;
  out->view.candidateCount = out->candidateCount.data();
  out->view.candidates = out->candidates.data();
  out->view.familyCount = out->familyCount.data();
  out->view.familyMask = out->familyMask.data();
  out->view.familyWeight = out->familyWeight.data();
}

// The seed's 64 bits as the random streams take them: one finite number; whole seeds map to
// themselves. `fallback` when the slot is absent or empty.
inline uint64_t readSeed(int nrhs, const mxArray* prhs[], int slot, uint64_t fallback) {
  const mxArray* a = argOrNull(nrhs, prhs, slot);
  if (a == nullptr || mxIsEmpty(a)) return fallback;
  const double seed = scalarValue(a, "seed");
  if (!std::isfinite(seed)) failf("value", "seed must be a finite number, not %s", numberText(seed).c_str());
  if (seed == std::floor(seed) && std::fabs(seed) < 9007199254740992.0)
    return static_cast<uint64_t>(static_cast<int64_t>(seed));
  uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  return bits;
}

}  // namespace dagk
