/*
 * Checks that the GOST 33012 repeatability limit, repeatability value and relative error each pick
 * the first formula row whose lower bound the mass fraction meets, and return -1 below 0.001.
 */
#include "calc/gost33012.h"

#include <gtest/gtest.h>

namespace zeta {
namespace {

TEST(Gost33012Tables, EachMeanTakesTheFirstRowThatHolds) {
  struct Case {
    double w;
    double limitTwo, valueThree, relError;
  };
  // Each expected value is written as the formula of its row. 99.9 and 50 fall in other rows than
  // 99.8 and 60, and 0.000999 and 0 fall in none.
  const Case cases[] = {
      {99.8, 2.5 - 0.022 * 99.8, 0.9 - 0.008 * 99.8, 3.6 - 0.032 * 99.8},
      {99.9, 2.8 - 0.03 * 99.9, 1.0 - 0.01 * 99.9, 4.5 - 0.05 * 99.9},  // above 99.8: "w > 10"
      {60.0, 2.5 - 0.022 * 60, 0.9 - 0.008 * 60, 3.6 - 0.032 * 60},
      {50.0, 2.8 - 0.03 * 50, 1.0 - 0.01 * 50, 4.5 - 0.05 * 50},  // exactly 50: "w > 10"
      {10.0, 7.2 - 0.4 * 10, 2.6 - 0.15 * 10, 10 - 0.6 * 10},
      {1.0, 14.4 - 7.5 * 1, 5.2 - 2.7 * 1, 21 - 11 * 1.0},
      {0.1, 21 - 69 * 0.1, 7.5 - 25 * 0.1, 30 - 100 * 0.1},
      {0.001, 21 - 69 * 0.001, 7.5 - 25 * 0.001, 30 - 100 * 0.001},
      {0.000999, -1, -1, -1},
      {0.0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    // The inputs are streamed into each failure message, so a failing row names its mass fraction.
    EXPECT_DOUBLE_EQ(RepeatabilityLimit33012(c.w), c.limitTwo) << c.w;
    EXPECT_DOUBLE_EQ(RepeatabilityValue33012(c.w), c.valueThree) << c.w;
    EXPECT_DOUBLE_EQ(RelativeError33012(c.w), c.relError) << c.w;
  }
}

}  // namespace
}  // namespace zeta
