// Counts of the whole values 1..n of an array, a value being an element truncated toward zero.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dagk {

// What one pass over the data tells: the largest element and whether every element's
// truncation lies in 1..limit (NaN never does).
struct TallyRange {
  double largest;  // -Inf when there is no element or only NaN
  bool allAtLeastOne;  // no element below 1 and no NaN
};
TallyRange tallyRange(const double* x, size_t n);

// The number of bins taken from the data: the truncation of the largest element.
// Only meaningful when every element lies in 1..INT32_MAX (else the count fails anyway).
int32_t tallyBinsFromData(const TallyRange& range);

// True when every element's truncation lies in 1..bins.
bool tallyInBounds(const TallyRange& range, int32_t bins);

// h[v - 1] += the number of elements whose truncation is v. Every element must be in bounds
// (tallyInBounds) and h must hold `bins` zeros. Counts are integers, so splitting the data across
// threads gives the same counts.
void tallyValues(const double* x, size_t n, int32_t bins, double* h);

}  // namespace dagk
