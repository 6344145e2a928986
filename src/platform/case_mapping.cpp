#include "platform/case_mapping.h"

#include <unicode/ustring.h>

#include <vector>

#include "platform/utf.h"

namespace zeta {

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

}  // namespace zeta
