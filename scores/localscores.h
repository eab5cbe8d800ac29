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
// or -1 when there is none; codes[i] = x[i] - 1 for every element when there is none. The pass
// has no early exit, so that it vectorises; only a column with a bad value is read again.
template <class T>
int64_t encodeColumn(const T* x, size_t n, int32_t arity, int32_t* codes) {
  bool bad = false;
  for (size_t i = 0; i < n; ++i) {
    bool ok;
    int32_t c;
    if constexpr (std::is_floating_point_v<T>) {
      const double v = static_cast<double>(x[i]);
      ok = v >= 1.0 && v <= static_cast<double>(arity);
      c = static_cast<int32_t>(ok ? v : 1.0);
      ok = ok && static_cast<double>(c) == v;
    } else {
      const T v = x[i];
      ok = v >= 1 && static_cast<uint64_t>(v) <= static_cast<uint64_t>(arity);
      c = ok ? static_cast<int32_t>(v) : 1;
    }
    codes[i] = c - 1;
    bad |= !ok;
  }
  if (!bad) return -1;
  for (size_t i = 0; i < n; ++i) {
    if constexpr (std::is_floating_point_v<T>) {
      if (!isWholeIn(static_cast<double>(x[i]), 1.0, static_cast<double>(arity))) return static_cast<int64_t>(i);
    } else {
      if (x[i] < 1 || static_cast<uint64_t>(x[i]) > static_cast<uint64_t>(arity)) return static_cast<int64_t>(i);
    }
  }
  return -1;
}

// Most cells a family is counted in with dense tables; above it the records' configurations are
// sorted instead. Clearing and scanning the tables costs about as much as a pass over the
// records, so they may be about as large as the data before sorting wins.
int64_t denseCellLimit(int32_t nRecords);

// out[f] = the log score of family f: child[f] (0-based) with the parents in row f of the
// m x k column-major matrix `parents` (0-based, -1 for no parent; the others distinct and not the
// child). BDeu and K2 give the log marginal likelihood (BDeu's cell prior ess/(q r), K2's 1 per
// cell); BIC the log-likelihood minus 0.5 log(N) q (r - 1). Each family's parents are taken in
// increasing node order and its configurations summed in the order of the table row encoding, so
// the result depends neither on the order the parents are listed in nor on the thread count.
// Families are spread over the threads; the calling thread throws Interrupted (after the workers
// have stopped) when the host asks to stop. `threads` as threadCount takes it: 0 follows the
// process's setting, a positive count pins it (tests and benchmarks).
void familyScores(const CodedData& data, const int32_t* child, const int32_t* parents, int32_t m,
                  int32_t k, ScoreKind kind, double ess, double* out, int threads = 0);

// Sharded records (each process holds a block of them): a family's table is counted on each
// block, the tables are summed over the processes, and the sums are scored.
// familyCells: the cells of the dense table of child with the kk parents par (q r), or -1 when
// past 2^62.
int64_t familyCells(const int32_t* arities, int32_t child, const int32_t* par, int32_t kk);
// familyTables: family f's table in tables[offsets[f], offsets[f + 1]) (offsets[f + 1] -
// offsets[f] its familyCells), cell child + r (parent_1 + a_1 (parent_2 + ...)), the parents in
// increasing node order, as familyScores' dense path counts it.
void familyTables(const CodedData& data, const int32_t* child, const int32_t* parents, int32_t m,
                  int32_t k, const int64_t* offsets, int64_t* tables, int threads = 0);
// tableScores: the scores of such tables (summed over the blocks), each the bits familyScores
// gives over all the records; nRecords is the records of all blocks (BIC's penalty).
void tableScores(const int32_t* arities, const int32_t* child, const int32_t* parents, int32_t m,
                 int32_t k, const int64_t* offsets, const int64_t* tables, int64_t nRecords,
                 ScoreKind kind, double ess, double* out, int threads = 0);

// The scratch one thread needs to score families of this data with up to k parents, in bytes.
size_t familyScratchBytes(int32_t nRecords, int32_t k);

}  // namespace dagk
