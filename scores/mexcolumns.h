// The entry units' side of the scores family: the data matrix checked and coded column by column
// into the 0-based codes the kernels read, and node numbers read from an argument. Entry units
// only (it calls the host); familyScores and ciTests share it so that both read the same data
// the same way and refuse a bad value with the same message.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "host/mexhost.h"
#include "host/threads.h"
#include "scores/localscores.h"

namespace dagk {

// Numbers read by value: a complex array's imaginary part would be dropped without a word.
inline void requireRealNumeric(const mxArray* a, const char* what) {
  requireDenseNumeric(a, what);
  if (mxIsComplex(a)) failf("complex", "%s must be real, not complex", what);
}

// A 1-based node number in 1..n (or 0 when zeroAllowed), returned 0-based (-1 for 0). col > 0
// names a matrix element (row, col), col == 0 a vector element (row).
inline int32_t nodeNumber(double v, int32_t n, bool zeroAllowed, const char* what, size_t row, size_t col) {
  if (!isWholeIn(v, zeroAllowed ? 0.0 : 1.0, n)) {
    if (col > 0)
      failf("value", "%s(%zu,%zu) is %s; it must be a node number 1..%d%s", what, row, col, numberText(v).c_str(), n,
            zeroAllowed ? " or 0 for none" : "");
    failf("value", "%s(%zu) is %s; it must be a node number 1..%d", what, row, numberText(v).c_str(), n);
  }
  return static_cast<int32_t>(v) - 1;
}

// The data argument (records x variables) and its arities, checked: returns the arities.
inline std::vector<int32_t> dataArities(const mxArray* data, const mxArray* arityArg, int32_t* nRecords,
                                        int32_t* nVars) {
  requireRealNumeric(data, "data");
  if (mxGetNumberOfDimensions(data) != 2) fail("size", "data must be a records x variables matrix");
  *nRecords = rows32(data, "a column of data");
  *nVars = cols32(data, "a row of data");
  requireRealNumeric(arityArg, "arities");
  if (mxGetNumberOfElements(arityArg) != static_cast<size_t>(*nVars))
    failf("size", "arities has %zu elements; data has %d columns, one arity each", mxGetNumberOfElements(arityArg), *nVars);
  std::vector<int32_t> arities(static_cast<size_t>(*nVars));
  for (int32_t j = 0; j < *nVars; ++j) {
    const double a = valueAt(arityArg, static_cast<size_t>(j));
    if (!isWholeIn(a, 1.0, kInt32Max))
      failf("value", "arities(%d) is %s; an arity must be a whole number of at least 1", j + 1, numberText(a).c_str());
    arities[static_cast<size_t>(j)] = static_cast<int32_t>(a);
  }
  return arities;
}

namespace columns_detail {

template <class T>
int64_t encodeAt(const void* base, size_t nRecords, size_t col, int32_t arity, int32_t* codes) {
  return encodeColumn(static_cast<const T*>(base) + col * nRecords, nRecords, arity, codes);
}

using Encoder = int64_t (*)(const void*, size_t, size_t, int32_t, int32_t*);

inline Encoder encoderFor(const mxArray* data) {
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

// Values coded per thread chunk, so that starting a thread pays for itself.
constexpr double kValuesPerChunk = 1.0e6;

}  // namespace columns_detail

// The columns marked in `used`, coded 0-based on the threads (host-free), into `codes`;
// returns one pointer per column (null for the unused ones). A bad value is reported afterwards,
// the first in column order, as a serial pass would have found it.
inline std::vector<const int32_t*> codeColumns(const mxArray* data, const std::vector<int32_t>& arities,
                                               const std::vector<char>& used, std::unique_ptr<int32_t[]>& codes) {
  const size_t nVars = arities.size();
  const size_t nRec = mxGetM(data);
  std::vector<size_t> usedCols;
  for (size_t j = 0; j < nVars; ++j)
    if (used[j]) usedCols.push_back(j);
  const size_t nUsed = usedCols.size();
  codes.reset(new int32_t[std::max<size_t>(1, nRec * nUsed)]);
  std::vector<int64_t> firstBad(nUsed, -1);
  const columns_detail::Encoder encode = columns_detail::encoderFor(data);
  const void* base = mxGetData(data);
  const size_t grain = static_cast<size_t>(std::max(1.0, std::ceil(columns_detail::kValuesPerChunk / (nRec + 1.0))));
  int32_t* out = codes.get();
  parallelFor(nUsed, grain, [&](size_t lo, size_t hi) {
    for (size_t s = lo; s < hi; ++s) firstBad[s] = encode(base, nRec, usedCols[s], arities[usedCols[s]], out + s * nRec);
  });
  std::vector<const int32_t*> columns(nVars, nullptr);
  for (size_t s = 0; s < nUsed; ++s) {
    const size_t col = usedCols[s];
    if (firstBad[s] >= 0) {
      const size_t i = static_cast<size_t>(firstBad[s]);
      failf("value", "data(%zu,%zu) is %s; the values of column %zu must be whole numbers 1..%d (its arity)", i + 1, col + 1,
            numberText(valueAt(data, col * nRec + i)).c_str(), col + 1, arities[col]);
    }
    columns[col] = out + s * nRec;
  }
  return columns;
}

}  // namespace dagk
