/*
 * Checks the conversions between UTF-8 and UTF-16. Valid text must round-trip, including a code
 * point outside the basic plane that becomes a surrogate pair. Each malformed UTF-8 byte turns
 * into one replacement character, and unpaired surrogates become a replacement as well. The buffer
 * overload stops at a terminator or at the given capacity, and accepts a null pointer.
 */
#include "platform/utf.h"

#include <gtest/gtest.h>

namespace zeta {
namespace {

TEST(Utf, RoundTripsValidTexts) {
  const std::string cases[] = {
      "",
      "plugZeta",
      "Данные/Расчёты/Определение состава СУГ",
      "Ёё №1 ±0,5 °C",
      "\xF0\x9D\x84\x9E clef",  // U+1D11E, a surrogate pair in UTF-16
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text) << text;
  }
  EXPECT_EQ(Utf8ToUtf16("Пик"), u"Пик");
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9D\x84\x9E"), std::u16string({0xD834, 0xDD1E}));
}

TEST(Utf, MalformedUtf8BecomesReplacementPerByte) {
  struct Case {
    std::string input;
    std::u16string expected;
  };
  // Each byte of a bad sequence gives its own replacement, so a two-byte overlong form yields two
  // replacements and a four-byte out-of-range form yields four.
  const Case cases[] = {
      {"a\x80z", u"a\uFFFDz"},                            // stray continuation byte
      {"\xD0", u"\uFFFD"},                                // truncated two-byte sequence
      {"\xD0z", u"\uFFFDz"},                              // lead byte without continuation
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.input), c.expected) << c.input;
}

TEST(Utf, UnpairedSurrogatesBecomeReplacement) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string({0xD834, u'a'})),
            "\xEF\xBF\xBD"
            "a");
  EXPECT_EQ(Utf16ToUtf8(std::u16string({0xDD1E})), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string({u'x', 0xD834})), "x\xEF\xBF\xBD");
}

TEST(Utf, ReadsNulTerminatedBufferWithinItsCapacity) {
  // The array has a terminator after four letters, followed by more characters that must not be
  // read.
  const char16_t buffer[8] = u"Путь\0xx";
  EXPECT_EQ(Utf16ToUtf8(buffer, 8), "Путь");
  const char16_t full[3] = {u'a', u'b', u'c'};  // no terminator: stop at the capacity
  EXPECT_EQ(Utf16ToUtf8(full, 3), "abc");
  EXPECT_EQ(Utf16ToUtf8(nullptr, 10), "");
}

}  // namespace
}  // namespace zeta
