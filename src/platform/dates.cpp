#include "platform/dates.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <array>

namespace zeta {
namespace {

// A locale whose LC_TIME category is the environment's (LC_ALL, LC_TIME, LANG), every other
// category "C"; the C locale when the environment names one that is not installed.
class UserTimeLocale {
 public:
  UserTimeLocale() {
    handle_ = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (handle_ == static_cast<locale_t>(nullptr)) {
      handle_ = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    }
  }
  ~UserTimeLocale() {
    if (handle_ != static_cast<locale_t>(nullptr)) freelocale(handle_);
  }
  UserTimeLocale(const UserTimeLocale&) = delete;
  UserTimeLocale& operator=(const UserTimeLocale&) = delete;

  bool valid() const { return handle_ != static_cast<locale_t>(nullptr); }
  locale_t handle() const { return handle_; }

 private:
  locale_t handle_;
};

// Makes the calling thread use a locale until the scope ends: strptime has no _l variant and
// reads month and day names with the thread's locale.
class ThreadLocaleScope {
 public:
  explicit ThreadLocaleScope(locale_t locale) : previous_(uselocale(locale)) {}
  ~ThreadLocaleScope() { uselocale(previous_); }
  ThreadLocaleScope(const ThreadLocaleScope&) = delete;
  ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

 private:
  locale_t previous_;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads the whole of text with format into fields; false when text does not match it exactly.
bool ParseExactly(const char* text, const char* format, tm& fields) {
  const char* end = strptime(text, format, &fields);
  return end != nullptr && *end == '\0';
}

// Reads "<date>" or "<date> <time>" in the locale's own formats into fields. The formats are
// taken from the locale rather than given as "%x" / "%X", because glibc's strptime falls back to
// the C locale's "%m/%d/%y" for "%x", which would read "03/05/24" in a day-first locale.
bool ParseDateAndTime(const std::string& text, locale_t locale, tm& fields) {
  const char* afterDate = strptime(text.c_str(), nl_langinfo_l(D_FMT, locale), &fields);
  if (afterDate == nullptr) return false;
  if (*afterDate == '\0') return true;
  if (!IsBlank(*afterDate)) return false;
  while (IsBlank(*afterDate)) ++afterDate;
  const std::array<const char*, 3> timeFormats = {nl_langinfo_l(T_FMT, locale), "%H:%M:%S",
                                                  "%H:%M"};
  for (const char* timeFormat : timeFormats) {
    tm withTime = fields;
    if (ParseExactly(afterDate, timeFormat, withTime)) {
      fields = withTime;
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// The local time of a moment formatted by strftime_l in the given locale (the process's locale
// when none); empty when the moment has no local time.
std::string FormatMoment(std::int64_t secondsSince1970, const char* format, locale_t locale) {
  const auto moment = static_cast<time_t>(secondsSince1970);
  tm local{};
  if (localtime_r(&moment, &local) == nullptr) return {};
  std::array<char, 128> buffer{};
  const std::size_t length = locale != nullptr
                                 ? strftime_l(buffer.data(), buffer.size(), format, &local, locale)
                                 : strftime(buffer.data(), buffer.size(), format, &local);
  return std::string(buffer.data(), length);
}

std::string FormatInUserLocale(std::int64_t secondsSince1970, const char* format) {
  const UserTimeLocale locale;
  if (!locale.valid()) return {};
  return FormatMoment(secondsSince1970, format, locale.handle());
}

}  // namespace

std::string FormatUserShortDate(std::int64_t secondsSince1970) {
  return FormatInUserLocale(secondsSince1970, "%x");
}

std::string FormatUserDateTime(std::int64_t secondsSince1970) {
  return FormatInUserLocale(secondsSince1970, "%x %X");
}

std::string FormatLocalTime(std::int64_t secondsSince1970, const char* format) {
  return FormatMoment(secondsSince1970, format, static_cast<locale_t>(nullptr));
}

std::optional<std::int64_t> ParseUserDate(std::string_view text) {
  const std::string trimmed(TrimBlanks(text));
  if (trimmed.empty()) return std::nullopt;
  const UserTimeLocale locale;
  if (!locale.valid()) return std::nullopt;

  tm fields{};
  {
    const ThreadLocaleScope scope(locale.handle());
    if (!ParseDateAndTime(trimmed, locale.handle(), fields)) return std::nullopt;
  }
  tm normalized = fields;
  normalized.tm_isdst = -1;  // let the time zone rules decide
  normalized.tm_wday = -1;   // mktime sets it only when it succeeds
  const time_t moment = mktime(&normalized);
  if (normalized.tm_wday < 0) return std::nullopt;
  // mktime carries an impossible day over into the next month (31.02 -> 02.03); such a text is
  // not a date.
  if (normalized.tm_year != fields.tm_year || normalized.tm_mon != fields.tm_mon ||
      normalized.tm_mday != fields.tm_mday) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(moment);
}

}  // namespace zeta
