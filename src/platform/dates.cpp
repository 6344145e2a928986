#include "platform/dates.h"

#ifdef _WIN32
#include <windows.h>

#include <time.h>

#include <array>
#include <cstdint>
#include <cwctype>

#include "platform/win32_text.h"
#else
#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <array>
#endif

namespace zeta {

#ifdef _WIN32

// On Windows the user's formats are those of the user's locale in the system settings
// (GetDateFormatEx, GetLocaleInfoEx), the counterpart of the desktop's LC_TIME on Linux.
namespace {

// Local time through the system's time zone rules rather than the C runtime's mktime and
// localtime, which some runtimes limit to the years before 2038.
constexpr std::int64_t kFileTimeTicksPerSecond = 10'000'000;
constexpr std::int64_t kFileTimeSecondsTo1970 = 11'644'473'600;  // 1601-01-01 to 1970-01-01

std::optional<SYSTEMTIME> UtcOf(std::int64_t secondsSince1970) {
  const std::int64_t seconds = secondsSince1970 + kFileTimeSecondsTo1970;
  if (seconds < 0 || seconds > INT64_MAX / kFileTimeTicksPerSecond) return std::nullopt;
  const auto ticks = static_cast<std::uint64_t>(seconds * kFileTimeTicksPerSecond);
  FILETIME file{static_cast<DWORD>(ticks & 0xFFFFFFFFU), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{};
  if (!FileTimeToSystemTime(&file, &utc)) return std::nullopt;
  return utc;
}

std::optional<tm> LocalFields(std::int64_t secondsSince1970) {
  const std::optional<SYSTEMTIME> utc = UtcOf(secondsSince1970);
  SYSTEMTIME local{};
  if (!utc || !SystemTimeToTzSpecificLocalTime(nullptr, &*utc, &local)) return std::nullopt;
  static constexpr std::array<int, 12> kDaysBefore = {0,   31,  59,  90,  120, 151,
                                                      181, 212, 243, 273, 304, 334};
  const bool leap = (local.wYear % 4 == 0 && local.wYear % 100 != 0) || local.wYear % 400 == 0;
  tm fields{};
  fields.tm_year = local.wYear - 1900;
  fields.tm_mon = local.wMonth - 1;
  fields.tm_mday = local.wDay;
  fields.tm_hour = local.wHour;
  fields.tm_min = local.wMinute;
  fields.tm_sec = local.wSecond;
  fields.tm_wday = local.wDayOfWeek;
  fields.tm_yday = kDaysBefore[static_cast<std::size_t>(local.wMonth - 1)] + local.wDay - 1 +
                   (leap && local.wMonth > 2 ? 1 : 0);
  fields.tm_isdst = -1;
  return fields;
}

// The moment of a local date and time; none when the date does not exist (31.02).
std::optional<std::int64_t> MomentOfLocal(int year, int month, int day, int hour, int minute,
                                          int second) {
  if (year < 1601 || year > 30827) return std::nullopt;
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(year);
  local.wMonth = static_cast<WORD>(month);
  local.wDay = static_cast<WORD>(day);
  local.wHour = static_cast<WORD>(hour);
  local.wMinute = static_cast<WORD>(minute);
  local.wSecond = static_cast<WORD>(second);
  FILETIME check{};
  if (!SystemTimeToFileTime(&local, &check)) return std::nullopt;  // no such day
  SYSTEMTIME utc{};
  FILETIME file{};
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) ||
      !SystemTimeToFileTime(&utc, &file)) {
    return std::nullopt;
  }
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / kFileTimeTicksPerSecond) - kFileTimeSecondsTo1970;
}

SYSTEMTIME SystemTimeOf(const tm& local) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(local.tm_year + 1900);
  time.wMonth = static_cast<WORD>(local.tm_mon + 1);
  time.wDay = static_cast<WORD>(local.tm_mday);
  time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time.wHour = static_cast<WORD>(local.tm_hour);
  time.wMinute = static_cast<WORD>(local.tm_min);
  time.wSecond = static_cast<WORD>(local.tm_sec);
  return time;
}

std::string UserShortDate(const SYSTEMTIME& time) {
  std::array<wchar_t, 128> buffer{};
  const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr,
                                     buffer.data(), static_cast<int>(buffer.size()), nullptr);
  return length > 0
             ? win32::Narrow(std::wstring_view(buffer.data(), static_cast<std::size_t>(length - 1)))
             : std::string();
}

