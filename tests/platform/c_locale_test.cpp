/*
 * Checks that ParseDouble reads a number from the start of a text as strtod does in the C locale.
 * It reports how many characters it consumed through an optional out-parameter. A process locale
 * with a decimal comma must not change either result.
 */
#include "platform/c_locale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/comma_locale.h"

namespace zeta {
namespace {

struct ParseCase {
  std::string text;
  double value;
  std::size_t consumed;
};

void ExpectParses(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    // Preset to 99 so that a parser that never writes consumed fails the check, because no case
    // expects 99.
    std::size_t consumed = 99;
    EXPECT_DOUBLE_EQ(ParseDouble(c.text, &consumed), c.value) << "'" << c.text << "'";
    EXPECT_EQ(consumed, c.consumed) << "'" << c.text << "'";
  }
}

const std::vector<ParseCase> kCases = {
    {"1.25", 1.25, 4},       {"1,25", 1.0, 1},  // a comma ends the number
    {"  2.5e3x", 2500.0, 7}, {"-0.5", -0.5, 4}, {"+.5", 0.5, 3}, {"abc", 0.0, 0}, {"", 0.0, 0},
    {"  ", 0.0, 0},          {"0x10", 16.0, 4},
};

TEST(ParseDouble, ReadsLikeStrtodInTheCLocale) { ExpectParses(kCases); }

TEST(ParseDouble, IgnoresACommaLocale) {
  test::CommaLocale comma;
  ASSERT_TRUE(comma.active()) << "no comma locale installed; run tools/setup-debian.sh";
  ExpectParses(kCases);
}

TEST(ParseDouble, ReadsInfinityAndStopsAtAnEmbeddedNul) {
  EXPECT_TRUE(std::isinf(ParseDouble("inf")));
  EXPECT_DOUBLE_EQ(ParseDouble(std::string_view("7\0"
                                                "8",
                                                3)),
                   7.0);
  EXPECT_DOUBLE_EQ(ParseDouble("3.5"), 3.5);  // consumed is optional
}

}  // namespace
}  // namespace zeta
