// The truncation rule and the 32-bit overflow checks shared by every plug-in and kernel.
// Host-free: kernels, tests and benchmarks include it without the MEX header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dagk {

// A double that stands for a whole number becomes a signed 32-bit integer by truncation toward
// zero. truncFitsInt32 tells whether the truncation fits; values that do not fit, and NaN, become
// INT32_MIN, as the processor's own conversion gives them, so a range check made after truncation
// refuses them too.
inline bool truncFitsInt32(double v) { return v > -2147483649.0 && v < 2147483648.0; }

inline int32_t truncInt32(double v) {
  if (!truncFitsInt32(v)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// True when v is a whole number (no fraction, not NaN, not infinite) within [lo, hi].
inline bool isWholeIn(double v, double lo, double hi) {
  return v >= lo && v <= hi && static_cast<double>(static_cast<int64_t>(v)) == v;
}

constexpr int64_t kInt32Max = INT32_MAX;

// Element counts handed to 32-bit index arithmetic must stay at or below INT32_MAX.
inline bool fitsInt32(uint64_t n) { return n <= static_cast<uint64_t>(kInt32Max); }

// *out = a * b when the product fits a signed 32-bit integer; false (and *out untouched) otherwise.
inline bool mulInt32(int32_t a, int32_t b, int32_t* out) {
  int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) return false;
  *out = r;
  return true;
}

// Product of n non-negative sizes when it fits a signed 32-bit integer (1 for n = 0).
inline bool productInt32(const int32_t* sizes, size_t n, int32_t* out) {
  int32_t p = 1;
  for (size_t i = 0; i < n; ++i) {
    if (sizes[i] < 0 || !mulInt32(p, sizes[i], &p)) return false;
  }
  *out = p;
  return true;
}

}  // namespace dagk