std::string UserTime(const SYSTEMTIME& time) {
  std::array<wchar_t, 128> buffer{};
  const int length = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, buffer.data(),
                                     static_cast<int>(buffer.size()));
  return length > 0
             ? win32::Narrow(std::wstring_view(buffer.data(), static_cast<std::size_t>(length - 1)))
             : std::string();
}

std::wstring UserLocaleText(LCTYPE type) {
  std::array<wchar_t, 128> buffer{};
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer.data(),
                                     static_cast<int>(buffer.size()));
  return length > 0 ? std::wstring(buffer.data(), static_cast<std::size_t>(length - 1))
                    : std::wstring();
}

// The C runtime's strftime knows only the C89 conversions; the C99 shorthands are spelt out.
std::string ExpandFormat(const char* format) {
  std::string expanded;
  for (const char* c = format; *c != '\0'; ++c) {
    if (*c == '%' && c[1] != '\0') {
      switch (c[1]) {
        case 'R':
          expanded += "%H:%M";
          ++c;
          continue;
        case 'T':
          expanded += "%H:%M:%S";
          ++c;
          continue;
        case 'D':
          expanded += "%m/%d/%y";
          ++c;
          continue;
        case 'F':
          expanded += "%Y-%m-%d";
          ++c;
          continue;
        default:
          expanded += *c;
          expanded += c[1];
          ++c;
          continue;
      }
    }
    expanded += *c;
  }
  return expanded;
}

