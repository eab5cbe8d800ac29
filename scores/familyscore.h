// Log scores of many families (a child and its parents) of one discrete data set, counted straight
// from the data's columns. Host-free: the entry unit, the kernel tests and the benchmarks call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "host/int32.h"

namespace dagk {

enum class ScoreKind { BDeu, K2, BIC };

// The data as 0-based codes, one column of nRecords codes per variable; columns[j][i] lies in
// 0..arities[j]-1. Only the columns some family names need to exist (the others may be null).
struct CodedData {
  const int32_t* const* columns;
  int32_t nRecords;
  int32_t nVars;
  const int32_t* arities;
};

// Index of the first element of x[0..n) that is not a whole number in 1..arity (NaN included),
// or -1 when there is none; codes[i] = x[i] - 1 for the elements before it.
template <class T>
int64_t encodeColumn(const T* x, size_t n, int32_t arity, int32_t* codes) {
  for (size_t i = 0; i < n; ++i) {
    const T v = x[i];
    if constexpr (std::is_floating_point_v<T>) {
      if (!isWholeIn(static_cast<double>(v), 1.0, static_cast<double>(arity))) return static_cast<int64_t>(i);
    } else {
      if (v < 1 || static_cast<uint64_t>(v) > static_cast<uint64_t>(arity)) return static_cast<int64_t>(i);
    }
    codes[i] = static_cast<int32_t>(v) - 1;
  }
  return -1;
}

// Most cells a family is counted in with a dense table; above it the records' configurations are
// sorted instead. Clearing and scanning a table costs about as much as a pass over the records, so
// the table may be a few times larger than the data before sorting wins.
int64_t denseCellLimit(int32_t nRecords);

// out[f] = the log score of family f: child[f] (0-based) with the parents in row f of the
// m x k column-major matrix `parents` (0-based, -1 for no parent; the others distinct and not the
// child). BDeu and K2 give the log marginal likelihood (BDeu's cell prior ess/(q r), K2's 1 per
// cell); BIC the log-likelihood minus 0.5 log(N) q (r - 1). Each family's parents are taken in
// increasing node order and its configurations summed in the order of the table row encoding, so
// the result depends neither on the order the parents are listed in nor on the thread count.
// Families are spread over the threads; the calling thread throws Interrupted (after the workers
// have stopped) when the host asks to stop.
void familyScores(const CodedData& data, const int32_t* child, const int32_t* parents, int32_t m,
                  int32_t k, ScoreKind kind, double ess, double* out);

// The scratch one thread needs to score families of this data with up to k parents, in bytes.
size_t familyScratchBytes(int32_t nRecords, int32_t k);

}  // namespace dagk
