// The truncation rule, the 32-bit overflow checks and the spelling of numbers in messages.
#include "host/int32.h"
#include "host/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(TruncInt32, TowardZeroAndOutOfRange) {
  struct Case { double in; int32_t out; };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {2.9, 2}, {-2.9, -2}, {0.5, 0}, {-0.5, 0}, {-0.0, 0},
      {2147483647.0, INT32_MAX}, {2147483647.9, INT32_MAX}, {-2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN}, {2147483648.0, INT32_MIN}, {1e300, INT32_MIN},
      {inf, INT32_MIN}, {-inf, INT32_MIN}, {std::nan(""), INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dagk::truncInt32(c.in), c.out) << c.in;
    // Only a truncation that fits keeps its value; INT32_MIN itself is the one value both ways.
    if (c.out != INT32_MIN) {
      EXPECT_TRUE(dagk::truncFitsInt32(c.in)) << c.in;
    }
  }
  EXPECT_TRUE(dagk::truncFitsInt32(-2147483648.9));
  EXPECT_FALSE(dagk::truncFitsInt32(-2147483649.0));
  EXPECT_FALSE(dagk::truncFitsInt32(2147483648.0));
  EXPECT_FALSE(dagk::truncFitsInt32(std::nan("")));
}

TEST(NumberText, OctaveSpellingAndShortestExactDigits) {
  struct Case { double in; const char* out; };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {std::nan(""), "NaN"}, {-std::nan(""), "NaN"}, {inf, "Inf"}, {-inf, "-Inf"},
      {0.0, "0"}, {2.9, "2.9"}, {-0.5, "-0.5"}, {0.1, "0.1"}, {1e10, "10000000000"},
      {2147483648.5, "2147483648.5"}, {4294967296.0, "4294967296"}, {1e300, "1e+300"},
      {0.1 + 0.2, "0.30000000000000004"}, {1.0 / 3.0, "0.3333333333333333"},
      {5e-324, "4.94065645841247e-324"}, {-1.7976931348623157e308, "-1.7976931348623157e+308"},
  };
  for (const Case& c : cases) EXPECT_STREQ(dagk::numberText(c.in).c_str(), c.out) << c.out;
}

TEST(Int32Checks, ProductsAndSums) {
  int32_t r = 0;
  EXPECT_TRUE(dagk::mulInt32(46340, 46340, &r));
  EXPECT_EQ(r, 2147395600);
  EXPECT_FALSE(dagk::mulInt32(46341, 46341, &r));
  const int32_t fits[] = {1024, 1024, 2047};
  const int32_t over[] = {1024, 1024, 2048};
  const int32_t negative[] = {4, -1};
  EXPECT_TRUE(dagk::productInt32(fits, 3, &r));
  EXPECT_EQ(r, 2146435072);
  EXPECT_FALSE(dagk::productInt32(over, 3, &r));
  EXPECT_FALSE(dagk::productInt32(negative, 2, &r));
  EXPECT_TRUE(dagk::productInt32(nullptr, 0, &r));
  EXPECT_EQ(r, 1);
}

TEST(Int32Checks, WholeNumbers) {
  EXPECT_TRUE(dagk::isWholeIn(3.0, 1, 4));
  EXPECT_FALSE(dagk::isWholeIn(3.5, 1, 4));
  EXPECT_FALSE(dagk::isWholeIn(5.0, 1, 4));
  EXPECT_FALSE(dagk::isWholeIn(std::nan(""), 1, 4));
  EXPECT_FALSE(dagk::isWholeIn(-std::numeric_limits<double>::infinity(), -1e300, 4));
}

}  // namespace
