// Kernels of the packed graph text and of the graph fingerprint: both pack the off-diagonal
// entries by the one rule of graph/offdiag.h.
#pragma once

#include <cstdint>

#include "graph/offdiag.h"

namespace dagk {

// Character codes hold a packed byte plus one, 1 to 256, so no character is 0. A character of
// charBits bits keeps only the code's low charBits bits: on a host with 8-bit characters the code
// 256 (byte 255) is stored as 0, and reading it back gives 0 - 1, whose low eight bits are 255
// again, so the round trip holds on either width.
inline uint32_t charCodeMask(int charBits) {
  return charBits >= 32 ? ~0u : (1u << charBits) - 1u;
}

// Writes the packedLength(n) characters of the packed text of the n x n matrix adj.
template <class Char>
void graphToText(const double* adj, int32_t n, int charBits, Char* text) {
  const uint32_t mask = charCodeMask(charBits);
  packOffDiagonal(adj, n, [&](int32_t q, uint32_t y, int32_t bits) {
    text[q] = static_cast<Char>((leftAligned(y, bits) + 1u) & mask);
  });
}

// Unpacks the first packedLength(n) characters of text into the off-diagonal entries of the
// n x n matrix adj (0.0 or 1.0), each character from its most significant bit down; the diagonal
// is left as it is. Only the low eight bits of (code - 1) are read.
template <class Char>
void textToGraph(const Char* text, int32_t n, int charBits, double* adj) {
  const uint32_t mask = charCodeMask(charBits);
  forEachOffDiagonal(n, [&](int32_t k, int32_t t) {
    const uint32_t code = static_cast<uint32_t>(text[t / kBitsPerByte]) & mask;
    const uint32_t byte = (code - 1u) & kByteMask;
    adj[k] = static_cast<double>((byte >> (kTopBit - t % kBitsPerByte)) & 1u);
  });
}

// The fingerprint of the n x n matrix adj: the one-at-a-time hash of its packed bytes, each byte
// fed as it completes, the last one right-aligned and nothing added. When bytes is not null it
// receives the packedLength(n) bytes.
uint32_t graphFingerprint(const double* adj, int32_t n, uint8_t* bytes);

}  // namespace dagk
