#pragma once
// Dates as the user writes them: the short date format of the user's LC_TIME locale (taken from
// the environment, as the desktop sets it; on Windows the user's locale in the system settings),
// in local time. The process locale is never changed, so number formatting elsewhere keeps its
// C-locale rules.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace zeta {

// The user's short date ("%x" of the environment's LC_TIME locale) of a moment given in seconds
// since 1970-01-01 UTC, in local time; empty when the moment cannot be represented.
std::string FormatUserShortDate(std::int64_t secondsSince1970);
// The user's short date, a blank and the user's time ("%x %X" of the LC_TIME locale), in local
// time; empty when the moment cannot be represented.
std::string FormatUserDateTime(std::int64_t secondsSince1970);

// A moment given in seconds since 1970-01-01 UTC in local time, written with a strftime format of
// numeric fields ("%d.%m.%y  %R"), which read the same in every locale; empty when the moment
// cannot be represented.
std::string FormatLocalTime(std::int64_t secondsSince1970, const char* format);

// The calendar fields of a moment in local time; all zero when the moment has no local time.
std::tm LocalCalendarTime(std::int64_t secondsSince1970);

// Reads a date in the user's short date format, optionally followed by a time (the locale's time
// format, "HH:MM:SS" or "HH:MM"), as local time; seconds since 1970-01-01 UTC. Blanks around the
// text are allowed; anything else left over, a day that does not exist (31.02) or an empty text
// gives none. A date without a time means its midnight.
std::optional<std::int64_t> ParseUserDate(std::string_view text);

}  // namespace zeta
