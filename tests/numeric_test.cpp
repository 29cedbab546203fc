// Rounding, integer division, mod and the seeded generator.
#include "base/numeric.h"

#include <gtest/gtest.h>

// Checks that doubles become integers by rounding halves to the even neighbour, that integer
// division and mod round both operands this way before they work, and that equal seeds give equal
// sequences within [0, 1).
TEST(Numeric, RoundsHalvesToEven) {
  const struct {
    double in;
    int32_t out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  // Values too large for the result type stop at its maximum, here 16-bit, below 32-bit.
  EXPECT_EQ(RoundToInteger(1e9), INT16_MAX);
  EXPECT_EQ(RoundHalfEven(1e20), INT32_MAX);
}

TEST(Numeric, DivisionAndModRoundTheirOperandsAndKeepTheDividendSign) {
  EXPECT_EQ(IntDiv(7, 2), 3);
  EXPECT_EQ(IntDiv(-7, 2), -3);
  EXPECT_EQ(IntDiv(7.5, 2), 4);    // 7.5 rounds to 8
  EXPECT_EQ(IntDiv(6.5, 2.5), 3);  // 6 \ 2
  EXPECT_EQ(Mod(-7, 3), -1);
  EXPECT_EQ(Mod(7, -3), 1);
  EXPECT_EQ(Mod(2.5, 2), 0);  // 2 mod 2
  EXPECT_EQ(Mod(5, 0), 0);
  // 0.4 rounds to a zero divisor, which yields 0.
  EXPECT_EQ(IntDiv(5, 0.4), 0);
}

TEST(Numeric, GeneratorRepeatsForASeedAndStaysInRange) {
  RandomGenerator a, b;
  a.Seed(12);
  b.Seed(12);
  for (int i = 0; i < 1000; ++i) {
    const float x = a.Next();
    EXPECT_EQ(x, b.Next());
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
  }
  b.Seed(13);
  a.Seed(12);
  EXPECT_NE(a.Next(), b.Next());
  // A 1-in-1 draw always succeeds.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(OneIn(a, 1));
}
