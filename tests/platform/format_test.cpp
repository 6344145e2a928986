/*
 * Checks Format, a printf-style formatter. Numbers must come out exactly as printf prints them in
 * the C locale, even while the process uses a decimal comma. Text widths and precisions count
 * UTF-8 characters rather than bytes, and arguments of a mismatched type are converted. Faulty
 * specifications stay visible in the output, and huge widths are capped.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "platform/comma_locale.h"

namespace zeta {
namespace {

struct Case {
  std::string actual;
  std::string expected;
};

// Reports the failing index, because the actual strings are built before any check runs and carry
// no label of their own.
void ExpectAll(const std::vector<Case>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
  }
}

// Built inside a function so that each test formats anew: the comma-locale test needs every Format
// call to run while its locale is active.
std::vector<Case> NumberCases() {
  return {
      {Format("%.*f", 3, 1.23456), "1.235"},
      {Format("%.*f", 0, 2.5), "2"},  // round half to even, as printf does
      {Format("%.*f", 2, -0.004), "-0.00"},
      {Format("%4.2f", 3.14159), "3.14"},
      {Format("%4.2f", 1.5), "1.50"},
      {Format("%6.2f|", 1.5), "  1.50|"},
      {Format("%-6.1f|", 1.5), "1.5   |"},
      {Format("%4.1f", -40.0), "-40.0"},
      {Format("%f", 0.1), "0.100000"},
      {Format("%e", 12345.678), "1.234568e+04"},
      {Format("%g", 0.0001), "0.0001"},
      {Format("%i", 42), "42"},
      {Format("%d", -7), "-7"},
      {Format("%+05d", 42), "+0042"},
      {Format("%d.%d.%d.%d", 1, 1, 0, 15), "1.1.0.15"},
      {Format("%u", -1), "4294967295"},
      {Format("%x|%X|%o", 255, 255, 8), "ff|FF|10"},
      {Format("%lld", INT64_C(9000000000)), "9000000000"},
      {Format("%i%%", 5), "5%"},
      {Format("%%"), "%"},
  };
}

TEST(Format, PrintsNumbersAsPrintfInTheCLocale) { ExpectAll(NumberCases()); }

TEST(Format, PrintsAPointUnderACommaLocale) {
  test::CommaLocale comma;
  ASSERT_TRUE(comma.active()) << "no comma locale installed; run tools/setup-debian.sh";
  char direct[32];
  // Formats directly with snprintf first, to prove that the installed locale really prints a
  // comma; otherwise the later checks for a point would prove nothing.
  std::snprintf(direct, sizeof direct, "%.1f", 1.5);
  ASSERT_STREQ(direct, "1,5") << "the locale does not use a decimal comma";
  ExpectAll(NumberCases());
  EXPECT_EQ(Format("В расчете при температуре=%4.2f не включен %s", 15.0, "ethene"),
            "В расчете при температуре=15.00 не включен ethene");
}

TEST(Format, TextsCountCharactersNotBytes) {
  ExpectAll({
      {Format("%s", "Пропан"), "Пропан"},
      {Format("Пик '%s' не найден", "C3"), "Пик 'C3' не найден"},
      {Format("%6s|", "Пр"), "    Пр|"},
      {Format("%-6s|", "Пр"), "Пр    |"},
      {Format("%.2s", "Пропан"), "Пр"},
      {Format("%*s|", -4, "a"), "a   |"},
      {Format("%c%c", 'o', "ёж"), "oё"},
      {Format("%s", std::string("строка")), "строка"},
      {Format("%s", static_cast<const char*>(nullptr)), ""},
      {Format("%s \r\n\t%s\r\n", "Ошибка!", "текст"), "Ошибка! \r\n\tтекст\r\n"},
  });
}

TEST(Format, ArgumentsOfTheWrongTypeAreConverted) {
  ExpectAll({
      {Format("%s", 1.5), "1.5"},
      {Format("%s", 42), "42"},
      {Format("%f", 2), "2.000000"},
      {Format("%d", 2.9), "2"},
      {Format("%d", -2.9), "-2"},
      {Format("%d", "text"), "0"},
      {Format("%i", true), "1"},
  });
}

TEST(Format, FaultyFormatsShowInsteadOfVanishing) {
  ExpectAll({
      {Format("%i. %s", 1), "1. %s"},   // missing argument
      {Format("%.*f", 2), "%.*f"},      // missing value after the precision
      {Format("a %y b", 1), "a %y b"},  // unknown conversion
      {Format("100%"), "100%"},         // lone percent at the end
      {Format("%i", 1, 2, 3), "1"},     // extra arguments are ignored
      {Format("no conversions"), "no conversions"},
  });
}

TEST(Format, HugeWidthsAreBounded) {
  // The width is capped, so the padded result is 100000 characters long. The precision is capped
  // at the same count of digits, which the leading "1." turns into 100002.
  EXPECT_EQ(Format("%*d", 1 << 30, 1).size(), 100000U);
  EXPECT_EQ(Format("%.*f", 1 << 30, 1.0).size(), 100002U);
}

}  // namespace
}  // namespace zeta
