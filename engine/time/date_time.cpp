/*
 * Converts between calendar fields and a single count of seconds from 1970-01-01 00:00:00,
 * negative for earlier dates. FromCivil turns the date into days and adds the time; the getters
 * split the count again on each call, rounding down so that dates before 1970 work too. Parsing
 * moves a shared position through the text, then Checked rejects impossible dates before
 * FromCivil, which does no checks itself.
 */
#include "engine/time/date_time.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), after H. Hinnant's algorithm.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the end.
  year -= month <= 2;
  // An era is 400 years or 146097 days, after which the calendar repeats. Subtracting 399 makes
  // the division round down for negative years.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  // Day of the March-based year from 0; the 153 / 5 term yields the uneven month starts. 1 January
  // gives month 10, so 1532 / 5 = 306.
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01. That date has era 4 and doe
  // 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  int year, month, day;
};

Civil CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // The corrections take out leap days so that each year counts as 365. For the last day of an
  // era, 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int y = static_cast<int>(yoe) + static_cast<int>(era * 400);
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Months 1 and 2 move back to the following calendar year, undoing the shift in DaysFromCivil.
  return {y + (m <= 2), m, d};
}

// C++ division cuts towards zero, so an inexact quotient of mixed signs is lowered by one: -1
// second over 86400 gives day -1, which is 1969-12-31.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

std::optional<DateTime> Checked(int year, int month, int day, int hour, int minute, int second) {
  // The month test must come before DaysInMonth, which uses the month as an array index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  return DateTime::FromCivil(year, month, day, hour, minute, second);
}

// Reads exactly `width` digits at `pos`; fails on anything else.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t width, int& out) {
  // On failure neither pos nor out changes. Signs and spaces are not digits, so they fail too.
  if (pos + width > text.size()) return false;
  int value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += width;
  out = value;
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

bool ReadTime(std::string_view text, std::size_t& pos, int& hour, int& minute, int& second) {
  return ReadDigits(text, pos, 2, hour) && Expect(text, pos, ':') && ReadDigits(text, pos, 2, minute) &&
         Expect(text, pos, ':') && ReadDigits(text, pos, 2, second);
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  // Hours, minutes and seconds are simply added, so hour 24 gives midnight of the next day.
  return DateTime(DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

int DateTime::Year() const { return CivilFromDays(FloorDiv(seconds_, kSecondsPerDay)).year; }
int DateTime::Month() const { return CivilFromDays(FloorDiv(seconds_, kSecondsPerDay)).month; }
int DateTime::Day() const { return CivilFromDays(FloorDiv(seconds_, kSecondsPerDay)).day; }
int DateTime::Hour() const { return static_cast<int>((seconds_ - FloorDiv(seconds_, kSecondsPerDay) * kSecondsPerDay) / 3600); }
// Adding 3600 after the remainder brings negative counts into range: -1 becomes 3599, so minute
// 59.
int DateTime::Minute() const { return static_cast<int>((seconds_ % 3600 + 3600) % 3600 / 60); }
int DateTime::Second() const { return static_cast<int>((seconds_ % 60 + 60) % 60); }

int DateTime::DayOfWeek() const {
  // 1970-01-01 was a Thursday.
  const std::int64_t days = FloorDiv(seconds_, kSecondsPerDay);
  // Day 0 gives 4, Thursday. Day -5 leaves a remainder of -1, which the added 7 turns into 6,
  // Saturday.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

DateTime DateTime::AddSeconds(double seconds) const {
  // Rounds to the nearest second, halves away from zero: 0.5 adds 1 and -0.5 takes 1 off.
  return DateTime(seconds_ + static_cast<std::int64_t>(std::llround(seconds)));
}

DateTime DateTime::Date() const { return DateTime(FloorDiv(seconds_, kSecondsPerDay) * kSecondsPerDay); }

std::string DateTime::ToString() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                Second());
  return buffer;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  std::size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day)) {
    return std::nullopt;
  }
  // With the date alone, the time stays at midnight. Anything after it must be a separator and a
  // full time up to the end of the text, so "2024-05-01 08:00" fails.
  if (pos < text.size()) {
    if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
    ++pos;
    if (!ReadTime(text, pos, hour, minute, second) || pos != text.size()) return std::nullopt;
  }
  // Well-formed digits can still name no real day: 2023-02-29 gives nullopt.
  return Checked(year, month, day, hour, minute, second);
}

std::string DateTime::ToMonthDayYearString() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", Month(), Day(), Year(), Hour(), Minute(),
                Second());
  return buffer;
}

std::optional<DateTime> DateTime::ParseMonthDayYear(std::string_view text) {
  std::size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Here the time is required, and only a space may separate it from the date.
  if (!ReadDigits(text, pos, 2, month) || !Expect(text, pos, '/') || !ReadDigits(text, pos, 2, day) ||
      !Expect(text, pos, '/') || !ReadDigits(text, pos, 4, year) || !Expect(text, pos, ' ') ||
      !ReadTime(text, pos, hour, minute, second) || pos != text.size()) {
    return std::nullopt;
  }
  return Checked(year, month, day, hour, minute, second);
}

}  // namespace engine
