// The entries of a sparse table column that agree with observed values of some of its
// dimensions, re-indexed over the reduced table in which each observed dimension has size 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dagk {

// Dimension d has sizes[d] values (each at least 1, their product at most INT32_MAX); an
// observed dimension has a 0-based observed value, kUnobserved otherwise. A value outside
// 0..size-1 matches no entry.
constexpr int64_t kUnobserved = INT64_MIN;
struct SliceShape {
  std::vector<int32_t> sizes;
  std::vector<int64_t> observed;
};

// Product of the reduced sizes (observed dimensions count 1).
int32_t reducedRows(const SliceShape& shape);

// Copies the selected entries (rows[i] < product of the sizes, for i < count) in stored order to
// outValues/outRows, each with its reduced row, and returns how many there are. Rows are decoded
// incrementally from the previous one, which costs no division while rows increase by less than
// twice the first size; a row below its predecessor is decoded afresh.
int32_t sliceEvidence(const SliceShape& shape, const double* values, const int64_t* rows,
                      int32_t count, double* outValues, int64_t* outRows);

}  // namespace dagk
