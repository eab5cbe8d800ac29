// Evidence slice of a sparse table column in one pass over its stored entries.
#include "arrays/slice.h"

namespace dagk {
namespace {

// Mixed-radix subscripts of the current row, with the reduced row and the number of observed
// dimensions whose subscript differs from the observed value kept up to date as they change.
struct Cursor {
  const SliceShape& shape;
  std::vector<int64_t> subs;
  std::vector<int64_t> reducedStride;  // 0 for an observed dimension: it adds nothing
  int64_t row = 0;
  int64_t reduced = 0;
  int32_t mismatches = 0;

  explicit Cursor(const SliceShape& s) : shape(s), subs(s.sizes.size()), reducedStride(s.sizes.size()) {
    int64_t stride = 1;
    for (size_t d = 0; d < subs.size(); ++d) {
      const bool seen = s.observed[d] != kUnobserved;
      reducedStride[d] = seen ? 0 : stride;
      if (!seen) stride *= s.sizes[d];
    }
    reset();
  }

  void reset() {
    row = 0;
    reduced = 0;
    mismatches = 0;
    for (size_t d = 0; d < subs.size(); ++d) {
      subs[d] = 0;
      if (shape.observed[d] != kUnobserved && shape.observed[d] != 0) ++mismatches;
    }
  }

  void set(size_t d, int64_t v) {
    const int64_t seen = shape.observed[d];
    if (seen != kUnobserved) mismatches += (v != seen) - (subs[d] != seen);
    reduced += (v - subs[d]) * reducedStride[d];
    subs[d] = v;
  }

  // Moves to a later row by adding the difference with carries, lowest dimension first.
  void advance(int64_t delta) {
    row += delta;
    int64_t carry = delta;
    for (size_t d = 0; carry != 0 && d < subs.size(); ++d) {
      const int64_t size = shape.sizes[d];
      const int64_t v = subs[d] + carry;
      if (v < size) {
        set(d, v);
        return;
      }
      if (v < 2 * size) {
        set(d, v - size);
        carry = 1;
      } else {
        set(d, v % size);
        carry = v / size;
      }
    }
  }
};

}  // namespace

int32_t reducedRows(const SliceShape& shape) {
  int32_t r = 1;
  for (size_t d = 0; d < shape.sizes.size(); ++d)
    if (shape.observed[d] == kUnobserved) r *= shape.sizes[d];
  return r;
}

int32_t sliceEvidence(const SliceShape& shape, const double* values, const int64_t* rows,
                      int32_t count, double* outValues, int64_t* outRows) {
  Cursor cur(shape);
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int64_t row = rows[i];
    if (row < cur.row) cur.reset();
    cur.advance(row - cur.row);
    if (cur.mismatches == 0) {
      outValues[kept] = values[i];
      outRows[kept] = cur.reduced;
      ++kept;
    }
  }
  return kept;
}

}  // namespace dagk
