// The argument checks of the scores family's entry units (familyScores, ciTests; includes the MEX
// header): the data and its arities, the family or test list, the score and its ess, the test's
// statistic, and the data's columns coded for the kernel. Both plug-ins read the data through
// here, so that they code it alike and refuse a bad value with the same message. Each check comes
// before the allocation it guards, and memory is sized before a list is read, so that a list too
// long to hold is refused at once with the figure.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/memory.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "host/threads.h"
#include "scores/citest.h"
#include "scores/localscores.h"

namespace dagk {

// The data matrix (records x variables) and one arity per column, 1 to 2^31 - 1.
struct ScoreData {
  const mxArray* data = nullptr;
  int32_t nRecords = 0;
  int32_t nVars = 0;
  std::vector<int32_t> arities;
};

inline void readData(const mxArray* data, const mxArray* arityArg, ScoreData* out) {
  requireRealNumeric(data, "data");
  if (mxGetNumberOfDimensions(data) != 2) fail("size", "data must be a records x variables matrix");
  out->data = data;
  out->nRecords = rows32(data, "a column of data");
  out->nVars = cols32(data, "a row of data");
  requireRealNumeric(arityArg, "arities");
  if (mxGetNumberOfElements(arityArg) != static_cast<size_t>(out->nVars))
    failf("size", "arities has %zu elements; data has %d columns, one arity each",
          mxGetNumberOfElements(arityArg), out->nVars);
  out->arities.resize(static_cast<size_t>(out->nVars));
  for (int32_t j = 0; j < out->nVars; ++j) {
    const double a = valueAt(arityArg, static_cast<size_t>(j));
    if (!isWholeIn(a, 1.0, kInt32Max))
      failf("value", "arities(%d) is %s; an arity must be a whole number from 1 to 2147483647",
            j + 1, numberText(a).c_str());
    out->arities[static_cast<size_t>(j)] = static_cast<int32_t>(a);
  }
}

// A list of m items (families, tests) each naming up to k nodes besides its own, and which
// columns some item names.
struct NodeList {
  int32_t m = 0;
  int32_t k = 0;
  std::vector<char> used;
};

// Refuses a list too long to hold (`itemBytes` each), before any of it is read; then sizes `out`.
inline void startList(NodeList* out, int32_t m, int32_t k, const ScoreData& d, uint64_t itemBytes,
                      const char* work) {
  requireMemory(bytesOf(static_cast<uint64_t>(m), itemBytes), work);
  out->m = m;
  out->k = k;
  out->used.assign(static_cast<size_t>(d.nVars), 0);
}

// The families: m children (0-based) and an m x k column-major matrix of parents (0-based, -1
// for none).
struct ScoreFamilies : NodeList {
  std::unique_ptr<int32_t[]> child;
  std::unique_ptr<int32_t[]> parents;
};

// What a family costs beyond the data's coded columns: its child and parents read here, and its
// score in the result.
inline uint64_t familyBytes(int32_t k) {
  return sizeof(int32_t) * (1 + static_cast<uint64_t>(k)) + sizeof(double);
}

// The tests: m pairs x, y (0-based) and an m x k column-major matrix of the nodes given (0-based,
// -1 for none).
struct CiTriples : NodeList {
  std::unique_ptr<int32_t[]> x;
  std::unique_ptr<int32_t[]> y;
  std::unique_ptr<int32_t[]> given;
};

// What a test costs beyond the data's coded columns: its pair and set read here, and its p-value,
// statistic and degrees of freedom in the result.
inline uint64_t tripleBytes(int32_t k) {
  return sizeof(int32_t) * (2 + static_cast<uint64_t>(k)) + 3 * sizeof(double);
}

// The width k of `matrix`, the m x k node matrix (0 for none) beside a list `list` of m items:
// an empty matrix means no item has a node there, whatever its shape.
inline int32_t nodeMatrixWidth(const mxArray* matrix, const char* what, int32_t m, const char* list,
                               const char* items) {
  requireRealNumeric(matrix, what);
  if (mxGetNumberOfDimensions(matrix) != 2) failf("size", "%s must be a matrix, one row per %s", what, items);
  const std::string row = std::string("a row of ") + what;
  const int32_t k = mxIsEmpty(matrix) ? 0 : cols32(matrix, row.c_str());
  if (k > 0 && mxGetM(matrix) != static_cast<size_t>(m))
    failf("size", "%s has %zu rows; %s names %d %s, one row each", what, mxGetM(matrix), list, m,
          items);
  return k;
}

// Row `row` of the m x k node matrix `values` (node numbers 1..n or 0 for none) into `out`
// (0-based, -1 for none), each node marked in `used`. `own(v)` ends the call when v is one of the
// row's own nodes (the child, or x and y); a node listed twice is refused.
template <class OwnNode>
void readNodeRow(const ValueReader& values, const char* what, int32_t m, int32_t k, int32_t row,
                 int32_t n, int32_t* out, std::vector<char>& used, OwnNode&& own) {
  const size_t ri = static_cast<size_t>(row);
  for (int32_t c = 0; c < k; ++c) {
    const size_t at = ri + static_cast<size_t>(c) * static_cast<size_t>(m);
    const int32_t v = nodeNumber(values[at], n, true, what, ri + 1, static_cast<size_t>(c) + 1);
    out[at] = v;
    if (v < 0) continue;
    own(v);
    for (int32_t e = 0; e < c; ++e)
      if (out[ri + static_cast<size_t>(e) * static_cast<size_t>(m)] == v)
        failf("value", "%s row %d lists node %d twice", what, row + 1, v + 1);
    used[static_cast<size_t>(v)] = 1;
  }
}

inline void readFamilies(const mxArray* childArg, const mxArray* parentArg, const ScoreData& d,
                         ScoreFamilies* out) {
  requireRealNumeric(childArg, "child");
  const int32_t m = numel32(childArg, "child");
  const int32_t k = nodeMatrixWidth(parentArg, "parents", m, "child", "families");
  char work[96];
  std::snprintf(work, sizeof work, "reading %d families of up to %d parents", m, k);
  startList(out, m, k, d, familyBytes(k), work);
  out->child = uninitialized<int32_t>(static_cast<size_t>(m));
  out->parents = uninitialized<int32_t>(static_cast<size_t>(m) * static_cast<size_t>(k));
  const ValueReader childValue(childArg), parentValue(parentArg);
  for (int32_t f = 0; f < m; ++f) {
    const size_t fi = static_cast<size_t>(f);
    pollInterrupt(fi);
    const int32_t c = nodeNumber(childValue[fi], d.nVars, false, "child", fi + 1, 0);
    out->child[fi] = c;
    out->used[static_cast<size_t>(c)] = 1;
    readNodeRow(parentValue, "parents", m, k, f, d.nVars, out->parents.get(), out->used, [&](int32_t v) {
      if (v == c)
        failf("value", "parents row %d lists node %d, the family's child, as its own parent", f + 1, v + 1);
    });
  }
}

inline void readTriples(const mxArray* xArg, const mxArray* yArg, const mxArray* givenArg,
                        const ScoreData& d, CiTriples* out) {
  requireRealNumeric(xArg, "x");
  requireRealNumeric(yArg, "y");
  const int32_t m = numel32(xArg, "x");
  if (mxGetNumberOfElements(yArg) != static_cast<size_t>(m))
    failf("size", "y has %zu elements; x names %d tests, one y each", mxGetNumberOfElements(yArg), m);
  const int32_t k = nodeMatrixWidth(givenArg, "given", m, "x", "tests");
  char work[96];
  std::snprintf(work, sizeof work, "reading %d tests of up to %d nodes given", m, k);
  startList(out, m, k, d, tripleBytes(k), work);
  out->x = uninitialized<int32_t>(static_cast<size_t>(m));
  out->y = uninitialized<int32_t>(static_cast<size_t>(m));
  out->given = uninitialized<int32_t>(static_cast<size_t>(m) * static_cast<size_t>(k));
  const ValueReader xValue(xArg), yValue(yArg), givenValue(givenArg);
  for (int32_t t = 0; t < m; ++t) {
    const size_t ti = static_cast<size_t>(t);
    pollInterrupt(ti);
    const int32_t x = nodeNumber(xValue[ti], d.nVars, false, "x", ti + 1, 0);
    const int32_t y = nodeNumber(yValue[ti], d.nVars, false, "y", ti + 1, 0);
    if (x == y) failf("value", "test %d asks whether node %d is independent of itself", t + 1, x + 1);
    out->x[ti] = x;
    out->y[ti] = y;
    out->used[static_cast<size_t>(x)] = out->used[static_cast<size_t>(y)] = 1;
    readNodeRow(givenValue, "given", m, k, t, d.nVars, out->given.get(), out->used, [&](int32_t v) {
      if (v == x || v == y)
        failf("value", "given row %d lists node %d, which the test is of, among the nodes given", t + 1, v + 1);
    });
  }
}

inline ScoreKind readScore(const mxArray* a) {
  static const ScoreKind kinds[] = {ScoreKind::BDeu, ScoreKind::K2, ScoreKind::BIC};
  return kinds[textChoice(a, "score", {"bdeu", "k2", "bic"})];
}

// The test's statistic (default G^2).
inline CiStatistic readStatistic(const mxArray* a) {
  if (a == nullptr) return CiStatistic::G2;
  static const CiStatistic kinds[] = {CiStatistic::G2, CiStatistic::X2};
  return kinds[textChoice(a, "test", {"g2", "x2"})];
}

// BDeu's equivalent sample size: any positive finite double (default 1); the other scores
// ignore it.
inline double readEss(const mxArray* a, ScoreKind kind) {
  if (a == nullptr) return 1.0;
  requireRealNumeric(a, "ess");
  const double ess = firstValue(a, "ess");
  if (kind == ScoreKind::BDeu && !(ess > 0.0 && std::isfinite(ess)))
    failf("value", "ess is %s; it must be a positive finite number", numberText(ess).c_str());
  return ess;
}

// The columns some family or test names, coded 0-based for the kernel (and checked: the other
// columns cannot change a result). Coded on the threads, host-free; a bad value is reported
// afterwards, the first in column order, as a serial pass would have found it. The working memory
// of the whole call is sized first: the codes, the list and its results, and each thread's
// scratch (as many threads as parallelFor starts).
class CodedColumns {
 public:
  CodedColumns(const ScoreData& d, const ScoreFamilies& f) {
    const uint64_t scratch =
        bytesOf(static_cast<uint64_t>(threadCount(0)), familyScratchBytes(d.nRecords, f.k));
    char work[96];
    std::snprintf(work, sizeof work, "scoring %d families of %d records", f.m, d.nRecords);
    code(d, f.used, addBytes(bytesOf(static_cast<uint64_t>(f.m), familyBytes(f.k)), scratch), work);
  }
  CodedColumns(const ScoreData& d, const CiTriples& t) {
    const uint64_t scratch = addBytes(
        bytesOf(static_cast<uint64_t>(threadCount(0)), ciScratchBytes(d.nRecords, t.k)), ciBatchBytes(t.m, t.k));
    char work[96];
    std::snprintf(work, sizeof work, "testing %d triples of %d records", t.m, d.nRecords);
    code(d, t.used, addBytes(bytesOf(static_cast<uint64_t>(t.m), tripleBytes(t.k)), scratch), work);
  }
  const int32_t* const* columns() const { return columns_.data(); }

