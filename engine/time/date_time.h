#pragma once
// A local calendar date-time to the second. It carries no time zone: the game's dates are the
// device's local clock readings, compared and stepped as civil time so a daylight-saving change
// never shifts a stored stamp.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
 public:
  DateTime() = default;
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  int Year() const;
  int Month() const;  // 1..12
  int Day() const;    // 1..31
  int Hour() const;
  int Minute() const;
  int Second() const;
  int DayOfWeek() const;  // 0 = Sunday

  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
  // Midnight at the start of this date.
  DateTime Date() const;

  // Difference in seconds, this minus other.
  double SecondsSince(const DateTime& other) const { return static_cast<double>(seconds_ - other.seconds_); }
  double DaysSince(const DateTime& other) const { return SecondsSince(other) / 86400.0; }

  bool IsSameDay(const DateTime& other) const { return Date() == other.Date(); }
  // Year, month and day compared in that order; the time of day takes no part.
  bool IsEarlierDayThan(const DateTime& other) const { return Date() < other.Date(); }

  auto operator<=>(const DateTime&) const = default;

  // The stored form of the game: "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;
  // Reads "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss" or a bare "yyyy-MM-dd" (midnight).
  static std::optional<DateTime> Parse(std::string_view text);

  // The culture-independent form "MM/dd/yyyy HH:mm:ss".
  std::string ToMonthDayYearString() const;
  static std::optional<DateTime> ParseMonthDayYear(std::string_view text);

 private:
  explicit DateTime(std::int64_t seconds) : seconds_(seconds) {}
  std::int64_t seconds_ = 0;
};

}  // namespace engine
