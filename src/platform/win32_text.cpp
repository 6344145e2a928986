// Windows implementation of win32_text.h (compiled only into the Windows build).

#include "platform/win32_text.h"

#include <windows.h>

#include <array>

#include "platform/format.h"
#include "platform/utf.h"

namespace zeta::win32 {

std::wstring Widen(std::string_view utf8) {
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(std::wstring_view wide) {
  return Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::string SystemErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.pop_back();
  }
  if (text.empty()) return Format("system error %u", static_cast<unsigned>(code));
  return Narrow(text);
}

namespace {

const wchar_t* WideOf(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
wchar_t* WideOf(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

void SetError(std::string* error, const char* what) {
  if (error != nullptr) *error = Format("%s: %s", what, SystemErrorText(GetLastError()));
}

// Appends one code point to UTF-16 text.
void Append(std::u16string& text, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    text.push_back(static_cast<char16_t>(c));
  }
}

// The folding of the letters whose simple case folding is not their lower case.
std::optional<char32_t> FoldingException(char32_t c) {
  switch (c) {
    case 0x00B5: return 0x03BC;  // micro sign
    case 0x017F: return 0x0073;  // long s
    case 0x0130: return 0x0130;  // capital I with dot: no simple folding
    case 0x0345: return 0x03B9;
    case 0x03C2: return 0x03C3;  // final sigma
    case 0x03D0: return 0x03B2;
    case 0x03D1: return 0x03B8;
    case 0x03D5: return 0x03C6;
    case 0x03D6: return 0x03C0;
    case 0x03F0: return 0x03BA;
    case 0x03F1: return 0x03C1;
    case 0x03F5: return 0x03B5;
    case 0x1E9B: return 0x1E61;
    case 0x1FBE: return 0x03B9;
    // Old Cyrillic letter variants fold to the ordinary letters.
    case 0x1C80: return 0x0432;
    case 0x1C81: return 0x0434;
    case 0x1C82: return 0x043E;
    case 0x1C83: return 0x0441;
    case 0x1C84: return 0x0442;
    case 0x1C85: return 0x0442;
    case 0x1C86: return 0x044A;
    case 0x1C87: return 0x0463;
    case 0x1C88: return 0xA64B;
    default: break;
  }
  // Cherokee folds to its capital letters, the opposite of lower case.
  if (c >= 0x13A0 && c <= 0x13F5) return c;
  if (c >= 0x13F8 && c <= 0x13FD) return c - 8;
  if (c >= 0xAB70 && c <= 0xABBF) return c - 0xAB70 + 0x13A0;
  return std::nullopt;
}

struct Expansion {
  char16_t letter;
  const char16_t* upper;   // upper case
  const char16_t* title;   // title case (the first letter of a word)
  const char16_t* folded;  // full case folding
};

// The letters of SpecialCasing.txt (unconditional mappings) and CaseFolding.txt (status F) whose
// mapping is more than one letter, outside the Greek letters with iota subscript.
constexpr Expansion kExpansions[] = {
    {u'\u00DF', u"SS", u"Ss", u"ss"},                 // sharp s
    {u'\u1E9E', nullptr, nullptr, u"ss"},             // capital sharp s
    {u'\u0149', u"\u02BCN", u"\u02BCN", u"\u02BCn"},  // n preceded by apostrophe
    {u'\u01F0', u"J\u030C", u"J\u030C", u"j\u030C"},  // j with caron
    {u'\u0390', u"\u0399\u0308\u0301", u"\u0399\u0308\u0301", u"\u03B9\u0308\u0301"},
    {u'\u03B0', u"\u03A5\u0308\u0301", u"\u03A5\u0308\u0301", u"\u03C5\u0308\u0301"},
    {u'\u0587', u"\u0535\u0552", u"\u0535\u0582", u"\u0565\u0582"},  // Armenian ech-yiwn
    {u'\u1E96', u"H\u0331", u"H\u0331", u"h\u0331"},
    {u'\u1E97', u"T\u0308", u"T\u0308", u"t\u0308"},
    {u'\u1E98', u"W\u030A", u"W\u030A", u"w\u030A"},
    {u'\u1E99', u"Y\u030A", u"Y\u030A", u"y\u030A"},
    {u'\u1E9A', u"A\u02BE", u"A\u02BE", u"a\u02BE"},
    {u'\uFB00', u"FF", u"Ff", u"ff"},  // Latin ligatures
    {u'\uFB01', u"FI", u"Fi", u"fi"},
    {u'\uFB02', u"FL", u"Fl", u"fl"},
    {u'\uFB03', u"FFI", u"Ffi", u"ffi"},
    {u'\uFB04', u"FFL", u"Ffl", u"ffl"},
    {u'\uFB05', u"ST", u"St", u"st"},
    {u'\uFB06', u"ST", u"St", u"st"},
    {u'\uFB13', u"\u0544\u0546", u"\u0544\u0576", u"\u0574\u0576"},  // Armenian ligatures
    {u'\uFB14', u"\u0544\u0535", u"\u0544\u0565", u"\u0574\u0565"},
    {u'\uFB15', u"\u0544\u053B", u"\u0544\u056B", u"\u0574\u056B"},
    {u'\uFB16', u"\u054E\u0546", u"\u054E\u0576", u"\u057E\u0576"},
    {u'\uFB17', u"\u0544\u053D", u"\u0544\u056D", u"\u0574\u056D"},
};

const Expansion* ExpansionOf(char16_t letter) {
  for (const Expansion& expansion : kExpansions) {
    if (expansion.letter == letter) return &expansion;
  }
  return nullptr;
}

bool IsLetterOrDigit(char16_t unit) {
  WORD type = 0;
  return GetStringTypeW(CT_CTYPE1, reinterpret_cast<const wchar_t*>(&unit), 1, &type) &&
         (type & (C1_ALPHA | C1_DIGIT)) != 0;
}

// Words, for title case, are runs of letters and digits; an apostrophe, a full stop or a colon
// between two letters stays inside the word ("o'neil" is one word), as in Unicode's word breaks.
bool StartsWord(std::u16string_view text, std::size_t i) {
  if (i == 0) return true;
  if (IsLetterOrDigit(text[i - 1])) return false;
  const char16_t between = text[i - 1];
  const bool joins = between == u'\'' || between == u'\u2019' || between == u'.' ||
                     between == u':' || between == u'\u00B7';
  return !(joins && i >= 2 && IsLetterOrDigit(text[i - 2]));
}

// The letters LCMapStringEx left as they were (source and mapped are letter for letter) replaced
// by their expansions. In lower case only capital I with dot above expands ("i" and the dot), as
// everywhere but in Turkish and Azeri.
std::u16string Expand(std::u16string_view source, const std::u16string& mapped, CaseMapping mapping,
                      bool turkic) {
  std::u16string result;
  result.reserve(mapped.size());
  for (std::size_t i = 0; i < mapped.size(); ++i) {
    const char16_t letter = i < source.size() ? source[i] : u'\0';
    if (mapping == CaseMapping::Lower) {
      if (letter == u'\u0130' && !turkic) {
        result += u"i\u0307";
        continue;
      }
    } else if (const Expansion* expansion = ExpansionOf(letter)) {
      const bool wordStart = StartsWord(source, i);
      const char16_t* replacement =
          mapping == CaseMapping::Upper || !wordStart ? expansion->upper : expansion->title;
      if (mapping == CaseMapping::Title && !wordStart) replacement = nullptr;  // stays lower
      if (replacement != nullptr) {
        result += replacement;
        continue;
      }
    }
    result += mapped[i];
  }
  return result;
}

}  // namespace

std::u16string FullFold(std::u16string_view text) {
  std::u16string folded;
  folded.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char16_t unit = text[pos];
    if (const Expansion* expansion = ExpansionOf(unit)) {
      folded += expansion->folded;
      ++pos;
      continue;
    }
    if (unit == u'\u0130') {  // capital I with dot above: "i" and the dot
      folded += u"i\u0307";
      ++pos;
      continue;
    }
    char32_t c = unit;
    ++pos;
    if (unit >= 0xD800 && unit <= 0xDBFF && pos < text.size() && text[pos] >= 0xDC00 &&
        text[pos] <= 0xDFFF) {
      c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
          (static_cast<char32_t>(text[pos++]) - 0xDC00);
    }
    Append(folded, SimpleFold(c));
  }
  return folded;
}

namespace {

// One LCMapStringEx call with the given flags.
std::optional<std::u16string> MapWith(std::u16string_view text, DWORD flags, const wchar_t* locale,
                                      std::string* error) {
  const int length = static_cast<int>(text.size());
  const int needed =
      LCMapStringEx(locale, flags, WideOf(text.data()), length, nullptr, 0, nullptr, nullptr, 0);
  if (needed <= 0) {
    SetError(error, "LCMapStringEx");
    return std::nullopt;
  }
  std::u16string result(static_cast<std::size_t>(needed), u'\0');
  const int written = LCMapStringEx(locale, flags, WideOf(text.data()), length,
                                    WideOf(result.data()), needed, nullptr, nullptr, 0);
  if (written <= 0) {
    SetError(error, "LCMapStringEx");
    return std::nullopt;
  }
  result.resize(static_cast<std::size_t>(written));
  return result;
}

// The title case of the four Latin digraph letters (DŽ Dž dž and the like), which differs from
// their upper case; other letters' title case is their upper case.
char16_t TitleOf(char16_t source, char16_t upper) {
  if (source >= 0x01C4 && source <= 0x01C6) return 0x01C5;
  if (source >= 0x01C7 && source <= 0x01C9) return 0x01C8;
  if (source >= 0x01CA && source <= 0x01CC) return 0x01CB;
  if (source >= 0x01F1 && source <= 0x01F3) return 0x01F2;
  return upper;
}

}  // namespace

std::optional<std::u16string> MapCase(std::u16string_view text, CaseMapping mapping,
                                      const wchar_t* locale, bool linguistic, std::string* error) {
  if (text.empty()) return std::u16string();
  const DWORD casing = linguistic ? LCMAP_LINGUISTIC_CASING : 0;
  const std::wstring_view name = locale != nullptr ? locale : L"";
  const bool turkic = name.substr(0, 2) == L"tr" || name.substr(0, 2) == L"az";
  std::optional<std::u16string> result;
  if (mapping == CaseMapping::Title) {
    // Not every system has LCMAP_TITLECASE: the first letter of each word (a run of letters and
    // digits) takes its upper case, every other letter its lower case.
    const std::optional<std::u16string> lower =
        MapWith(text, LCMAP_LOWERCASE | casing, locale, error);
    const std::optional<std::u16string> upper =
        MapWith(text, LCMAP_UPPERCASE | casing, locale, error);
    if (!lower || !upper) return std::nullopt;
    if (lower->size() != text.size() || upper->size() != text.size()) return lower;
    result = *lower;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (StartsWord(text, i)) (*result)[i] = TitleOf(text[i], (*upper)[i]);
    }
  } else {
    result =
        MapWith(text, (mapping == CaseMapping::Lower ? LCMAP_LOWERCASE : LCMAP_UPPERCASE) | casing,
                locale, error);
    if (!result) return std::nullopt;
  }
  if (result->size() != text.size()) return result;  // not letter for letter: leave it so
  return Expand(text, *result, mapping, turkic);
}