 private:
  // `otherBytes`: the call's memory besides the codes.
  void code(const ScoreData& d, const std::vector<char>& used, uint64_t otherBytes, const char* work) {
    for (int32_t j = 0; j < d.nVars; ++j)
      if (used[static_cast<size_t>(j)]) usedCols_.push_back(static_cast<size_t>(j));
    const size_t nRec = static_cast<size_t>(d.nRecords);
    const size_t nUsed = usedCols_.size();
    requireMemory(addBytes(bytesOf(nRec * nUsed, sizeof(int32_t)), otherBytes), work);

    codes_.reset(new int32_t[std::max<size_t>(1, nRec * nUsed)]);
    std::vector<int64_t> firstBad(nUsed, -1);
    const Encoder encode = encoderFor(d.data);
    const void* base = mxGetData(d.data);
    const size_t grain = static_cast<size_t>(std::max(1.0, std::ceil(kValuesPerChunk / (nRec + 1.0))));
    parallelFor(nUsed, grain, [&](size_t lo, size_t hi) {
      for (size_t s = lo; s < hi; ++s)
        firstBad[s] = encode(base, nRec, usedCols_[s], d.arities[usedCols_[s]], codes_.get() + s * nRec);
    });
    columns_.assign(static_cast<size_t>(d.nVars), nullptr);
    for (size_t s = 0; s < nUsed; ++s) {
      const size_t col = usedCols_[s];
      if (firstBad[s] >= 0) {
        const size_t i = static_cast<size_t>(firstBad[s]);
        failf("value", "data(%zu,%zu) is %s; the values of column %zu must be whole numbers 1..%d (its arity)",
              i + 1, col + 1, numberText(valueAt(d.data, col * nRec + i)).c_str(), col + 1,
              d.arities[col]);
      }
      columns_[col] = codes_.get() + s * nRec;
    }
  }

  using Encoder = int64_t (*)(const void*, size_t, size_t, int32_t, int32_t*);
  // Values coded per thread chunk, so that starting a thread pays for itself.
  static constexpr double kValuesPerChunk = 1.0e6;

  template <class T>
  static int64_t encodeAt(const void* base, size_t nRecords, size_t col, int32_t arity, int32_t* codes) {
    return encodeColumn(static_cast<const T*>(base) + col * nRecords, nRecords, arity, codes);
  }

  static Encoder encoderFor(const mxArray* data) {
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
      default: fail("internal", "internal: data of a class that is not numeric");
    }
  }

  std::vector<size_t> usedCols_;
  std::unique_ptr<int32_t[]> codes_;
  std::vector<const int32_t*> columns_;
};

}  // namespace dagk
