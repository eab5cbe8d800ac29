// Conditional-independence tests of discrete data: G^2 or Pearson's X^2 of x and y given a set S,
// counted straight from the data's columns, with the degrees of freedom and the chi-square p-value.
// Host-free: the entry unit, the kernel tests and the benchmarks call it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scores/localscores.h"

namespace dagk {

enum class CiStatistic { G2, X2 };

// The chi-square survival function 1 - F(stat; df), as the regularized upper incomplete gamma
// Q(df / 2, stat / 2). 1 for stat <= 0 or df <= 0 (no evidence against independence).
double chiSquareUpper(double stat, double df);

// Q(a, x) = Gamma(a, x) / Gamma(a) for a > 0, x >= 0, by the series of P for x < a + 1 and the
// continued fraction of Q above (Press et al., Numerical Recipes, 6.2), each to full precision.
double upperGammaRegularized(double a, double x);

// For each test t: x[t] and y[t] (0-based, distinct) given the k conditioning variables in row t
// of the m x k column-major matrix `given` (0-based, -1 for none; the others distinct and neither
// x nor y). stat[t] is G^2 = 2 sum n log(n n_s / (n_xs n_ys)) or X^2 = sum (n - e)^2 / e with
// e = n_xs n_ys / n_s, summed over the configurations s of the set that occur; df[t] is the sum
// over those configurations of (values of x seen - 1) (values of y seen - 1), so that empty rows
// and columns of a stratum take no degrees of freedom; p[t] = chiSquareUpper(stat, df).
// Each configuration's cells are summed y by y, x fastest, with the pair in increasing node
// order; the configurations in the order of the table row encoding (the set in increasing node
// order) when their table is small, otherwise in the order they first occur in the records. So
// the result depends neither on the order the set is listed in, nor on which of the pair is x,
// nor on the thread count. Tests are spread over the threads; the calling thread throws Interrupted
// (after the workers have stopped) when the host asks to stop. `threads` as threadCount takes it.
void ciTests(const CodedData& data, const int32_t* x, const int32_t* y, const int32_t* given,
             int32_t m, int32_t k, CiStatistic kind, double* p, double* stat, double* df,
             int threads = 0);

// Sharded records (each process holds a block of them): a test's table is counted on each block,
// the tables are summed over the processes, and the sums are tested. ciCells: the cells of the
// test of x and y given the kk variables of set (rx ry q), or -1 when past 2^62. ciTables: test
// t's table in tables[offsets[t], offsets[t + 1]), as ciTests' dense path counts it (the pair in
// increasing order, x fastest, then the set's configuration in the row encoding, the set in
// increasing order). tableTests: the tests of such tables (summed over the blocks): the bits
// ciTests gives over all the records where it counts a dense table of configurations (the
// table's cells at most the dense limit of all the records); past it, ciTests sums the same
// strata's terms in the order they first occur, equal to rounding.
int64_t ciCells(const int32_t* arities, int32_t x, int32_t y, const int32_t* set, int32_t kk);
void ciTables(const CodedData& data, const int32_t* x, const int32_t* y, const int32_t* given,
              int32_t m, int32_t k, const int64_t* offsets, int64_t* tables, int threads = 0);
void tableTests(const int32_t* arities, const int32_t* x, const int32_t* y, int32_t m,
                const int64_t* offsets, const int64_t* tables, CiStatistic kind,
                double* p, double* stat, double* df, int threads = 0);

// The memory a batch of m tests with sets of up to k nodes needs besides the threads' scratch.
size_t ciBatchBytes(int32_t m, int32_t k);

// The scratch one thread needs for tests of this data with up to k conditioning variables, bytes.
size_t ciScratchBytes(int32_t nRecords, int32_t k);

}  // namespace dagk
