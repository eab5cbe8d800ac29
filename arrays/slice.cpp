// Evidence slice of a sparse table column in one forward pass over its stored entries.
#include "arrays/slice.h"

#include <algorithm>

#include "host/interrupt.h"

namespace dagk {
namespace {

// A table of up to 2^31 stored entries takes seconds: the passes ask every this many blocks or
// entries (well under a millisecond) whether the call was interrupted.
constexpr int64_t kStepsPerPoll = 1 << 14;

bool observed(const SliceShape& s, size_t d) { return s.observed[d] != kUnobserved; }

bool anyValueOutside(const SliceShape& s) {
  for (size_t d = 0; d < s.sizes.size(); ++d)
    if (observed(s, d) && (s.observed[d] < 0 || s.observed[d] >= s.sizes[d])) return true;
  return false;
}

size_t lowestObserved(const SliceShape& s) {
  size_t m = 0;
  while (m < s.sizes.size() && !observed(s, m)) ++m;
  return m;
}

// Rows spanned by one block: the product of the sizes below the lowest observed dimension,
// all unobserved, so within a block the reduced row runs on with the full row.
// The bound is found once: asked on every pass, it made a call quadratic in the dimensions.
int64_t blockRows(const SliceShape& s) {
  const size_t m = lowestObserved(s);
  int64_t len = 1;
  for (size_t d = 0; d < m; ++d) len *= s.sizes[d];
  return len;
}

// First index at or after p whose row is at least `target`.
int32_t seek(const int64_t* rows, int32_t p, int32_t n, int64_t target) {
  if (p >= n || rows[p] >= target) return p;
  int64_t lo = p, step = 1, hi = int64_t{p} + 1;  // rows[lo] < target
  while (hi < n && rows[hi] < target) {
    lo = hi;
    step *= 2;
    hi = lo + step;
  }
  hi = std::min<int64_t>(hi, n);
  return static_cast<int32_t>(std::lower_bound(rows + lo + 1, rows + hi, target) - rows);
}

int32_t sliceBlocks(const SliceShape& s, const double* values, const int64_t* rows, int32_t count,
                    int32_t capacity, double* outValues, int64_t* outRows) {
  const size_t dims = s.sizes.size();
  const size_t m = lowestObserved(s);
  const int64_t len = blockRows(s);
  const int64_t blocks = reducedRows(s) / len;
  // Strides of the full table; the first block starts at the observed values' offset.
  std::vector<int64_t> stride(dims);
  std::vector<int32_t> sub(dims, 0);
  int64_t start = 0;
  for (size_t d = 0, st = 1; d < dims; st *= static_cast<size_t>(s.sizes[d]), ++d) {
    stride[d] = static_cast<int64_t>(st);
    if (observed(s, d)) start += s.observed[d] * stride[d];
  }
  int32_t p = 0, kept = 0;
  for (int64_t b = 0; b < blocks && p < count; ++b) {
    if (b % kStepsPerPoll == kStepsPerPoll - 1) interruptPoint();
    p = seek(rows, p, count, start);
    const int64_t end = start + len;
    for (; p < count && rows[p] < end && kept < capacity; ++p, ++kept) {
      if (kept % kStepsPerPoll == kStepsPerPoll - 1) interruptPoint();
      outValues[kept] = values[p];
      outRows[kept] = b * len + (rows[p] - start);
    }
    // The next combination of the unobserved dimensions above m, lowest first.
    for (size_t d = m + 1; d < dims; ++d) {
      if (observed(s, d)) continue;
      start += stride[d];
      if (++sub[d] < s.sizes[d]) break;
      start -= s.sizes[d] * stride[d];
      sub[d] = 0;
    }
  }
  return kept;
}

// Mixed-radix subscripts of the current row, with the reduced row and the number of observed
// dimensions whose subscript differs from the observed value kept up to date as they change.
struct Cursor {
  const SliceShape& shape;
  std::vector<int64_t> subs;
  std::vector<int64_t> reducedStride;  // 0 for an observed dimension: it adds nothing
  int64_t row = 0;
  int64_t reduced = 0;
  int32_t mismatches = 0;

  explicit Cursor(const SliceShape& s)
      : shape(s), subs(s.sizes.size()), reducedStride(s.sizes.size()) {
    int64_t stride = 1;
    for (size_t d = 0; d < subs.size(); ++d) {
      reducedStride[d] = observed(s, d) ? 0 : stride;
      if (!observed(s, d)) stride *= s.sizes[d];
    }
    reset();
  }

  void reset() {
    row = 0;
    reduced = 0;
    mismatches = 0;
    for (size_t d = 0; d < subs.size(); ++d) {
      subs[d] = 0;
      if (observed(shape, d) && shape.observed[d] != 0) ++mismatches;
    }
  }

  void set(size_t d, int64_t v) {
    const int64_t seen = shape.observed[d];
    if (seen != kUnobserved) mismatches += (v != seen) - (subs[d] != seen);
    reduced += (v - subs[d]) * reducedStride[d];
    subs[d] = v;
  }

  // Moves to a later row (below the table's cells) by adding the difference with carries,
  // lowest dimension first; a division only where the carry is more than one.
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

int32_t sliceEntries(const SliceShape& s, const double* values, const int64_t* rows, int32_t count,
                     int32_t capacity, double* outValues, int64_t* outRows) {
  const int64_t cells = tableCells(s);
  Cursor cur(s);
  int32_t kept = 0;
  for (int32_t i = 0; i < count && kept < capacity; ++i) {
    if (i % kStepsPerPoll == kStepsPerPoll - 1) interruptPoint();
    const int64_t row = rows[i];
    if (row < 0 || row >= cells) continue;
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

}  // namespace

int64_t tableCells(const SliceShape& shape) {
  int64_t c = 1;
  for (int32_t size : shape.sizes) c *= size;
  return c;
}

int32_t reducedRows(const SliceShape& shape) {
  int32_t r = 1;
  for (size_t d = 0; d < shape.sizes.size(); ++d)
    if (!observed(shape, d)) r *= shape.sizes[d];
  return r;
}

bool sliceByBlocks(const SliceShape& shape, int32_t count) {
  return reducedRows(shape) / blockRows(shape) <= count;
}

int32_t sliceEvidence(const SliceShape& shape, const double* values, const int64_t* rows,
                      int32_t count, int32_t capacity, double* outValues, int64_t* outRows) {
  if (anyValueOutside(shape)) return 0;
  if (sliceByBlocks(shape, count))
    return sliceBlocks(shape, values, rows, count, capacity, outValues, outRows);
  return sliceEntries(shape, values, rows, count, capacity, outValues, outRows);
}

}  // namespace dagk
