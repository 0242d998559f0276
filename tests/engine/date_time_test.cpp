/*
 * Checks that dates survive the trip through both text forms, that malformed texts give no value,
 * and that arithmetic crosses day, month and year borders. A clock moved by hand is checked last,
 * for steps shorter than a second.
 */
#include <gtest/gtest.h>

#include "engine/time/date_time.h"
#include "engine/time/wall_clock.h"

namespace engine {
namespace {

TEST(DateTimeTest, TextFormsRoundTripToTheSecond) {
  const DateTime moment = DateTime::FromCivil(2019, 1, 5, 14, 3, 7);
  EXPECT_EQ(moment.ToString(), "2019-01-05 14:03:07");
  EXPECT_EQ(DateTime::Parse(moment.ToString()), moment);
  EXPECT_EQ(moment.ToMonthDayYearString(), "01/05/2019 14:03:07");
  EXPECT_EQ(DateTime::ParseMonthDayYear("01/05/2019 14:03:07"), moment);
  EXPECT_EQ(DateTime::Parse("2019-01-01"), DateTime::FromCivil(2019, 1, 1));
}

TEST(DateTimeTest, RejectsTextsThatAreNotDates) {
  // Covers impossible dates as well as sloppy ones: missing zero padding, a time without seconds
  // and trailing characters.
  for (const char* text : {"", "2019-13-01", "2019-02-30", "2019-1-1", "2019-01-01 25:00:00", "yesterday",
                           "2019-01-01 10:00", "2019-01-01 10:00:00x"}) {
    EXPECT_FALSE(DateTime::Parse(text).has_value()) << text;
  }
  EXPECT_FALSE(DateTime::ParseMonthDayYear("13/01/2019 00:00:00").has_value());
}

TEST(DateTimeTest, CalendarArithmetic) {
  const DateTime newYearsEve = DateTime::FromCivil(2023, 12, 31, 23, 59, 0);
  const DateTime next = newYearsEve.AddSeconds(120);
  EXPECT_EQ(next, DateTime::FromCivil(2024, 1, 1, 0, 1, 0));
  EXPECT_TRUE(newYearsEve.IsEarlierDayThan(next));
  EXPECT_FALSE(next.IsEarlierDayThan(newYearsEve));
  EXPECT_EQ(DateTime::FromCivil(2024, 2, 28).AddDays(1), DateTime::FromCivil(2024, 2, 29));
  EXPECT_DOUBLE_EQ(next.DaysSince(newYearsEve), 120.0 / 86400.0);
  // Days count from Sunday as 0.
  EXPECT_EQ(DateTime::FromCivil(2026, 12, 23).DayOfWeek(), 3);  // a Wednesday
  // One hour before 1970 the count of seconds is negative, so the hour must be rounded down, not
  // towards zero.
  EXPECT_EQ(DateTime::FromCivil(1969, 12, 31, 23, 0, 0).Hour(), 23);
}

TEST(WallClockTest, ManualClockAccumulatesFractionsOfSeconds) {
  ManualClock clock(DateTime::FromCivil(2024, 1, 1));
  // Dropping the fraction at each step would leave the clock standing still.
  for (int i = 0; i < 60; ++i) clock.Advance(1.0 / 60);
  EXPECT_EQ(clock.Now(), DateTime::FromCivil(2024, 1, 1, 0, 0, 1));
}

}  // namespace
}  // namespace engine
