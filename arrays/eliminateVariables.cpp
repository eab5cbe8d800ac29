// eliminateVariables: the exact joint posterior of target variables of a discrete Bayesian
// network given evidence, and the log probability of the evidence, by variable elimination.
#include <cmath>
#include <vector>

#include "arrays/elimination.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"

namespace {

enum { IN_TABLES, IN_DAG, IN_EVIDENCE, IN_TARGET };
enum { OUT_JOINT, OUT_LOGP };

constexpr const char* kUsage =
    "Usage: [joint, logp] = eliminateVariables(tables, dag, evidence, target)";
// One table of 2^27 doubles is 1 GB: a larger cluster is refused before anything is made.
constexpr double kMaxEntries = 134217728.0;
// A column of a table may sum to 1 within this, as the package's network check allows.
constexpr double kSumTolerance = 1e-6;

size_t dimAt(const mxArray* a, size_t d) {
  return d < static_cast<size_t>(mxGetNumberOfDimensions(a)) ? static_cast<size_t>(mxGetDimensions(a)[d]) : 1;
}

// Checks one table against its node's states and parents: its shape, then every entry a
// probability and every column summing to 1.
void checkTable(const mxArray* t, int32_t i, const std::vector<int32_t>& arity,
                const int32_t* pa, int32_t np) {
  if (t == nullptr || !mxIsDouble(t) || mxIsComplex(t) || mxIsSparse(t))
    dagk::failf("class", "tables{%d} must be a full real double array", i + 1);
  const size_t nd = std::max<size_t>(mxGetNumberOfDimensions(t), 1 + np);
  for (size_t d = 0; d < nd; ++d) {
    const size_t want = d == 0 ? arity[i] : (d <= static_cast<size_t>(np) ? arity[pa[d - 1]] : 1);
    if (dimAt(t, d) != want)
      dagk::failf("size",
                  "tables{%d} has %zu elements along dimension %zu; its node's states and "
                  "parents make it %zu",
                  i + 1, dimAt(t, d), d + 1, want);
  }
  const double* v = mxGetPr(t);
  const size_t r = arity[i];
  const size_t cols = mxGetNumberOfElements(t) / r;
  for (size_t c = 0; c < cols; ++c) {
    double sum = 0;
    for (size_t k = 0; k < r; ++k) {
      const double p = v[c * r + k];
      if (!(p >= 0 && p <= 1))
        dagk::failf("value", "tables{%d} holds %s, which is not a probability", i + 1,
                    dagk::numberText(p).c_str());
      sum += p;
    }
    if (std::fabs(sum - 1) > kSumTolerance)
      dagk::failf("value", "column %zu of tables{%d} sums to %.9g, not 1", c + 1, i + 1, sum);
  }
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 4, 4, kUsage);
  dagk::checkOutputs(nlhs, 2, kUsage);
  const mxArray* tables = prhs[IN_TABLES];
  if (!mxIsCell(tables) || mxIsEmpty(tables))
    dagk::failf("class", "tables must be a non-empty cell, one table per node");
  const int32_t n = dagk::numel32(tables, "tables");
  const mxArray* dagArg = prhs[IN_DAG];
  dagk::requireDenseNumeric(dagArg, "dag");
  if (mxGetM(dagArg) != static_cast<size_t>(n) || mxGetN(dagArg) != static_cast<size_t>(n))
    dagk::failf("size", "dag must be %d x %d, one row and column per table", n, n);
  const dagk::DoubleValues dag(dagArg);

