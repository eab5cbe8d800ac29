// The argument checks of familyScores (entry units only: includes the MEX header): the data and
// its arities, the family list, the score and its ess, and the data's columns coded for the
// kernel. Each check comes before the allocation it guards, and memory is sized before the
// family list is read, so that a list too long to hold is refused at once with the figure.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "host/memory.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "host/threads.h"
#include "scores/localscores.h"

namespace dagk {

// Numbers read by value: a complex array's imaginary part would be dropped without a word.
inline void requireRealNumeric(const mxArray* a, const char* what) {
  requireDenseNumeric(a, what);
  if (mxIsComplex(a)) failf("complex", "%s must be real, not complex", what);
}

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

// The families: m children (0-based) and an m x k column-major matrix of parents (0-based, -1
// for none), and which columns some family names.
struct ScoreFamilies {
  int32_t m = 0;
  int32_t k = 0;
  std::unique_ptr<int32_t[]> child;
  std::unique_ptr<int32_t[]> parents;
  std::vector<char> used;
};

// What a family costs beyond the data's coded columns: its child and parents read here, and its
// score in the result.
inline uint64_t familyBytes(int32_t k) {
  return sizeof(int32_t) * (1 + static_cast<uint64_t>(k)) + sizeof(double);
}

// A 1-based node number in 1..n (or 0 when zeroAllowed), returned 0-based (-1 for 0).
inline int32_t nodeNumber(double v, int32_t n, bool zeroAllowed, const char* what, size_t row,
                          size_t col) {
  if (!isWholeIn(v, zeroAllowed ? 0.0 : 1.0, n)) {
    if (col > 0)
      failf("value", "%s(%zu,%zu) is %s; it must be a node number 1..%d%s", what, row, col,
            numberText(v).c_str(), n, zeroAllowed ? " or 0 for none" : "");
    failf("value", "%s(%zu) is %s; it must be a node number 1..%d", what, row,
          numberText(v).c_str(), n);
  }
  return static_cast<int32_t>(v) - 1;
}

inline void readFamilies(const mxArray* childArg, const mxArray* parentArg, const ScoreData& d,
                         ScoreFamilies* out) {
  requireRealNumeric(childArg, "child");
  const int32_t m = numel32(childArg, "child");
  requireRealNumeric(parentArg, "parents");
  if (mxGetNumberOfDimensions(parentArg) != 2) fail("size", "parents must be a matrix, one row per family");
  // An empty parents matrix means no family has a parent, whatever its shape.
  const int32_t k = mxIsEmpty(parentArg) ? 0 : cols32(parentArg, "a row of parents");
  if (k > 0 && mxGetM(parentArg) != static_cast<size_t>(m))
    failf("size", "parents has %zu rows; child names %d families, one row each", mxGetM(parentArg), m);
  char work[96];
  std::snprintf(work, sizeof work, "reading %d families of up to %d parents", m, k);
  requireMemory(bytesOf(static_cast<uint64_t>(m), familyBytes(k)), work);

  out->m = m;
  out->k = k;
  out->child = uninitialized<int32_t>(static_cast<size_t>(m));
  out->parents = uninitialized<int32_t>(static_cast<size_t>(m) * static_cast<size_t>(k));
  out->used.assign(static_cast<size_t>(d.nVars), 0);
  const ValueReader childValue(childArg), parentValue(parentArg);
  for (int32_t f = 0; f < m; ++f) {
    const size_t fi = static_cast<size_t>(f);
    pollInterrupt(fi);
    const int32_t c = nodeNumber(childValue[fi], d.nVars, false, "child", fi + 1, 0);
    out->child[fi] = c;
    out->used[static_cast<size_t>(c)] = 1;
    for (int32_t p = 0; p < k; ++p) {
      const size_t at = fi + static_cast<size_t>(p) * static_cast<size_t>(m);
      const int32_t v = nodeNumber(parentValue[at], d.nVars, true, "parents", fi + 1,
                                   static_cast<size_t>(p) + 1);
      out->parents[at] = v;
      if (v < 0) continue;
      if (v == c)
        failf("value", "parents row %d lists node %d, the family's child, as its own parent", f + 1, v + 1);
      for (int32_t e = 0; e < p; ++e)
        if (out->parents[fi + static_cast<size_t>(e) * static_cast<size_t>(m)] == v)
          failf("value", "parents row %d lists node %d twice", f + 1, v + 1);
      out->used[static_cast<size_t>(v)] = 1;
    }
  }
}

inline ScoreKind readScore(const mxArray* a) {
  static const ScoreKind kinds[] = {ScoreKind::BDeu, ScoreKind::K2, ScoreKind::BIC};
  return kinds[textChoice(a, "score", {"bdeu", "k2", "bic"})];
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

// The columns some family names, coded 0-based for the kernel (and checked: the other columns
// cannot change a score). Coded on the threads, host-free; a bad value is reported afterwards, the
// first in column order, as a serial pass would have found it.
class CodedColumns {
 public:
  CodedColumns(const ScoreData& d, const ScoreFamilies& f) {
    for (int32_t j = 0; j < d.nVars; ++j)
      if (f.used[static_cast<size_t>(j)]) usedCols_.push_back(static_cast<size_t>(j));
    const size_t nRec = static_cast<size_t>(d.nRecords);
    const size_t nUsed = usedCols_.size();
    // As many threads as parallelFor starts, each with its own scratch.
    const uint64_t bytes = addBytes(
        addBytes(bytesOf(nRec * nUsed, sizeof(int32_t)), bytesOf(static_cast<uint64_t>(f.m), familyBytes(f.k))),
        bytesOf(static_cast<uint64_t>(threadCount(0)), familyScratchBytes(d.nRecords, f.k)));
    char work[96];
    std::snprintf(work, sizeof work, "scoring %d families of %d records", f.m, d.nRecords);
    requireMemory(bytes, work);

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
  const int32_t* const* columns() const { return columns_.data(); }

 private:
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
