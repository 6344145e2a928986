/*
 * Converts between UTF-8 and UTF-16 one code point at a time. DecodeUtf8 turns UTF-8 into code
 * points, written as one unit or a surrogate pair. The reverse joins surrogate pairs and encodes
 * each code point with AppendUtf8. Bad input becomes U+FFFD instead of being skipped.
 */
#include "platform/utf.h"

#include <cstdint>

namespace zeta {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// Decodes one code point starting at text[pos]; advances pos past what was consumed (one byte for a
// malformed sequence).
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  // The caller must ensure pos < text.size().
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80U) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // minimum is the smallest value this length may carry, so overlong forms are rejected below. For
  // example, C0 80 decodes to 0, which is below 0x80.
  if ((lead & 0xE0U) == 0xC0U) {
    length = 2, value = lead & 0x1FU, minimum = 0x80;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 3, value = lead & 0x0FU, minimum = 0x800;
  } else if ((lead & 0xF8U) == 0xF0U) {
    length = 4, value = lead & 0x07U, minimum = 0x10000;
  } else {
    // This is a stray continuation byte or a lead byte of 0xF8 or above.
    ++pos;
    return kReplacement;
  }
  if (pos + length > text.size()) {
    // Advancing by one byte makes the following bytes decode on their own. So a truncated E2 82 at
    // the end yields two U+FFFD.
    ++pos;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(next)) {
      ++pos;
      return kReplacement;
    }
    // Each continuation byte adds six payload bits.
    value = (value << 6U) | (next & 0x3FU);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < minimum || value > 0x10FFFF || surrogate) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return value;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0U | (cp >> 6U)));
    out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0U | (cp >> 12U)));
    out.push_back(static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
  } else {
    out.push_back(static_cast<char>(0xF0U | (cp >> 18U)));
    out.push_back(static_cast<char>(0x80U | ((cp >> 12U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
  }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      // Example: U+1F600 gives offset 0xF600. The high unit is 0xD800+0x3D=0xD83D and the low unit
      // is 0xDC00+0x200=0xDE00.
      const char32_t offset = cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800U + (offset >> 10U)));
      out.push_back(static_cast<char16_t>(0xDC00U + (offset & 0x3FFU)));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 2);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    // A high surrogate is joined only when a low surrogate follows it. A lone surrogate of either
    // kind takes the next branch.
    if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      const char32_t high = unit - 0xD800U;
      const char32_t low = utf16[i + 1] - 0xDC00U;
      AppendUtf8(out, 0x10000 + ((high << 10U) | low));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::string Utf16ToUtf8(const char16_t* text, std::size_t maxUnits) {
  if (text == nullptr) return {};
  // Without a NUL, reading stops at maxUnits, so text must hold at least that many units.
  std::size_t length = 0;
  while (length < maxUnits && text[length] != u'\0') ++length;
  return Utf16ToUtf8(std::u16string_view(text, length));
}

}  // namespace zeta
