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
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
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

}  // namespace

std::optional<std::u16string> MapCase(std::u16string_view text, CaseMapping mapping,
                                      const wchar_t* locale, bool linguistic, std::string* error) {
  if (text.empty()) return std::u16string();
  DWORD flags = mapping == CaseMapping::Lower   ? LCMAP_LOWERCASE
                : mapping == CaseMapping::Upper ? LCMAP_UPPERCASE
                                                : LCMAP_TITLECASE;
  if (linguistic) flags |= LCMAP_LINGUISTIC_CASING;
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
