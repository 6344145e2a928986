#include "platform/case_mapping.h"

#ifdef _WIN32
#include <optional>

#include "platform/win32_text.h"
#else
#include <unicode/ustring.h>

#include <vector>
#endif

#include "platform/utf.h"

namespace zeta {

#ifdef _WIN32

namespace {

// The Windows name of a locale given as ICU names it: "ru" is Russia's Russian ("ru-RU"), an
// underscore becomes a hyphen, and the empty name is the invariant locale.
std::wstring WindowsLocaleName(const char* locale) {
  const std::string name = locale != nullptr ? locale : "";
  if (name == "ru") return L"ru-RU";
  std::wstring wide = win32::Widen(name);
  for (wchar_t& c : wide) {
    if (c == L'_') c = L'-';
  }
  return wide;
}

}  // namespace

std::string ToLower(std::string_view text, const char* locale) {
  const std::wstring name = WindowsLocaleName(locale);
  const std::optional<std::u16string> lowered = win32::MapCase(
      Utf8ToUtf16(text), win32::CaseMapping::Lower, name.c_str(), !name.empty(), nullptr);
  return lowered ? Utf16ToUtf8(*lowered) : std::string(text);
}

#else

std::string ToLower(std::string_view text, const char* locale) {
  const std::u16string source = Utf8ToUtf16(text);
  std::u16string lowered(source.size(), u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_strToLower(reinterpret_cast<UChar*>(lowered.data()), static_cast<int32_t>(lowered.size()),
                     reinterpret_cast<const UChar*>(source.data()),
                     static_cast<int32_t>(source.size()), locale, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      lowered.assign(static_cast<std::size_t>(length), u'\0');  // some letters grow when lowered
      continue;
    }
    if (U_FAILURE(status)) return std::string(text);
    lowered.resize(static_cast<std::size_t>(length));
    return Utf16ToUtf8(lowered);
  }
  return std::string(text);
}

#endif

}  // namespace zeta
