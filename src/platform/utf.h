#pragma once
// Conversions between the program's UTF-8 texts and UTF-16, used only at the boundaries that are
// UTF-16 by contract (the host service table, SQLite's UTF-16 interface).

#include <string>
#include <string_view>

namespace zeta {

// Malformed input (a stray continuation byte, an overlong or truncated sequence, an encoded
// surrogate, a value above U+10FFFF) becomes U+FFFD for each offending byte; nothing is dropped.
std::u16string Utf8ToUtf16(std::string_view utf8);

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Reads a NUL-terminated UTF-16 text of at most maxUnits code units (the whole buffer when no NUL
// is met); a null pointer gives an empty text.
std::string Utf16ToUtf8(const char16_t* text, std::size_t maxUnits);

}  // namespace zeta
