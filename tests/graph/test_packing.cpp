// The packed graph text and the fingerprint bytes: literal codes, both character widths, the
// relation between the two packings, and the one-at-a-time hash on byte strings.
#include "graph/packing.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Matrix = std::vector<double>;

// Off-diagonal entries given 1-based as (row, column, value) on an n x n zero matrix.
struct Entry { int row, col; double value; };
Matrix matrixOf(int n, std::initializer_list<Entry> entries) {
  Matrix a(static_cast<size_t>(n) * n, 0.0);
  for (const Entry& e : entries) a[(e.row - 1) + (e.col - 1) * n] = e.value;
  return a;
}

Matrix allOnes(int n) { return Matrix(static_cast<size_t>(n) * n, 1.0); }

std::vector<uint32_t> textCodes16(const Matrix& a, int n) {
  std::vector<uint16_t> t(dagk::packedLength(n));
  dagk::graphToText(a.data(), n, 16, t.data());
  return std::vector<uint32_t>(t.begin(), t.end());
}

std::vector<uint32_t> fingerprintBytes(const Matrix& a, int n, uint32_t* hash = nullptr) {
  std::vector<uint8_t> b(dagk::packedLength(n));
  const uint32_t h = dagk::graphFingerprint(a.data(), n, b.data());
  if (hash) *hash = h;
  return std::vector<uint32_t>(b.begin(), b.end());
}

TEST(PackedLength, Table) {
  const int32_t lengths[] = {0, 0, 1, 1, 2, 3, 4, 6, 7, 9, 12};
  for (int n = 0; n <= 10; ++n) EXPECT_EQ(dagk::packedLength(n), lengths[n]) << n;
  EXPECT_TRUE(dagk::graphSizeFits(46340));
  EXPECT_FALSE(dagk::graphSizeFits(46341));
  EXPECT_FALSE(dagk::graphSizeFits(-1));
}

TEST(PackedText, LiteralCodesAndBytes) {
  struct Case {
    const char* what;
    int n;
    Matrix a;
    std::vector<uint32_t> codes, bytes;
  };
  const Case cases[] = {
      {"n 2 no edge", 2, matrixOf(2, {}), {1}, {0}},
      {"n 2 edge 1->2", 2, matrixOf(2, {{1, 2, 1}}), {65}, {1}},
      {"n 2 edge 2->1", 2, matrixOf(2, {{2, 1, 1}}), {129}, {2}},
      {"n 2 both", 2, matrixOf(2, {{1, 2, 1}, {2, 1, 1}}), {193}, {3}},
      {"n 3 edge 1->2", 3, matrixOf(3, {{1, 2, 1}}), {33}, {8}},
      {"n 4 complete", 4, allOnes(4), {256, 241}, {255, 15}},
      {"n 2 diagonal ignored", 2, matrixOf(2, {{1, 1, 1}, {2, 2, 1}, {1, 2, 1}}), {65}, {1}},
      {"0.7 is 0, 1.5 is 1", 2, matrixOf(2, {{2, 1, 0.7}, {1, 2, 1.5}}), {65}, {1}},
      // An entry of 2 sets the bit one place up: the first entry's bit here, or, as the first
      // entry of a partial byte, one of the padding bits the text shifts away.
      {"2 as second entry", 2, matrixOf(2, {{1, 2, 2}}), {129}, {2}},
      {"2 as first entry", 2, matrixOf(2, {{2, 1, 2}}), {1}, {4}},
      {"n 0", 0, {}, {}, {}},
      {"n 1", 1, {1.0}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textCodes16(c.a, c.n), c.codes) << c.what;
    EXPECT_EQ(fingerprintBytes(c.a, c.n), c.bytes) << c.what;
  }
}

// A full byte: an entry of 2 as its first entry is dropped above bit 7.
TEST(PackedText, EntryOfTwoAtTheTopOfAFullByte) {
  Matrix a(64, 0.0);
  a[1] = 2.0;  // entry (2,1) of an 8-node graph, first of the first byte
  EXPECT_EQ(fingerprintBytes(a, 8)[0], 0u);
  EXPECT_EQ(textCodes16(a, 8)[0], 1u);
}