struct DateFields {
  int year = -1;
  int month = -1;
  int day = -1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int afternoon = -1;  // -1 without an AM/PM designator, 0 for AM, 1 for PM
  bool twelveHour = false;
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Reads minDigits to maxDigits decimal digits at text[pos].
bool ReadNumber(std::wstring_view text, std::size_t& pos, std::size_t minDigits,
                std::size_t maxDigits, int& value) {
  std::size_t digits = 0;
  value = 0;
  while (pos < text.size() && digits < maxDigits && text[pos] >= L'0' && text[pos] <= L'9') {
    value = value * 10 + (text[pos] - L'0');
    ++pos;
    ++digits;
  }
  return digits >= minDigits;
}

bool ReadDesignator(std::wstring_view text, std::size_t& pos, const std::wstring& designator) {
  if (designator.empty() || text.size() - pos < designator.size()) return false;
  for (std::size_t i = 0; i < designator.size(); ++i) {
    if (std::towlower(text[pos + i]) != std::towlower(designator[i])) return false;
  }
  pos += designator.size();
  return true;
}

// The two-digit year "yy" in the window the user's settings give (the largest year it stands
// for, 2049 unless changed).
int FullYear(int twoDigits) {
  DWORD maximum = 0;
  if (GetCalendarInfoEx(LOCALE_NAME_USER_DEFAULT, CAL_GREGORIAN, nullptr,
                        CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr, 0, &maximum) == 0 ||
      maximum < 99) {
    maximum = 2049;
  }
  const int top = static_cast<int>(maximum);
  int year = top - top % 100 + twoDigits;
  if (year > top) year -= 100;
  return year;
}

// Reads text from pos by a date or time picture of the Windows locale settings (d dd M MM y yy
// yyyy H HH h hh m mm s ss t tt, 'quoted' literals, any other character standing for itself);
// false when text does not follow it. Month and day names are not read.
bool ReadPicture(std::wstring_view picture, std::wstring_view text, std::size_t& pos,
                 DateFields& fields) {
  for (std::size_t p = 0; p < picture.size();) {
    const wchar_t letter = picture[p];
    if (letter == L'\'') {
      ++p;
      while (p < picture.size()) {
        if (picture[p] == L'\'') {
          if (p + 1 < picture.size() && picture[p + 1] == L'\'') {
            ++p;
          } else {
            break;
          }
        }
        if (pos >= text.size() || text[pos] != picture[p]) return false;
        ++pos;
        ++p;
      }
      ++p;  // the closing quote
      continue;
    }
    std::size_t run = 1;
    while (p + run < picture.size() && picture[p + run] == letter) ++run;
    switch (letter) {
      case L'd':
        if (run > 2 || !ReadNumber(text, pos, 1, 2, fields.day)) return false;
        break;
      case L'M':
        if (run > 2 || !ReadNumber(text, pos, 1, 2, fields.month)) return false;
        break;
      case L'y':
        if (run <= 2) {
          if (!ReadNumber(text, pos, 1, 2, fields.year)) return false;
          fields.year = FullYear(fields.year);
        } else if (!ReadNumber(text, pos, 4, 4, fields.year)) {
          return false;
        }
        break;
      case L'H':
      case L'h':
        if (run > 2 || !ReadNumber(text, pos, 1, 2, fields.hour)) return false;
        fields.twelveHour = letter == L'h';
        break;
      case L'm':
        if (run > 2 || !ReadNumber(text, pos, 1, 2, fields.minute)) return false;
        break;
      case L's':
        if (run > 2 || !ReadNumber(text, pos, 1, 2, fields.second)) return false;
        break;
      case L't':
        if (ReadDesignator(text, pos, UserLocaleText(LOCALE_S1159))) {
          fields.afternoon = 0;
        } else if (ReadDesignator(text, pos, UserLocaleText(LOCALE_S2359))) {
          fields.afternoon = 1;
        } else {
          return false;
        }
        break;
      case L'g': return false;  // eras are not read
      default:
        for (std::size_t i = 0; i < run; ++i) {
          if (pos >= text.size() || text[pos] != letter) return false;
          ++pos;
        }
        break;
    }
    p += run;
  }
  return true;
}

// Reads "<date>" or "<date> <time>" in the user's own formats into fields.
bool ParseDateAndTime(std::wstring_view text, DateFields& fields) {
  std::size_t pos = 0;
  if (!ReadPicture(UserLocaleText(LOCALE_SSHORTDATE), text, pos, fields)) return false;
  if (fields.year < 0 || fields.month < 0 || fields.day < 0) return false;
  if (pos == text.size()) return true;
  if (!IsBlank(text[pos])) return false;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  const std::array<std::wstring, 3> timeFormats = {UserLocaleText(LOCALE_STIMEFORMAT), L"H:mm:ss",
                                                   L"H:mm"};
  for (const std::wstring& timeFormat : timeFormats) {
    DateFields withTime = fields;
    std::size_t timePos = pos;
    if (!timeFormat.empty() && ReadPicture(timeFormat, text, timePos, withTime) &&
        timePos == text.size()) {
      if (withTime.twelveHour || withTime.afternoon >= 0) {
        if (withTime.hour < 1 || withTime.hour > 12) continue;
        withTime.hour %= 12;
        if (withTime.afternoon == 1) withTime.hour += 12;
      }
      if (withTime.hour > 23 || withTime.minute > 59 || withTime.second > 60) continue;
      fields = withTime;
      return true;
    }
  }
  return false;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FormatUserShortDate(std::int64_t secondsSince1970) {
  const std::optional<tm> local = LocalFields(secondsSince1970);
  return local ? UserShortDate(SystemTimeOf(*local)) : std::string();
}

std::string FormatUserDateTime(std::int64_t secondsSince1970) {
  const std::optional<tm> local = LocalFields(secondsSince1970);
  if (!local) return {};
  const SYSTEMTIME time = SystemTimeOf(*local);
  const std::string date = UserShortDate(time);
  const std::string clock = UserTime(time);
  return date.empty() || clock.empty() ? std::string() : date + " " + clock;
}

std::string FormatLocalTime(std::int64_t secondsSince1970, const char* format) {
  const std::optional<tm> local = LocalFields(secondsSince1970);
  if (!local) return {};
  std::array<char, 128> buffer{};
  const std::size_t length =
      strftime(buffer.data(), buffer.size(), ExpandFormat(format).c_str(), &*local);
  return std::string(buffer.data(), length);
}

std::tm LocalCalendarTime(std::int64_t secondsSince1970) {
  return LocalFields(secondsSince1970).value_or(tm{});
}

std::optional<std::int64_t> ParseUserDate(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return std::nullopt;
  DateFields fields;
  if (!ParseDateAndTime(win32::Widen(trimmed), fields)) return std::nullopt;
  if (fields.second > 59) return std::nullopt;  // SYSTEMTIME has no leap second
  return MomentOfLocal(fields.year, fields.month, fields.day, fields.hour, fields.minute,
                       fields.second);
}

#else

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

std::tm LocalCalendarTime(std::int64_t secondsSince1970) {
  const auto moment = static_cast<time_t>(secondsSince1970);
  tm local{};
  localtime_r(&moment, &local);
  return local;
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

#endif

}  // namespace zeta
