// The off-diagonal order of an n x n adjacency matrix and its packing into bytes, shared by
// graphToText, textToGraph and graphFingerprint so that text and fingerprint agree bit for bit.
#pragma once

#include <cstdint>

#include "host/int32.h"

namespace dagk {

constexpr int32_t kBitsPerByte = 8;
constexpr uint32_t kByteMask = 0xFF;
// The top bit of a byte holds the first entry of that byte.
constexpr int32_t kTopBit = kBitsPerByte - 1;

// True when an n-node graph fits the 32-bit index arithmetic: n >= 0 and n^2 <= INT32_MAX.
inline bool graphSizeFits(int32_t n) {
  int32_t sq = 0;
  return n >= 0 && mulInt32(n, n, &sq);
}

// Number of off-diagonal entries, n^2 - n (0 for n <= 1). Requires graphSizeFits(n).
inline int32_t offDiagonalCount(int32_t n) { return n <= 1 ? 0 : n * n - n; }

// Packed length L = ceil((n^2 - n) / 8): bytes of the fingerprint, characters of the text.
inline int32_t packedLength(int32_t n) {
  return offDiagonalCount(n) / kBitsPerByte + (offDiagonalCount(n) % kBitsPerByte != 0);
}

// Visits the off-diagonal entries in their order: linear indices 1 .. n^2 - 2 (0-based, column
// major), skipping every multiple of n + 1, which is a diagonal entry. visit(k, t) gets the linear
// index k and the entry's position t in the order.
template <class Visit>
inline void forEachOffDiagonal(int32_t n, Visit visit) {
  int32_t t = 0;
  for (int32_t j = 0; j < n; ++j) {
    const int32_t col = j * n;
    for (int32_t i = 0; i < n; ++i) {
      if (i != j) visit(col + i, t++);
    }
  }
}

// Packs the off-diagonal entries of adj eight to a byte, first entry in the most significant bit.
// Each entry is truncated to a 32-bit integer and OR-ed into the accumulator, which then moves up
// one bit, so an entry other than 0 or 1 spills into the bits of the entries before it; only the
// low eight bits of the accumulator form the byte. emit(q, y, bits) receives byte q, its value y as
// the accumulator left it (a partial last byte lies in the low `bits` bits: right-aligned) and the
// number of entries it holds, 8 for every byte but possibly the last.
template <class Emit>
inline void packOffDiagonal(const double* adj, int32_t n, Emit emit) {
  const int32_t last = offDiagonalCount(n) - 1;
  uint32_t acc = 0;
  int32_t bits = 0;
  int32_t q = 0;
  forEachOffDiagonal(n, [&](int32_t k, int32_t t) {
    acc |= static_cast<uint32_t>(truncInt32(adj[k]));
    ++bits;
    if (bits == kBitsPerByte || t == last) {
      emit(q++, acc & kByteMask, bits);
      acc = 0;
      bits = 0;
    } else {
      acc <<= 1;
    }
  });
}

// The byte of the packed text: a partial last byte moved to the top positions (left-aligned),
// its p = 8 - bits low positions 0.
inline uint32_t leftAligned(uint32_t y, int32_t bits) {
  return (y << (kBitsPerByte - bits)) & kByteMask;
}

}  // namespace dagk
