// The truncation rule and the 32-bit overflow checks.
#include "host/int32.h"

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
  for (const Case& c : cases) EXPECT_EQ(dagk::truncInt32(c.in), c.out) << c.in;
}

TEST(Int32Checks, ProductsAndSums) {
  int32_t r = 0;
  EXPECT_TRUE(dagk::mulInt32(46340, 46340, &r));
  EXPECT_EQ(r, 2147395600);
  EXPECT_FALSE(dagk::mulInt32(46341, 46341, &r));
  EXPECT_FALSE(dagk::addInt32(INT32_MAX, 1, &r));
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