char32_t SimpleFold(char32_t c) {
  if (const std::optional<char32_t> folded = FoldingException(c)) return *folded;
  std::u16string unit;
  Append(unit, c);
  const std::optional<std::u16string> lowered =
      MapCase(unit, CaseMapping::Lower, LOCALE_NAME_INVARIANT, false, nullptr);
  if (!lowered || lowered->empty() || lowered->size() != unit.size()) return c;
  if (lowered->size() == 2) {
    return 0x10000 + ((static_cast<char32_t>((*lowered)[0]) - 0xD800) << 10) +
           (static_cast<char32_t>((*lowered)[1]) - 0xDC00);
  }
  return (*lowered)[0];
}

std::optional<std::u16string> Normalize(std::u16string_view text, bool compose,
                                        std::string* error) {
  if (text.empty()) return std::u16string();
  const NORM_FORM form = compose ? NormalizationC : NormalizationD;
  const int length = static_cast<int>(text.size());
  int capacity = NormalizeString(form, WideOf(text.data()), length, nullptr, 0);
  // The first answer is an estimate; the system asks for more with ERROR_INSUFFICIENT_BUFFER.
  for (int attempt = 0; attempt < 4 && capacity > 0; ++attempt) {
    std::u16string result(static_cast<std::size_t>(capacity), u'\0');
    const int written =
        NormalizeString(form, WideOf(text.data()), length, WideOf(result.data()), capacity);
    if (written > 0) {
      result.resize(static_cast<std::size_t>(written));
      return result;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    capacity = -written > capacity ? -written : capacity * 2;
  }
  SetError(error, "NormalizeString");
  return std::nullopt;
}

bool IsNonSpacingMark(char32_t c) {
  std::u16string unit;
  Append(unit, c);
  std::array<WORD, 2> types{};
  if (!GetStringTypeW(CT_CTYPE3, WideOf(unit.data()), static_cast<int>(unit.size()),
                      types.data())) {
    return false;
  }
  return (types[0] & C3_NONSPACING) != 0;
}

}  // namespace zeta::win32