  // Parents of each node in increasing order, and the states of each from its table's rows.
  std::vector<int32_t> parentStart(n + 1, 0), parentList;
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      const double e = dag[static_cast<size_t>(j) * n + i];
      if (e != 0 && e != 1) dagk::failf("value", "dag(%d, %d) is neither 0 nor 1", i + 1, j + 1);
      if (e == 1) {
        if (i == j) dagk::failf("cycle", "node %d is its own parent", i + 1);
        parentList.push_back(i);
      }
    }
    parentStart[j + 1] = static_cast<int32_t>(parentList.size());
  }
  std::vector<int32_t> arity(n);
  std::vector<const double*> tablePtr(n);
  for (int32_t i = 0; i < n; ++i) {
    const mxArray* t = mxGetCell(tables, i);
    if (t == nullptr || mxIsEmpty(t) || !dagk::fitsInt32(static_cast<uint64_t>(mxGetM(t))))
      dagk::failf("size", "tables{%d} must be a table with one row per state of node %d", i + 1,
                  i + 1);
    arity[i] = static_cast<int32_t>(mxGetM(t));
  }
  for (int32_t i = 0; i < n; ++i) {
    const mxArray* t = mxGetCell(tables, i);
    checkTable(t, i, arity, parentList.data() + parentStart[i], parentStart[i + 1] - parentStart[i]);
    tablePtr[i] = mxGetPr(t);
  }
  // Acyclic: every node leaves once all its parents have.
  {
    std::vector<int32_t> waiting(n), ready;
    std::vector<std::vector<int32_t>> children(n);
    for (int32_t j = 0; j < n; ++j) {
      waiting[j] = parentStart[j + 1] - parentStart[j];
      if (waiting[j] == 0) ready.push_back(j);
      for (int32_t p = parentStart[j]; p < parentStart[j + 1]; ++p)
        children[parentList[p]].push_back(j);
    }
    int32_t done = 0;
    while (!ready.empty()) {
      const int32_t v = ready.back();
      ready.pop_back();
      ++done;
      for (int32_t c : children[v])
        if (--waiting[c] == 0) ready.push_back(c);
    }
    if (done < n) dagk::fail("cycle", "dag has a cycle");
  }

  const mxArray* evArg = prhs[IN_EVIDENCE];
  dagk::requireDenseNumeric(evArg, "evidence");
  if (mxGetNumberOfElements(evArg) != static_cast<size_t>(n))
    dagk::failf("size", "evidence must hold %d values, one per node (NaN where not observed)", n);
  std::vector<int32_t> evidence(n, -1);
  for (int32_t v = 0; v < n; ++v) {
    const double x = dagk::valueAt(evArg, v);
    if (std::isnan(x)) continue;
    if (!(x >= 1 && x <= arity[v] && x == std::floor(x)))
      dagk::failf("value", "evidence(%d) is %s; node %d has states 1 to %d", v + 1,
                  dagk::numberText(x).c_str(), v + 1, arity[v]);
    evidence[v] = static_cast<int32_t>(x) - 1;
  }
  const mxArray* tArg = prhs[IN_TARGET];
  dagk::requireDenseNumeric(tArg, "target");
  const size_t nt = mxGetNumberOfElements(tArg);
  if (nt == 0) dagk::fail("size", "target must name at least one node");
  std::vector<char> isTarget(n, 0);
  double keep = 1;
  for (size_t j = 0; j < nt; ++j) {
    const double x = dagk::valueAt(tArg, j);
    if (!(x >= 1 && x <= n && x == std::floor(x)))
      dagk::failf("value", "target(%zu) is %s; nodes are numbered 1 to %d", j + 1,
                  dagk::numberText(x).c_str(), n);
    const int32_t v = static_cast<int32_t>(x) - 1;
    if (isTarget[v]) dagk::failf("value", "target names node %d twice", v + 1);
    if (evidence[v] >= 0) dagk::failf("value", "node %d is both target and evidence", v + 1);
    isTarget[v] = 1;
    keep *= arity[v];
  }
  std::vector<int32_t> target;
  for (int32_t v = 0; v < n; ++v)
    if (isTarget[v]) target.push_back(v);

  dagk::EliminationInput in;
  in.n = n;
  in.arity = arity.data();
  in.parentStart = parentStart.data();
  in.parentList = parentList.data();
  in.tables = tablePtr.data();
  in.evidence = evidence.data();
  in.target = target.data();
  in.nTarget = static_cast<int32_t>(target.size());
  dagk::EliminationPlan plan;
  dagk::runInterruptible([&] { plan = dagk::planElimination(in); });
  if (plan.largest > kMaxEntries)
    dagk::failf("toolarge",
                "exact inference needs a table of %.4g entries (%.3g GB); at most 2^27 are made",
                plan.largest, plan.largest * 8 / 1073741824.0);

  plhs[OUT_JOINT] = mxCreateDoubleMatrix(static_cast<mwSize>(keep), 1, mxREAL);
  double logp = 0;
  dagk::runInterruptible([&] { logp = dagk::runElimination(in, plan, mxGetPr(plhs[OUT_JOINT])); });
  if (nlhs > OUT_LOGP) plhs[OUT_LOGP] = mxCreateDoubleScalar(logp);
}
