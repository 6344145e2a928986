// Lower case by the Russian rules, as the catalogue's alias lookup uses it (ICU on Linux,
// LCMapStringEx on Windows: the same answers).

#include "platform/case_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeta {
namespace {

struct LowerCase {
  std::string text;
  std::string expected;
};

TEST(CaseMapping, LowersRussianAndLatinLettersAndLeavesTheRest) {
  const std::vector<LowerCase> cases = {
      {"", ""},
      {"ПРОПАН", "пропан"},
      {"Изо-Бутан", "изо-бутан"},
      {"ЁЛКА Ёж ёж", "ёлка ёж ёж"},
      {"н-БУТАН C4H10", "н-бутан c4h10"},
      {"ÀÉÎÕÜ Ç", "àéîõü ç"},
      {"№ 12,5 % (об.)", "№ 12,5 % (об.)"},
      {"ЪЬЭЮЯ ІЇЄ", "ъьэюя іїє"},
  };
  for (const LowerCase& c : cases) EXPECT_EQ(ToLower(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace zeta
