#include "platform/dates.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <time.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zeta {
namespace {

#ifdef _WIN32
// On Windows the user's locale is a system setting a process cannot change for itself (the
// Windows tests run with the user locale Russian, see docs/windows-build.md): the object only
// tells whether the user's locale is the one named ("ru_RU.UTF-8" is "ru-RU").
class EnvironmentLocale {
 public:
  explicit EnvironmentLocale(const char* name) {
    std::string wanted(name);
    wanted = wanted.substr(0, wanted.find('.'));
    for (char& c : wanted) {
      if (c == '_') c = '-';
    }
    wchar_t user[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = GetUserDefaultLocaleName(user, LOCALE_NAME_MAX_LENGTH);
    const std::string userName(user, user + (length > 0 ? length - 1 : 0));
    available_ = userName == wanted;
  }
  bool available() const { return available_; }

 private:
  bool available_ = false;
};
#else
// Points the environment's locale variables at another locale for the life of the object, as the
// desktop session would set them; the process locale itself is left alone.
class EnvironmentLocale {
 public:
  explicit EnvironmentLocale(const char* name) {
    if (const char* previous = std::getenv("LC_ALL")) previous_ = previous;
    setenv("LC_ALL", name, 1);
    const locale_t probe = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(nullptr));
    available_ = probe != static_cast<locale_t>(nullptr);
    if (available_) freelocale(probe);
  }
  ~EnvironmentLocale() {
    if (previous_) {
      setenv("LC_ALL", previous_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  EnvironmentLocale(const EnvironmentLocale&) = delete;
  EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;

  // False when the machine has no such locale (tools/setup-debian.sh generates ru_RU.UTF-8).
  bool available() const { return available_; }

 private:
  std::optional<std::string> previous_;
  bool available_ = false;
};
#endif

constexpr const char* kRussian = "ru_RU.UTF-8";

// Seconds since 1970 of a local date and time.
#ifdef _WIN32
// Through the system's time zone rules: the C runtime's mktime may stop at 2038.
std::int64_t LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(year);
  local.wMonth = static_cast<WORD>(month);
  local.wDay = static_cast<WORD>(day);
  local.wHour = static_cast<WORD>(hour);
  local.wMinute = static_cast<WORD>(minute);
  local.wSecond = static_cast<WORD>(second);
  SYSTEMTIME utc{};
  FILETIME file{};
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) ||
      !SystemTimeToFileTime(&utc, &file)) {
    return -1;
  }
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / 10'000'000) - 11'644'473'600;
}
#else
std::int64_t LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;
  return static_cast<std::int64_t>(mktime(&fields));
}
#endif

struct Day {
  int year;
  int month;
  int day;
};

const std::vector<Day> kDays = {
    {1970, 1, 2}, {1999, 12, 31}, {2000, 2, 29}, {2024, 3, 5}, {2026, 12, 13}, {2038, 1, 20},
};

void ExpectRoundTrips() {
  for (const Day& d : kDays) {
    const std::int64_t midnight = LocalTime(d.year, d.month, d.day);
    // Any moment of the day reads back as its midnight: the short date has no time.
    const std::string text = FormatUserShortDate(midnight + 13 * 3600 + 5);
    ASSERT_FALSE(text.empty()) << d.year << "-" << d.month << "-" << d.day;
    EXPECT_EQ(ParseUserDate(text), midnight) << text;
  }
}

TEST(UserDates, RoundTripInTheEnvironmentLocale) { ExpectRoundTrips(); }

TEST(UserDates, RoundTripInARussianEnvironment) {
  EnvironmentLocale russian(kRussian);
  ASSERT_TRUE(russian.available()) << "no ru_RU.UTF-8 locale; run tools/setup-debian.sh";
  ExpectRoundTrips();
}

TEST(UserDates, FollowTheEnvironmentsShortDateFormat) {
  EnvironmentLocale russian(kRussian);
  ASSERT_TRUE(russian.available()) << "no ru_RU.UTF-8 locale; run tools/setup-debian.sh";
  EXPECT_EQ(FormatUserShortDate(LocalTime(2024, 3, 5, 10)), "05.03.2024");
#ifndef _WIN32  // a Windows process cannot switch the user's locale
  {
    EnvironmentLocale c("C");
    EXPECT_EQ(FormatUserShortDate(LocalTime(2024, 3, 5, 10)), "03/05/24");
  }
#endif
}

TEST(UserDates, LeaveTheProcessAndThreadLocaleAlone) {
  EnvironmentLocale russian(kRussian);
  const std::string processLocale = std::setlocale(LC_ALL, nullptr);
#ifndef _WIN32
  const locale_t threadLocale = uselocale(static_cast<locale_t>(nullptr));
#endif
  FormatUserShortDate(0);
  ParseUserDate("05.03.2024 10:00");
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale);
#ifndef _WIN32
  EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), threadLocale);
#endif
}

struct ParseCase {
  const char* text;
  std::optional<std::int64_t> expected;
};

TEST(UserDates, ReadADateWithAnOptionalTimeAndNothingElse) {
  EnvironmentLocale russian(kRussian);
  ASSERT_TRUE(russian.available()) << "no ru_RU.UTF-8 locale; run tools/setup-debian.sh";
  const std::vector<ParseCase> cases = {
      {"05.03.2024", LocalTime(2024, 3, 5)},
      {"  05.03.2024\t", LocalTime(2024, 3, 5)},
      {"5.3.2024", LocalTime(2024, 3, 5)},
      {"05.03.2024 14:30", LocalTime(2024, 3, 5, 14, 30)},
      {"05.03.2024 14:30:15", LocalTime(2024, 3, 5, 14, 30, 15)},
      {"05.03.2024   14:30:15  ", LocalTime(2024, 3, 5, 14, 30, 15)},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"not a date", std::nullopt},
      {"05.03.2024x", std::nullopt},
      {"05.03.2024 noon", std::nullopt},
      {"05.03.2024 14:30 extra", std::nullopt},
      {"05.03.2024 25:00", std::nullopt},
      {"31.02.2024", std::nullopt},
      {"03/05/24", std::nullopt},  // another locale's format
      {"12.5", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(ParseUserDate(c.text), c.expected) << "'" << c.text << "'";
  }
}

}  // namespace
}  // namespace zeta
