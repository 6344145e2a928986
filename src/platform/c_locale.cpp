#include "platform/c_locale.h"

#include <locale.h>
#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zeta {

#ifdef _WIN32

// The C runtime of Windows has no uselocale: the thread is given a locale of its own
// (_configthreadlocale), set to "C", and both are put back at the end of the scope.
namespace {

struct SavedThreadLocale {
  int mode;
  std::string locale;
};

}  // namespace

CLocaleScope::CLocaleScope() {
  auto* saved = new SavedThreadLocale{_configthreadlocale(_ENABLE_PER_THREAD_LOCALE), {}};
  const char* current = setlocale(LC_ALL, nullptr);
  saved->locale = current != nullptr ? current : "C";
  setlocale(LC_ALL, "C");
  previous_ = saved;
}

CLocaleScope::~CLocaleScope() {
  auto* saved = static_cast<SavedThreadLocale*>(previous_);
  setlocale(LC_ALL, saved->locale.c_str());
  if (saved->mode != _ENABLE_PER_THREAD_LOCALE) _configthreadlocale(saved->mode);
  delete saved;
}

double ParseDouble(std::string_view text, std::size_t* consumed) {
  const std::string terminated(text);  // strtod needs a NUL-terminated text
  const CLocaleScope scope;
  char* end = nullptr;
  const double value = std::strtod(terminated.c_str(), &end);
  if (consumed != nullptr) *consumed = static_cast<std::size_t>(end - terminated.c_str());
  return value;
}

#else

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

#endif

}  // namespace zeta
