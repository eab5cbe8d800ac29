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

namespace {

enum { IN_DATA, IN_ARITIES, IN_CHILD, IN_PARENTS, IN_SCORE, IN_ESS };
enum { OUT_SCORES };

constexpr const char* kUsage = "Usage: scores = familyScores(data, arities, child, parents, score, ess)";

// Working memory beyond this is refused rather than risked: the host would die, not fail.
constexpr double kMaxWorkBytes = 8.0 * 1024 * 1024 * 1024;

// Numbers read by value: a complex array's imaginary part would be dropped without a word.
void requireRealNumeric(const mxArray* a, const char* what) {
  dagk::requireDenseNumeric(a, what);
  if (mxIsComplex(a)) dagk::failf("complex", "%s must be real, not complex", what);
}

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

// A 1-based node number in 1..n (or 0 when zeroAllowed), returned 0-based (-1 for 0).
int32_t nodeNumber(double v, int32_t n, bool zeroAllowed, const char* what, size_t row, size_t col) {
  if (!dagk::isWholeIn(v, zeroAllowed ? 0.0 : 1.0, n)) {
    if (col > 0)
      dagk::failf("value", "%s(%zu,%zu) is %s; it must be a node number 1..%d%s", what, row, col, dagk::numberText(v).c_str(), n,
                  zeroAllowed ? " or 0 for none" : "");
    dagk::failf("value", "%s(%zu) is %s; it must be a node number 1..%d", what, row, dagk::numberText(v).c_str(), n);
  }
  return static_cast<int32_t>(v) - 1;
}

template <class T>
int64_t encodeAt(const void* base, size_t nRecords, size_t col, int32_t arity, int32_t* codes) {
  return dagk::encodeColumn(static_cast<const T*>(base) + col * nRecords, nRecords, arity, codes);
}

using Encoder = int64_t (*)(const void*, size_t, size_t, int32_t, int32_t*);

Encoder encoderFor(const mxArray* data) {
  switch (mxGetClassID(data)) {
    case mxDOUBLE_CLASS: return &encodeAt<double>;
    case mxSINGLE_CLASS: return &encodeAt<float>;
    case mxINT8_CLASS: return &encodeAt<int8_t>;
    case mxUINT8_CLASS: return &encodeAt<uint8_t>;
    case mxINT16_CLASS: return &encodeAt<int16_t>;
    case mxUINT16_CLASS: return &encodeAt<uint16_t>;
    case mxINT32_CLASS: return &encodeAt<int32_t>;
    case mxUINT32_CLASS: return &encodeAt<uint32_t>;
    case mxINT64_CLASS: return &encodeAt<int64_t>;
    case mxUINT64_CLASS: return &encodeAt<uint64_t>;
    case mxLOGICAL_CLASS: return &encodeAt<mxLogical>;
    default: dagk::fail("internal", "internal: data of a class that is not numeric");
  }
}

// Values coded per thread chunk, so that starting a thread pays for itself.
constexpr double kValuesPerChunk = 1.0e6;

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 5, 6, kUsage);
  dagk::checkOutputs(nlhs, 1, kUsage);
  const mxArray* data = prhs[IN_DATA];
  requireRealNumeric(data, "data");
  if (mxGetNumberOfDimensions(data) != 2) dagk::fail("size", "data must be a records x variables matrix");
  const int32_t nRecords = dagk::rows32(data, "a column of data");
  const int32_t nVars = dagk::cols32(data, "a row of data");

  const mxArray* arityArg = prhs[IN_ARITIES];
  requireRealNumeric(arityArg, "arities");
  if (mxGetNumberOfElements(arityArg) != static_cast<size_t>(nVars))
    dagk::failf("size", "arities has %zu elements; data has %d columns, one arity each",
                mxGetNumberOfElements(arityArg), nVars);
  std::vector<int32_t> arities(static_cast<size_t>(nVars));
  for (int32_t j = 0; j < nVars; ++j) {
    const double a = dagk::valueAt(arityArg, static_cast<size_t>(j));
    if (!dagk::isWholeIn(a, 1.0, dagk::kInt32Max))
      dagk::failf("value", "arities(%d) is %s; an arity must be a whole number of at least 1", j + 1, dagk::numberText(a).c_str());
    arities[static_cast<size_t>(j)] = static_cast<int32_t>(a);
  }

  const mxArray* childArg = prhs[IN_CHILD];
  requireRealNumeric(childArg, "child");
  const int32_t m = dagk::numel32(childArg, "child");
  const mxArray* parentArg = prhs[IN_PARENTS];
  requireRealNumeric(parentArg, "parents");
  if (mxGetNumberOfDimensions(parentArg) != 2) dagk::fail("size", "parents must be a matrix, one row per family");
  // An empty parents matrix means no family has a parent, whatever its shape.
  const int32_t k = mxIsEmpty(parentArg) ? 0 : dagk::cols32(parentArg, "a row of parents");
  if (k > 0 && mxGetM(parentArg) != static_cast<size_t>(m))
    dagk::failf("size", "parents has %zu rows; child names %d families, one row each", mxGetM(parentArg), m);

  const dagk::ScoreKind kind = scoreKind(prhs[IN_SCORE]);
  double ess = 1.0;
  if (nrhs > IN_ESS) {
    requireRealNumeric(prhs[IN_ESS], "ess");
    ess = dagk::firstValue(prhs[IN_ESS], "ess");
    if (kind == dagk::ScoreKind::BDeu && !(ess > 0.0 && std::isfinite(ess)))
      dagk::failf("value", "ess is %s; it must be a positive finite number", dagk::numberText(ess).c_str());
  }

  std::vector<int32_t> child(static_cast<size_t>(m));
  std::vector<int32_t> parents(static_cast<size_t>(m) * static_cast<size_t>(k));
  std::vector<char> used(static_cast<size_t>(nVars), 0);
  for (int32_t f = 0; f < m; ++f) {
    const size_t fi = static_cast<size_t>(f);
    child[fi] = nodeNumber(dagk::valueAt(childArg, fi), nVars, false, "child", fi + 1, 0);
    used[static_cast<size_t>(child[fi])] = 1;
    for (int32_t p = 0; p < k; ++p) {
      const size_t at = fi + static_cast<size_t>(p) * static_cast<size_t>(m);
      const int32_t v = nodeNumber(dagk::valueAt(parentArg, at), nVars, true, "parents", fi + 1,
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
  // The columns are coded on the threads, host-free; a bad value is reported afterwards, the
  // first in column order, as a serial pass would have found it.
  std::vector<size_t> usedCols;
  for (int32_t j = 0; j < nVars; ++j)
    if (used[static_cast<size_t>(j)]) usedCols.push_back(static_cast<size_t>(j));
  const size_t nRec = static_cast<size_t>(nRecords);
  std::unique_ptr<int32_t[]> codes(new int32_t[std::max<size_t>(1, nRec * nUsed)]);
  std::vector<int64_t> firstBad(nUsed, -1);
  const Encoder encode = encoderFor(data);
  const void* base = mxGetData(data);
  const size_t grain = static_cast<size_t>(std::max(1.0, std::ceil(kValuesPerChunk / (nRec + 1.0))));
  dagk::parallelFor(nUsed, grain, [&](size_t lo, size_t hi) {
    for (size_t s = lo; s < hi; ++s)
      firstBad[s] = encode(base, nRec, usedCols[s], arities[usedCols[s]], codes.get() + s * nRec);
  });
  std::vector<const int32_t*> columns(static_cast<size_t>(nVars), nullptr);
  for (size_t s = 0; s < nUsed; ++s) {
    const size_t col = usedCols[s];
    if (firstBad[s] >= 0) {
      const size_t i = static_cast<size_t>(firstBad[s]);
      dagk::failf("value", "data(%zu,%zu) is %s; the values of column %zu must be whole numbers 1..%d (its arity)",
                  i + 1, col + 1, dagk::numberText(dagk::valueAt(data, col * nRec + i)).c_str(), col + 1, arities[col]);
    }
    columns[col] = codes.get() + s * nRec;
  }

  plhs[OUT_SCORES] = mxCreateDoubleMatrix(static_cast<mwSize>(m), 1, mxREAL);
  const dagk::CodedData coded{columns.data(), nRecords, nVars, arities.data()};
  // Every score is written on each run, so a run repeated after another signal leaves none stale.
  dagk::runInterruptible(
      [&] { dagk::familyScores(coded, child.data(), parents.data(), m, k, kind, ess, mxGetPr(plhs[OUT_SCORES])); });
}
