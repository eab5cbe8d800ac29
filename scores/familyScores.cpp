// familyScores: the log scores of many families (a child and its parents) of one data set.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "host/threads.h"
#include "scores/localscores.h"
#include "scores/mexcolumns.h"

namespace {

enum { IN_DATA, IN_ARITIES, IN_CHILD, IN_PARENTS, IN_SCORE, IN_ESS };
enum { OUT_SCORES };

constexpr const char* kUsage = "Usage: scores = familyScores(data, arities, child, parents, score, ess)";

// Working memory beyond this is refused rather than risked: the host would die, not fail.
constexpr double kMaxWorkBytes = 8.0 * 1024 * 1024 * 1024;

dagk::ScoreKind scoreKind(const mxArray* a) {
  if (!mxIsChar(a)) dagk::fail("option", "score must be \"bdeu\", \"k2\" or \"bic\"");
  char buf[8] = {0};
  if (mxGetNumberOfElements(a) >= sizeof buf || mxGetString(a, buf, sizeof buf) != 0)
    dagk::fail("option", "score must be \"bdeu\", \"k2\" or \"bic\"");
  for (char& c : buf) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (std::strcmp(buf, "bdeu") == 0) return dagk::ScoreKind::BDeu;
  if (std::strcmp(buf, "k2") == 0) return dagk::ScoreKind::K2;
  if (std::strcmp(buf, "bic") == 0) return dagk::ScoreKind::BIC;
  dagk::failf("option", "score \"%s\" is not known; it must be \"bdeu\", \"k2\" or \"bic\"", buf);
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 5, 6, kUsage);
  dagk::checkOutputs(nlhs, 1, kUsage);
  const mxArray* data = prhs[IN_DATA];
  int32_t nRecords = 0, nVars = 0;
  const std::vector<int32_t> arities = dagk::dataArities(data, prhs[IN_ARITIES], &nRecords, &nVars);

  const mxArray* childArg = prhs[IN_CHILD];
  dagk::requireRealNumeric(childArg, "child");
  const int32_t m = dagk::numel32(childArg, "child");
  const mxArray* parentArg = prhs[IN_PARENTS];
  dagk::requireRealNumeric(parentArg, "parents");
  if (mxGetNumberOfDimensions(parentArg) != 2) dagk::fail("size", "parents must be a matrix, one row per family");
  // An empty parents matrix means no family has a parent, whatever its shape.
  const int32_t k = mxIsEmpty(parentArg) ? 0 : dagk::cols32(parentArg, "a row of parents");
  if (k > 0 && mxGetM(parentArg) != static_cast<size_t>(m))
    dagk::failf("size", "parents has %zu rows; child names %d families, one row each", mxGetM(parentArg), m);

  const dagk::ScoreKind kind = scoreKind(prhs[IN_SCORE]);
  double ess = 1.0;
  if (nrhs > IN_ESS) {
    dagk::requireRealNumeric(prhs[IN_ESS], "ess");
    ess = dagk::firstValue(prhs[IN_ESS], "ess");
    if (kind == dagk::ScoreKind::BDeu && !(ess > 0.0 && std::isfinite(ess)))
      dagk::failf("value", "ess is %s; it must be a positive finite number", dagk::numberText(ess).c_str());
  }

  std::vector<int32_t> child(static_cast<size_t>(m));
  std::vector<int32_t> parents(static_cast<size_t>(m) * static_cast<size_t>(k));
  std::vector<char> used(static_cast<size_t>(nVars), 0);
  for (int32_t f = 0; f < m; ++f) {
    const size_t fi = static_cast<size_t>(f);
    child[fi] = dagk::nodeNumber(dagk::valueAt(childArg, fi), nVars, false, "child", fi + 1, 0);
    used[static_cast<size_t>(child[fi])] = 1;
    for (int32_t p = 0; p < k; ++p) {
      const size_t at = fi + static_cast<size_t>(p) * static_cast<size_t>(m);
      const int32_t v = dagk::nodeNumber(dagk::valueAt(parentArg, at), nVars, true, "parents", fi + 1,
                                   static_cast<size_t>(p) + 1);
      parents[at] = v;
      if (v < 0) continue;
      if (v == child[fi])
        dagk::failf("value", "parents row %d lists node %d, the family's child, as its own parent", f + 1, v + 1);
      for (int32_t e = 0; e < p; ++e)
        if (parents[fi + static_cast<size_t>(e) * static_cast<size_t>(m)] == v)
          dagk::failf("value", "parents row %d lists node %d twice", f + 1, v + 1);
      used[static_cast<size_t>(v)] = 1;
    }
  }

  // As many threads as parallelFor starts, each with its own scratch.
  size_t nUsed = 0;
  for (char u : used) nUsed += u ? 1 : 0;
  const double workBytes =
      static_cast<double>(nRecords) * static_cast<double>(nUsed) * sizeof(int32_t) +
      static_cast<double>(dagk::threadCount(0)) * static_cast<double>(dagk::familyScratchBytes(nRecords, k));
  if (workBytes > kMaxWorkBytes)
    dagk::failf("memory", "scoring these families of %d records needs %.1f GiB of working memory; at most %.0f GiB is allowed",
                nRecords, workBytes / (1024.0 * 1024 * 1024), kMaxWorkBytes / (1024.0 * 1024 * 1024));

  // Only the columns some family names are coded (and checked): the others cannot change a score.
  std::unique_ptr<int32_t[]> codes;
  const std::vector<const int32_t*> columns = dagk::codeColumns(data, arities, used, codes);

  plhs[OUT_SCORES] = mxCreateDoubleMatrix(static_cast<mwSize>(m), 1, mxREAL);
  const dagk::CodedData coded{columns.data(), nRecords, nVars, arities.data()};
  // Every score is written on each run, so a run repeated after another signal leaves none stale.
  dagk::runInterruptible(
      [&] { dagk::familyScores(coded, child.data(), parents.data(), m, k, kind, ess, mxGetPr(plhs[OUT_SCORES])); });
}
