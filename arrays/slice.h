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

// Product of the sizes, and of the reduced sizes (observed dimensions count 1).
int64_t tableCells(const SliceShape& shape);
int32_t reducedRows(const SliceShape& shape);

// The selected rows form blocks of consecutive rows, one per combination of the unobserved
// dimensions above the lowest observed one. When there are no more blocks than stored entries,
// the slice seeks each block's first entry (a galloping search forward); otherwise it steps
// through every entry, decoding its row from the previous one.
bool sliceByBlocks(const SliceShape& shape, int32_t count);

// Copies the selected entries of a column (rows increasing, as in every host sparse array) in
// stored order to outValues/outRows, each with its reduced row, and returns how many there are.
// At most `capacity` entries are written, and rows at or beyond the table's cells are never
// selected, whatever the rows hold. Throws Interrupted (host/interrupt.h) when the call is
// interrupted.
int32_t sliceEvidence(const SliceShape& shape, const double* values, const int64_t* rows,
                      int32_t count, int32_t capacity, double* outValues, int64_t* outRows);

}  // namespace dagk
