/*
 * Tests the values that the savers tie to the calendar: the extra-reward allowance, sign-in and
 * lock dates, and wheel tickets. The tests plant values under raw keys in the store or write
 * through a saver's setter, then read back through its getter. The getters can write too,
 * refilling a count or replacing a stamp, so the order of reads matters. The clock stands at
 * 2024-05-15 14:30 until a test moves it with SetNow, and OpenDiskCopy tells what has been saved
 * from what only the store in memory holds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/log.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/slots_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/support/store_fixture.h"

namespace tavrin {
namespace {

using engine::DateTime;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using DailyRefillTest = test_support::StoreFixture;

// A write counts only when it lowers the allowance, and it is clamped at zero. From 30, writing 31
// is ignored and -5 gives 0; the later 3 is then above the current value and is ignored as well.
TEST_F(DailyRefillTest, ExtraRewardAllowanceOnlyGoesDownWithinADay) {
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 30);
  APPSaver::TodayExtraRewardTimes(31);
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 30);
  EXPECT_FALSE(store_->HasKey("Tavrin_LastGetExtraDate")) << "an ignored write stamps nothing";
  APPSaver::TodayExtraRewardTimes(-5);
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 0);
  EXPECT_EQ(OpenDiskCopy()->GetString("Tavrin_LastGetExtraDate"), "2024-05-15 14:30:00");
  APPSaver::TodayExtraRewardTimes(3);
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 0);
}

// The refill depends on the calendar day, not on elapsed time: two minutes across midnight turn 29
// back into 30. The stamp's day must lie before today, so putting the clock back from the 15th to
// the 13th leaves 12 and earns no refill.
TEST_F(DailyRefillTest, ExtraRewardAllowanceRefillsAfterMidnightButNotWhenTheClockWentBack) {
  SetNow(DateTime::FromCivil(2024, 5, 14, 23, 59));
  APPSaver::TodayExtraRewardTimes(29);
  SetNow(DateTime::FromCivil(2024, 5, 15, 0, 1));
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 30);

  APPSaver::TodayExtraRewardTimes(12);
  SetNow(DateTime::FromCivil(2024, 5, 13, 9, 0));
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 12) << "a stamp in the future is no earlier day";
}

// The cases sit on borders where a shortcut would fail. A stamp from 23:59:59 last night is an
// earlier day after under fifteen hours, while one from 00:00:00 today is not. December to January
// breaks a comparison of months alone, and 2025-01-01 against March 2024 shows that the year
// decides first.
TEST_F(DailyRefillTest, TomorrowComparesCalendarDaysOnly) {
  struct Case {
    DateTime now;
    const char* stored;
    bool tomorrow;
  };
  const DateTime midMay = DateTime::FromCivil(2024, 5, 15, 14, 30);
  const Case cases[] = {
      {midMay, "", true},
      {midMay, "2024-05-14 23:59:59", true},
      {midMay, "2024-05-15 00:00:00", false},
      {midMay, "2024-05-15 23:00:00", false},
      {midMay, "2024-06-01 00:00:00", false},
      {DateTime::FromCivil(2024, 1, 1, 0, 0), "2023-12-31 23:59:59", true},
      {DateTime::FromCivil(2024, 3, 1, 8, 0), "2024-02-28 08:00:00", true},
      {DateTime::FromCivil(2024, 3, 1, 8, 0), "2025-01-01", false},
  };
  for (const Case& c : cases) {
    SetNow(c.now);
    // Planted directly because the setter stamps the current time and could not produce these
    // dates.
    store_->SetString("Tavrin_LastGetExtraDate", c.stored);
    EXPECT_EQ(APPSaver::Tomorrow(), c.tomorrow) << "stored " << c.stored << " now " << c.now.ToString();
  }
}

// Reading an absent date yields this time yesterday and stores it, but does not count as a
// sign-in. Each write adds one to the day counter whatever date it carries, so writing today and
// then tomorrow makes 2.
TEST_F(DailyRefillTest, SignDateStartsYesterdayAndEverySignInCountsADay) {
  EXPECT_EQ(APPSaver::LastSignDate(), DateTime::FromCivil(2024, 5, 14, 14, 30));
  EXPECT_EQ(OpenDiskCopy()->GetString("Tavrin_LastSignDate"), "2024-05-14 14:30:00") << "stored and saved";
  EXPECT_EQ(APPSaver::LastSignDay(), 0);
  APPSaver::LastSignDate(Now());
  APPSaver::LastSignDate(Now().AddDays(1));
  EXPECT_EQ(APPSaver::LastSignDay(), 2);
  EXPECT_EQ(APPSaver::LastSignDate(), DateTime::FromCivil(2024, 5, 16, 14, 30));
  EXPECT_EQ(OpenDiskCopy()->GetInt("Tavrin_CurrentSignDay"), 2);

  // Adding one to this value would overflow a signed int, which is undefined behaviour in C++.
  store_->SetInt("Tavrin_CurrentSignDay", INT_MAX);
  APPSaver::LastSignDate(Now());
  EXPECT_EQ(APPSaver::LastSignDay(), INT_MAX) << "the day counter saturates instead of wrapping";
}

// One date value of a saver, reached through plain function pointers so that the same test body
// can run on each of them.
struct DateProperty {
  const char* key;
  DateTime (*get)();
  void (*set)(const DateTime&);
  double fallbackDays;  // the absent-key value, in days from now
  // Whether a read that falls back also writes the fallback under the key.
  bool storesFallback;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DateProperty. Without it a failure would print the struct as raw bytes.
void PrintTo(const DateProperty& p, std::ostream* os) { *os << p.key; }

class DatePropertyTest : public test_support::StoreFixture, public ::testing::WithParamInterface<DateProperty> {};

// The absent case has to come first, since each later step leaves text under the key.
TEST_P(DatePropertyTest, AbsentOrDamagedTextFallsBackAndAWrittenValueReadsBack) {
  const DateProperty& p = GetParam();
  const DateTime fallback = Now().AddDays(p.fallbackDays);
  EXPECT_EQ(p.get(), fallback);
  EXPECT_EQ(store_->HasKey(p.key), p.storesFallback);

  store_->SetString(p.key, "15/05/2024 garbage");
  // Capturing starts just before the read of the damaged text, so the one expected error belongs
  // to that read.
  engine::LogCapture log;
  EXPECT_EQ(p.get(), fallback);
  EXPECT_THAT(test_support::ErrorTexts(log),
              ElementsAre("Read " + std::string(p.key) + " Error : stored text is not a date-time."));
  if (p.storesFallback) {
    EXPECT_EQ(store_->GetString(p.key), fallback.ToString()) << "the damaged text is replaced";
  }

  // The one-digit month, day, minute and second show that the stored text is padded with zeros.
  const DateTime written = DateTime::FromCivil(2019, 1, 5, 14, 3, 7);
  p.set(written);
  // Checked before the getter runs, so the setter alone must have saved the value.
  EXPECT_EQ(OpenDiskCopy()->GetString(p.key), "2019-01-05 14:03:07");
  EXPECT_EQ(p.get(), written);
}

// The lambdas pick the getter or the setter out of overloads with one name, and they convert to
// function pointers because they capture nothing. The last argument cuts the seven characters of
// "Tavrin_" from the key, so the first case is named LastSignDate and has no underscore.
INSTANTIATE_TEST_SUITE_P(
    Savers, DatePropertyTest,
    ::testing::Values(
        DateProperty{"Tavrin_LastSignDate", [] { return APPSaver::LastSignDate(); },
                     [](const DateTime& v) { APPSaver::LastSignDate(v); }, -1, true},
        DateProperty{"Tavrin_DiceLastRevertEnergyDate", [] { return DiceSaver::LastRevertEnergyDate(); },
                     [](const DateTime& v) { DiceSaver::LastRevertEnergyDate(v); }, 0, true},
        DateProperty{"Tavrin_ScratchLockDate", [] { return ScratchSaver::ScratchLockDate(); },
                     [](const DateTime& v) { ScratchSaver::ScratchLockDate(v); }, 0, false},
        DateProperty{"Tavrin_SlotsLockDate", [] { return SlotsSaver::SlotsLockDate(); },
                     [](const DateTime& v) { SlotsSaver::SlotsLockDate(v); }, 0, false},
        DateProperty{"Tavrin_WheelLockDate", [] { return WheelSaver::WheelLastLockDate(); },
                     [](const DateTime& v) { WheelSaver::WheelLastLockDate(v); }, 0, false}),
    [](const auto& test) { return std::string(test.param.key).substr(7); });

using WheelTicketsTest = test_support::StoreFixture;

// Unlike the extra-reward allowance, tickets may rise above their daily 15. If the refill left the
// stamp at 10 May, the next read would refill again and turn the granted 17 back into 15.
TEST_F(WheelTicketsTest, ARefillStampsItsDaySoGrantsThatDayAreKept) {
  store_->SetString("Tavrin_WheelLastUseDate", "2024-05-10 09:00:00");
  store_->SetInt("Tavrin_WheelTicket", 3);
  EXPECT_EQ(WheelSaver::WheelTickets(), 15) << "a stamp from an earlier day refills";
  EXPECT_EQ(store_->GetString("Tavrin_WheelLastUseDate"), "2024-05-15 14:30:00") << "the refill stamps today";
  WheelSaver::WheelTickets(17);
  EXPECT_EQ(store_->GetInt("Tavrin_WheelTicket"), 17);
  EXPECT_EQ(WheelSaver::WheelTickets(), 17) << "a grant on the refill day is kept";

  WheelSaver::WheelTickets(14);
  EXPECT_EQ(store_->GetString("Tavrin_WheelLastUseDate"), "2024-05-15 14:30:00");
  EXPECT_EQ(WheelSaver::WheelTickets(), 14);
  WheelSaver::WheelTickets(16);
  EXPECT_EQ(WheelSaver::WheelTickets(), 16) << "a grant after today's spend is kept today";

  // One second into the new day the 16 tickets become 15: a refill sets the count, it does not add
  // to it. A negative write reads back as zero.
  SetNow(DateTime::FromCivil(2024, 5, 16, 0, 0, 1));
  EXPECT_EQ(WheelSaver::WheelTickets(), 15);
  WheelSaver::WheelTickets(-4);
  EXPECT_EQ(WheelSaver::WheelTickets(), 0);
}

TEST_F(WheelTicketsTest, FirstReadStampsTodayAndAWriteWaitsForTheNextSave) {
  EXPECT_EQ(WheelSaver::WheelTickets(), 15);
  EXPECT_EQ(store_->GetString("Tavrin_WheelLastUseDate"), "2024-05-15 14:30:00");

  WheelSaver::WheelTickets(10);
  EXPECT_EQ(WheelSaver::WheelTickets(), 10);
  // Every read saves the count it returns; the spend written after it is not flushed.
  WheelSaver::WheelTickets(9);
  // The store already holds 9 while the disk still has the 10 saved by the read above. A process
  // ending here without a save would come back with 10.
  EXPECT_EQ(OpenDiskCopy()->GetInt("Tavrin_WheelTicket"), 10);
  store_->Save();
  EXPECT_EQ(OpenDiskCopy()->GetInt("Tavrin_WheelTicket"), 9);
}

// A damaged stamp must not act like an old one, which would refill the 4 tickets to 15.
TEST_F(WheelTicketsTest, DamagedStampIsLoggedAndTreatedAsAbsent) {
  store_->SetString("Tavrin_WheelLastUseDate", "yesterday");
  store_->SetInt("Tavrin_WheelTicket", 4);
  engine::LogCapture log;
  EXPECT_EQ(WheelSaver::WheelTickets(), 4) << "the stamp becomes today, so the stored count holds";
  EXPECT_THAT(test_support::ErrorTexts(log),
              ElementsAre("Read Tavrin_WheelLastUseDate Error : stored text is not a date-time."));
  // Cleared so that the second read is judged by its own messages alone.
  log.Clear();
  EXPECT_EQ(WheelSaver::WheelTickets(), 4);
  EXPECT_THAT(test_support::ErrorTexts(log), IsEmpty()) << "the damaged stamp was replaced";
}

}  // namespace
}  // namespace tavrin
