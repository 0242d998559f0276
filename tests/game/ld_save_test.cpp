/*
 * Checks that an LD_Data record survives storage as one JSON string, and that absent or damaged
 * text still yields a usable record. A read parses the text, fills bad members from a new record,
 * logs them in one error and stores the repaired result; a save replaces the whole string. The
 * tests plant text through store_, read it through LD_Save, and compare the record, the log and
 * the stored text. Stored flags and two number-to-text helpers follow at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/log.h"
#include "game/core/savers/ld_save.h"
#include "game/luckydraw/ld_utils.h"
#include "game/support/store_fixture.h"

namespace tavrin {
namespace {

using engine::DateTime;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Must stay in step with kKnownJson, which spells out the same record. Single-digit days, hours
// and minutes make a lost leading zero show.
LD_Data KnownRecord() {
  LD_Data data;
  data.Ticket = 3;
  data.PhoneDebris = 45;
  data.PlayTime = 7;
  data.MoreTimesTask = {{true, LD_TaskType::PlayDiceTime, 10, false}, {false, LD_TaskType::WatchVideo, 3, false}};
  data.MoreDebrisTask = {{false, LD_TaskType::SlotsPlayCount, 15, true}};
  data.SignDay = 2;
  data.LastSignDate = DateTime::FromCivil(2019, 1, 5, 14, 3, 7);
  data.LastPlayDate = DateTime::FromCivil(2019, 12, 17, 8, 5, 9);
  data.todayPlayDiceTime = 11;
  data.todayPlayDiceCircle = 2;
  data.todayWatchVideoTime = 1;
  data.scratchCount = 4;
  data.wheelCount = 5;
  data.slotsCount = 6;
  data.signHasNotice = true;
  data.lastOpenAppDate = DateTime::FromCivil(2024, 5, 15, 23, 59, 59);
  return data;
}

// Compared as text, so member order and spacing matter. Task types are stored by number
// (PlayDiceTime 0, WatchVideo 2, SlotsPlayCount 5), so renumbering the enum would change the
// meaning of saved records.
constexpr const char* kKnownJson =
    R"({"Ticket":3,"PhoneDebris":45,"PlayTime":7,)"
    R"("MoreTimesTask":[{"_TaskHasGetReward":true,"_TaskType":0,"_TaskNeedNum":10,"_TaskHasNotice":false},)"
    R"({"_TaskHasGetReward":false,"_TaskType":2,"_TaskNeedNum":3,"_TaskHasNotice":false}],)"
    R"("MoreDebrisTask":[{"_TaskHasGetReward":false,"_TaskType":5,"_TaskNeedNum":15,"_TaskHasNotice":true}],)"
    R"("SignDay":2,"LastSignDate":"01/05/2019 14:03:07","LastPlayDate":"12/17/2019 08:05:09",)"
    R"("todayPlayDiceTime":11,"todayPlayDiceCircle":2,"todayWatchVideoTime":1,"scratchCount":4,"wheelCount":5,)"
    R"("slotsCount":6,"signHasNotice":true,"lastOpenAppDate":"05/15/2024 23:59:59"})";

using LDSaveTest = test_support::StoreFixture;

TEST_F(LDSaveTest, RecordIsStoredInItsExactJsonFormAndReadsBackWhole) {
  LD_Save::Save_LD_Data(KnownRecord());
  EXPECT_EQ(OpenDiskCopy()->GetString("LD_Save_Data"), kKnownJson);
  EXPECT_EQ(LD_Save::Get_LD_Data(), KnownRecord());
}

// The clock stands at 15 May 2024, 14:30. A new record dates the last sign-in and the last play
// one day back, but the last opening today.
TEST_F(LDSaveTest, FirstAccessBuildsTheNewRecordAndStoresIt) {
  const LD_Data first = LD_Save::Get_LD_Data();
  EXPECT_EQ(first.Ticket, 0);
  EXPECT_TRUE(first.MoreTimesTask.empty());
  EXPECT_EQ(first.LastSignDate, DateTime::FromCivil(2024, 5, 14, 14, 30));
  EXPECT_EQ(first.LastPlayDate, DateTime::FromCivil(2024, 5, 14, 14, 30));
  EXPECT_EQ(first.lastOpenAppDate, DateTime::FromCivil(2024, 5, 15, 14, 30));
  EXPECT_THAT(OpenDiskCopy()->GetString("LD_Save_Data"), HasSubstr(R"("LastSignDate":"05/14/2024 14:30:00")"));
  // An hour later a record built afresh would carry 15:30, so equality shows that the stored one
  // was read.
  clock_->Advance(3600);
  EXPECT_EQ(LD_Save::Get_LD_Data(), first) << "the second access reads the stored record, dates to the second";
}

// A save writes the whole record, not just the changed members. b was read while Ticket was 0, so
// saving it overwrites the 5 saved from a.
TEST_F(LDSaveTest, EachCopyIsIndependentAndTheLaterSaveWins) {
  LD_Data a = LD_Save::Get_LD_Data();
  LD_Data b = LD_Save::Get_LD_Data();
  a.Ticket = 5;
  LD_Save::Save_LD_Data(a);
  b.PhoneDebris = 9;
  LD_Save::Save_LD_Data(b);
  const LD_Data now = LD_Save::Get_LD_Data();
  EXPECT_EQ(now.Ticket, 0);
  EXPECT_EQ(now.PhoneDebris, 9);
}

TEST_F(LDSaveTest, DamagedRecordIsLoggedAndReplacedByANewOne) {
  // Among these are text cut short, a root that is not an object, a number too big for 32 bits
  // (4294967296 is 2^32) and a date that does not exist, 30 February.
  const char* cases[] = {
      R"({"Ticket":3,)",
      R"([1,2,3])",
      R"({"Ticket":"3"})",
      R"({"Ticket":4294967296})",
      R"({"signHasNotice":1})",
      R"({"LastSignDate":"2019-01-05 14:03:07"})",
      R"({"LastPlayDate":"02/30/2019 00:00:00"})",
      R"({"MoreTimesTask":{}})",
      R"({"MoreTimesTask":[{"_TaskType":6}]})",
      R"({"MoreDebrisTask":[{"_TaskNeedNum":1.5}]})",
      R"({"MoreDebrisTask":[7]})",
  };
  for (const char* stored : cases) {
    store_->SetString("LD_Save_Data", stored);
    // Created inside the loop so that each case counts only its own errors.
    engine::LogCapture log;
    const LD_Data record = LD_Save::Get_LD_Data();
    EXPECT_EQ(record.Ticket, 0) << stored;
    EXPECT_EQ(record.LastSignDate, Now().AddDays(-1)) << stored;
    ASSERT_THAT(test_support::ErrorTexts(log), SizeIs(1)) << stored;
    EXPECT_THAT(test_support::ErrorTexts(log)[0], HasSubstr("Read LD_Save_Data Error : ")) << stored;
    EXPECT_EQ(store_->GetString("LD_Save_Data"), LD_Save::ToJson(record)) << "the new record replaces " << stored;
  }
}

TEST_F(LDSaveTest, DamageMessageNamesTheMember) {
  // The first row is sound, so the message must name index 1, counting from 0.
  store_->SetString("LD_Save_Data", R"({"MoreTimesTask":[{"_TaskType":0},{"_TaskType":"dice"}]})");
  engine::LogCapture log;
  LD_Save::Get_LD_Data();
  EXPECT_THAT(test_support::ErrorTexts(log),
              ElementsAre("Read LD_Save_Data Error : MoreTimesTask[1]._TaskType is not an LD_TaskType; these fields "
                          "fell back to a new record's values."));
}

TEST_F(LDSaveTest, EachDamagedFieldFallsBackAloneAndTheRestIsKept) {
  // Four members are bad: a string for a flag, SignDay 9 above its limit of 7, a date with month
  // 13, and a negative count. One error lists them all.
  store_->SetString("LD_Save_Data",
                    R"({"Ticket":7,"PhoneDebris":35,"PlayTime":4,"MoreTimesTask":[{"_TaskHasGetReward":true,)"
                    R"("_TaskType":1,"_TaskNeedNum":3,"_TaskHasNotice":false},{"_TaskHasGetReward":"yes","_TaskType":2,)"
                    R"("_TaskNeedNum":5,"_TaskHasNotice":false}],"SignDay":9,"LastSignDate":"05/10/2024 09:00:00",)"
                    R"("LastPlayDate":"13/05/2024 10:00:00","scratchCount":-2,"wheelCount":3})");
  engine::LogCapture log;
  const LD_Data record = LD_Save::Get_LD_Data();
  EXPECT_EQ(record.Ticket, 7);
  EXPECT_EQ(record.PhoneDebris, 35);
  EXPECT_EQ(record.PlayTime, 4);
  ASSERT_EQ(record.MoreTimesTask.size(), 2u);
  EXPECT_TRUE(record.MoreTimesTask[0]._TaskHasGetReward);
  EXPECT_FALSE(record.MoreTimesTask[1]._TaskHasGetReward) << "the damaged member falls back";
  EXPECT_EQ(record.MoreTimesTask[1]._TaskNeedNum, 5) << "the row's other members are kept";
  EXPECT_EQ(record.SignDay, 0);
  EXPECT_EQ(record.LastSignDate, DateTime::FromCivil(2024, 5, 10, 9, 0));
  EXPECT_EQ(record.LastPlayDate, Now().AddDays(-1));
  EXPECT_EQ(record.scratchCount, 0);
  EXPECT_EQ(record.wheelCount, 3);
  EXPECT_THAT(test_support::ErrorTexts(log),
              ElementsAre("Read LD_Save_Data Error : MoreTimesTask[1]._TaskHasGetReward is not true or false, SignDay "
                          "is 9, out of range 0..7, LastPlayDate is not a MM/dd/yyyy HH:mm:ss date-time, scratchCount "
                          "is -2, out of range 0..2147483647; these fields fell back to a new record's values."));
  log.Clear();
  EXPECT_EQ(LD_Save::Get_LD_Data(), record) << "the repaired record is stored";
  EXPECT_TRUE(log.Lines().empty()) << "so the damage is reported once";
}

// An absent or unknown member is not damage: nothing is logged and the filled-in date is not
// stored. Read on 15 May it gives 14 May, and on 18 May it gives 17 May.
TEST_F(LDSaveTest, MembersMissingFromTheStoredObjectKeepTheNewRecordValues) {
  store_->SetString("LD_Save_Data", R"({"Ticket":8,"Unknown":true})");
  engine::LogCapture log;
  const LD_Data record = LD_Save::Get_LD_Data();
  EXPECT_EQ(record.Ticket, 8);
  EXPECT_EQ(record.LastPlayDate, Now().AddDays(-1));
  EXPECT_EQ(log.Lines().size(), 0u);
  // A date the text lacks is the clock's at each read, not the one read before.
  SetNow(Now().AddDays(3));
  EXPECT_EQ(LD_Save::Get_LD_Data().LastPlayDate, Now().AddDays(-1));
}

struct FlagProperty {
  const char* key;
  int (*get)();
  void (*set)(int);
  int defaultValue;
};

// The property's name also serves as its store key, so the two must match. The unary plus turns
// each captureless lambda into a plain function pointer.
#define LD_FLAG(Name, Default) \
  FlagProperty { #Name, +[] { return LD_Save::Name(); }, +[](int v) { LD_Save::Name(v); }, Default }

TEST_F(LDSaveTest, FlagsDefaultStoreNegativesAsZeroAndSave) {
  const FlagProperty flags[] = {
      LD_FLAG(RefreshTask, 1),   LD_FLAG(PhoneTaskSign, 0), LD_FLAG(PhoneTaskSign2, 0),
      LD_FLAG(PhoneTaskTip1, 0), LD_FLAG(PhoneTaskTip2, 0), LD_FLAG(PhoneTaskTip3, 0),
      LD_FLAG(PhoneTaskTip4, 0), LD_FLAG(PhoneTaskTip5, 0), LD_FLAG(PhoneTaskTip6, 0),
  };
  for (const FlagProperty& flag : flags) {
    EXPECT_EQ(flag.get(), flag.defaultValue) << flag.key;
    flag.set(1);
    // The fallback of -1 tells a missing key from a stored value. RefreshTask already defaults to
    // 1, so its getter alone could not prove the save.
    EXPECT_EQ(OpenDiskCopy()->GetInt(flag.key, -1), 1) << flag.key;
    flag.set(-4);
    EXPECT_EQ(flag.get(), 0) << flag.key;
  }
}

// 105 tenths give 10.5. Whole pieces drop the decimal, 20 giving 2, but zero keeps it. INT_MIN has
// no positive counterpart in an int, so negating it there would overflow.
TEST(LDUtilsTest, PhoneDebrisInTenthsOfAPiece) {
  const std::pair<int, const char*> cases[] = {
      {0, "0.0"}, {1, "0.1"}, {5, "0.5"},   {8, "0.8"},   {9, "0.9"},    {10, "1"},
      {20, "2"},  {79, "7.9"}, {100, "10"}, {105, "10.5"}, {-15, "-1.5"}, {INT_MIN, "-214748364.8"},
  };
  for (const auto& [num, text] : cases) EXPECT_EQ(LD_Utils::Get_LD_PhoneDebris_ShowStr(num), text) << num;
}

// Cents are padded to two digits, 5 giving 0.05. The sign is dropped, so -250 gives 2.50, unlike
// the debris text, which keeps its minus.
TEST(LDUtilsTest, CashInCentsWithoutSign) {
  const std::pair<int, const char*> cases[] = {
      {0, "0.00"}, {5, "0.05"}, {9, "0.09"}, {10, "0.10"}, {50, "0.50"}, {100, "1.00"}, {1234, "12.34"}, {-250, "2.50"},
  };
  for (const auto& [num, text] : cases) EXPECT_EQ(LD_Utils::Get_LD_Cash_ShowStr(num), text) << num;
}

}  // namespace
}  // namespace tavrin