// On an 8-bit character the code 256 is stored as 0 and reads back as the byte 255.
TEST(PackedText, EightBitCharacters) {
  const Matrix a = allOnes(4);
  char text[2];
  dagk::graphToText(a.data(), 4, 8, text);
  EXPECT_EQ(static_cast<unsigned char>(text[0]), 0u);
  EXPECT_EQ(static_cast<unsigned char>(text[1]), 241u);
  Matrix back(16, 0.0);
  dagk::textToGraph(text, 4, 8, back.data());
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(back[i + 4 * j], i == j ? 0.0 : 1.0);
  // A 16-bit code 0, never written, unpacks as eight 1 bits as well.
  const uint16_t zero[] = {0, 1};
  Matrix fromZero(16, 0.0);
  dagk::textToGraph(zero, 4, 16, fromZero.data());
  EXPECT_EQ(std::vector<double>(fromZero.begin(), fromZero.begin() + 4), (Matrix{0, 1, 1, 1}));
  EXPECT_EQ(fromZero[1 + 4], 0.0);      // (2,2) is the diagonal: untouched
  EXPECT_EQ(fromZero[1 + 4 * 2], 1.0);  // (2,3), last entry of the first byte
  EXPECT_EQ(fromZero[3 + 4 * 2], 0.0);  // (4,3), first entry of the second byte
}

// Round trips on both widths, and the fingerprint bytes as the text's codes less one, with the
// last byte shifted right by the padding.
TEST(PackedText, RoundTripsAndTheFingerprintBytes) {
  std::mt19937 rng(11);
  for (int n = 0; n <= 20; ++n) {
    for (int trial = 0; trial < 5; ++trial) {
      Matrix a(static_cast<size_t>(n) * n);
      for (double& e : a) e = static_cast<double>(rng() % 2);
      Matrix want = a;
      for (int i = 0; i < n; ++i) want[i * (n + 1)] = 0.0;
      const int32_t len = dagk::packedLength(n);

      std::vector<uint16_t> t16(len);
      std::vector<char> t8(len);
      dagk::graphToText(a.data(), n, 16, t16.data());
      dagk::graphToText(a.data(), n, 8, t8.data());
      Matrix b16(a.size(), 0.0), b8(a.size(), 0.0);
      dagk::textToGraph(t16.data(), n, 16, b16.data());
      dagk::textToGraph(t8.data(), n, 8, b8.data());
      EXPECT_EQ(b16, want) << n;
      EXPECT_EQ(b8, want) << n;

      const int pad = 8 * len - dagk::offDiagonalCount(n);
      const std::vector<uint32_t> bytes = fingerprintBytes(a, n);
      for (int32_t q = 0; q < len; ++q) {
        const uint32_t fromText = t16[q] - 1u;
        EXPECT_EQ(bytes[q], q + 1 == len ? fromText >> pad : fromText) << n << " byte " << q;
      }
    }
  }
}

// The bytes a 9-node graph packs to, for any 9 bytes: full bytes only, so they come back as set.
Matrix graphOfBytes(const std::vector<uint8_t>& bytes) {
  const int n = 9;
  std::vector<uint16_t> codes(bytes.begin(), bytes.end());
  for (uint16_t& c : codes) c = static_cast<uint16_t>(c + 1);
  Matrix a(n * n, 0.0);
  dagk::textToGraph(codes.data(), n, 16, a.data());
  return a;
}

// The kernel mixes by shifts and additions; the reference by the equivalent multiplications, in
// 64-bit arithmetic masked to 32 bits.
TEST(Fingerprint, OneAtATimeHashOfRandomBytes) {
  const auto reference = [](const std::vector<uint8_t>& b) {
    uint64_t h = 0;
    const uint64_t m = 0xFFFFFFFFull;
    for (uint8_t y : b) {
      h = ((h + y) * 1025u) & m;
      h ^= h >> 6;
    }
    h = (h * 9u) & m;
    h ^= h >> 11;
    h = (h * 32769u) & m;
    return static_cast<uint32_t>(h);
  };
  std::mt19937 rng(3);
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<uint8_t> b(9);
    for (uint8_t& y : b) y = static_cast<uint8_t>(rng());
    const Matrix a = graphOfBytes(b);
    uint32_t h = 0;
    EXPECT_EQ(fingerprintBytes(a, 9, &h), std::vector<uint32_t>(b.begin(), b.end()));
    EXPECT_EQ(h, reference(b));
    EXPECT_EQ(dagk::graphFingerprint(a.data(), 9, nullptr), h);
  }
}

}  // namespace
