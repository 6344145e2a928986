#pragma once
// Locale-aware case mapping of UTF-8 texts (ICU on Linux, LCMapStringEx on Windows), independent
// of the process locale.

#include <string>
#include <string_view>

namespace zeta {

// Lower case by the rules of the given locale ("ru" for the Russian rules the catalogue's alias
// lookup uses).
std::string ToLower(std::string_view text, const char* locale = "ru");

}  // namespace zeta
