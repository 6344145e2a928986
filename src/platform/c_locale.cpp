#include "platform/c_locale.h"

#include <locale.h>
#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zeta {
namespace {

locale_t CLocale() {
  static const locale_t cLocale = [] {
    locale_t created = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (created == static_cast<locale_t>(nullptr))
      throw std::runtime_error("newlocale(\"C\") failed");
    return created;
  }();
  return cLocale;
}

}  // namespace

CLocaleScope::CLocaleScope() : previous_(uselocale(CLocale())) {}

CLocaleScope::~CLocaleScope() { uselocale(static_cast<locale_t>(previous_)); }

double ParseDouble(std::string_view text, std::size_t* consumed) {
  const std::string terminated(text);  // strtod needs a NUL-terminated text
  char* end = nullptr;
  const double value = strtod_l(terminated.c_str(), &end, CLocale());
  if (consumed != nullptr) *consumed = static_cast<std::size_t>(end - terminated.c_str());
  return value;
}

}  // namespace zeta
