// The argument checks of the array family's heavier entry units (entry units only: includes the
// MEX header): the network, evidence and targets of eliminateVariables, read into the form its
// kernel takes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "arrays/elimination.h"
#include "host/mexhost.h"

namespace dagk {

// A column of a table may sum to 1 within this, as the package's network check allows.
constexpr double kTableSumTolerance = 1e-6;

inline size_t dimensionAt(const mxArray* a, size_t d) {
  return d < static_cast<size_t>(mxGetNumberOfDimensions(a)) ? static_cast<size_t>(mxGetDimensions(a)[d]) : 1;
}

// Checks one table against its node's states and parents: its shape, then every entry a
// probability and every column summing to 1.
inline void checkNodeTable(const mxArray* t, int32_t i, const std::vector<int32_t>& arity,
                           const int32_t* pa, int32_t np) {
  if (t == nullptr || !mxIsDouble(t) || mxIsComplex(t) || mxIsSparse(t))
    failf("class", "tables{%d} must be a full real double array", i + 1);
  const size_t nd = std::max<size_t>(mxGetNumberOfDimensions(t), 1 + np);
  for (size_t d = 0; d < nd; ++d) {
    const size_t want = d == 0 ? arity[i] : (d <= static_cast<size_t>(np) ? arity[pa[d - 1]] : 1);
    if (dimensionAt(t, d) != want)
      failf("size",
            "tables{%d} has %zu elements along dimension %zu; its node's states and parents make it %zu",
            i + 1, dimensionAt(t, d), d + 1, want);
  }
  const double* v = mxGetPr(t);
  const size_t r = arity[i];
  const size_t cols = mxGetNumberOfElements(t) / r;
  for (size_t c = 0; c < cols; ++c) {
    double sum = 0;
    for (size_t k = 0; k < r; ++k) {
      const double p = v[c * r + k];
      if (!(p >= 0 && p <= 1))
        failf("value", "tables{%d} holds %s, which is not a probability", i + 1, numberText(p).c_str());
      sum += p;
    }
    if (std::fabs(sum - 1) > kTableSumTolerance)
      failf("value", "column %zu of tables{%d} sums to %.9g, not 1", c + 1, i + 1, sum);
  }
}

// The network and the question as eliminateVariables' kernel takes them, owned here.
struct EliminationArgs {
  std::vector<int32_t> arity, parentStart, parentList, evidence, target;
  std::vector<const double*> tables;
  double keep = 1;  // entries of the joint of the targets
  EliminationInput in;
};

// tables (a cell of one table per node), dag (n x n of 0 and 1, acyclic, the parents of each node
// matching its table), evidence (n values, NaN where not observed) and target (node numbers, none
// observed), checked in that order.
inline void readElimination(const mxArray* tables, const mxArray* dagArg, const mxArray* evArg,
                            const mxArray* tArg, EliminationArgs* out) {
  if (!mxIsCell(tables) || mxIsEmpty(tables)) fail("class", "tables must be a non-empty cell, one table per node");
  const int32_t n = numel32(tables, "tables");
  requireRealNumeric(dagArg, "dag");
  if (mxGetM(dagArg) != static_cast<size_t>(n) || mxGetN(dagArg) != static_cast<size_t>(n))
    failf("size", "dag must be %d x %d, one row and column per table", n, n);
  const DoubleValues dag(dagArg);

  // Parents of each node in increasing order, and the states of each from its table's rows.
  out->parentStart.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      const double e = dag[static_cast<size_t>(j) * n + i];
      if (e != 0 && e != 1) failf("value", "dag(%d, %d) is neither 0 nor 1", i + 1, j + 1);
      if (e == 1) {
        if (i == j) failf("cycle", "node %d is its own parent", i + 1);
        out->parentList.push_back(i);
      }
    }
    out->parentStart[j + 1] = static_cast<int32_t>(out->parentList.size());
  }
  out->arity.assign(n, 0);
  out->tables.assign(n, nullptr);
  for (int32_t i = 0; i < n; ++i) {
    const mxArray* t = mxGetCell(tables, i);
    if (t == nullptr || mxIsEmpty(t) || !fitsInt32(static_cast<uint64_t>(mxGetM(t))))
      failf("size", "tables{%d} must be a table with one row per state of node %d", i + 1, i + 1);
    out->arity[i] = static_cast<int32_t>(mxGetM(t));
  }
  const int32_t* parents = out->parentList.data();
  for (int32_t i = 0; i < n; ++i) {
    const mxArray* t = mxGetCell(tables, i);
    checkNodeTable(t, i, out->arity, parents + out->parentStart[i], out->parentStart[i + 1] - out->parentStart[i]);
    out->tables[i] = mxGetPr(t);
  }
  // Acyclic: every node leaves once all its parents have.
  {
    std::vector<int32_t> waiting(n), ready;
    std::vector<std::vector<int32_t>> children(n);
    for (int32_t j = 0; j < n; ++j) {
      waiting[j] = out->parentStart[j + 1] - out->parentStart[j];
      if (waiting[j] == 0) ready.push_back(j);
      for (int32_t p = out->parentStart[j]; p < out->parentStart[j + 1]; ++p) children[parents[p]].push_back(j);
    }
    int32_t done = 0;
    while (!ready.empty()) {
      const int32_t v = ready.back();
      ready.pop_back();
      ++done;
      for (int32_t c : children[v])
        if (--waiting[c] == 0) ready.push_back(c);
    }
    if (done < n) fail("cycle", "dag has a cycle");
  }

  requireRealNumeric(evArg, "evidence");
  if (mxGetNumberOfElements(evArg) != static_cast<size_t>(n))
    failf("size", "evidence must hold %d values, one per node (NaN where not observed)", n);
  out->evidence.assign(n, -1);
  for (int32_t v = 0; v < n; ++v) {
    const double x = valueAt(evArg, v);
    if (std::isnan(x)) continue;
    if (!isWholeIn(x, 1, out->arity[v]))
      failf("value", "evidence(%d) is %s; node %d has states 1 to %d", v + 1, numberText(x).c_str(), v + 1,
            out->arity[v]);
    out->evidence[v] = static_cast<int32_t>(x) - 1;
  }
  requireRealNumeric(tArg, "target");
  const size_t nt = mxGetNumberOfElements(tArg);
  if (nt == 0) fail("size", "target must name at least one node");
  std::vector<char> isTarget(n, 0);
  out->keep = 1;
  for (size_t j = 0; j < nt; ++j) {
    const int32_t v = nodeNumber(valueAt(tArg, j), n, false, "target", j + 1, 0);
    if (isTarget[v]) failf("value", "target names node %d twice", v + 1);
    if (out->evidence[v] >= 0) failf("value", "node %d is both target and evidence", v + 1);
    isTarget[v] = 1;
    out->keep *= out->arity[v];
  }
  for (int32_t v = 0; v < n; ++v)
    if (isTarget[v]) out->target.push_back(v);

  out->in.n = n;
  out->in.arity = out->arity.data();
  out->in.parentStart = out->parentStart.data();
  out->in.parentList = out->parentList.data();
  out->in.tables = out->tables.data();
  out->in.evidence = out->evidence.data();
  out->in.target = out->target.data();
  out->in.nTarget = static_cast<int32_t>(out->target.size());
}

}  // namespace dagk
