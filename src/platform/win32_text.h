#pragma once
// Windows only: the program's UTF-8 texts at the Windows API (which is UTF-16), the system's
// error texts, and the Unicode services of the system (case mapping, normalisation) that take the
// place of ICU on Windows.

#ifdef _WIN32

#include <optional>
#include <string>
#include <string_view>

namespace zeta::win32 {

// UTF-8 to the UTF-16 of the wide Windows API and back (wchar_t is 16 bits on Windows).
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// The system's text for an error code (GetLastError), without the trailing line break.
std::string SystemErrorText(unsigned long code);

enum class CaseMapping { Lower, Upper, Title };

// LCMapStringEx on a UTF-16 text. locale is a Windows locale name ("ru-RU"); an empty name is the
// invariant locale, whose rules are the same everywhere. linguistic asks for the locale's own
// casing rules. LCMapStringEx maps letter for letter; the letters whose upper or lower case is
// more than one letter ("ß" is "SS" in upper case) are expanded as Unicode's SpecialCasing has it,
// as ICU does. None when the system refuses; *error then holds the system's reason.
std::optional<std::u16string> MapCase(std::u16string_view text, CaseMapping mapping,
                                      const wchar_t* locale, bool linguistic, std::string* error);

// Unicode full case folding of a text (what ICU's u_strFoldCase gives): simple folding, except
// that the letters whose folding is more than one letter expand ("ß" folds to "ss").
std::u16string FullFold(std::u16string_view text);

// Unicode simple case folding of one code point: the invariant lower case, except for the letters
// whose folding differs from their lower case (final sigma, long s, Cherokee and a few others).
char32_t SimpleFold(char32_t c);

// NormalizeString: canonical decomposition (NFD) or composition (NFC).
std::optional<std::u16string> Normalize(std::u16string_view text, bool compose, std::string* error);

// True for the non-spacing marks (general category Mn), which accents are after decomposition.
bool IsNonSpacingMark(char32_t c);

}  // namespace zeta::win32

#endif  // _WIN32
