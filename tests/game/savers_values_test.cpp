/*
 * Runs the saver properties against the fixture's store and checks defaults, guards and when a
 * write reaches disk. Two tables drive the parameterised tests for integers and booleans, while
 * single tests cover rules that involve several properties, the log or the settings file. The
 * writes of a table row are applied in order to one store, so an expected value can depend on the
 * writes before it. Results are read back through the getter, through store_ and through a disk
 * copy, which tells a value held in memory from a saved one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <vector>

#include "engine/platform/log.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/savers/slots_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/setting.h"
#include "game/support/store_fixture.h"

namespace tavrin {
namespace {

using ::testing::ElementsAre;

// Name, getter and setter of one static property, for the tables below.
#define PROPERTY(Saver, Name, Type) \
  #Saver "::" #Name, +[] { return Saver::Name(); }, +[](Type v) { Saver::Name(v); }
// Expands to three initialisers that fill name, get and set of a row in that order. The unary plus
// turns each captureless lambda into the plain function pointer the field holds.
#define INT_PROPERTY(Saver, Name) PROPERTY(Saver, Name, std::int32_t)
#define BOOL_PROPERTY(Saver, Name) PROPERTY(Saver, Name, bool)

// Rows are filled by position and the macro supplies the first three fields, so the order of the
// fields matters.
struct IntProperty {
  const char* name;
  std::int32_t (*get)();
  void (*set)(std::int32_t);
  // The raw store key, which need not resemble the property name: ScratchTickets is kept under
  // Tavrin_ScratchToken.
  const char* key;
  // Expected while the key is absent. The test also passes it as the fallback to GetInt, so a
  // refused first write still compares equal.
  std::int32_t defaultValue;
  // There is no reset between the pairs. For DiceTotalPlayTimes, {5, 5} then {3, 5} means the
  // lower 3 is refused and the 5 stays.
  std::vector<std::pair<std::int32_t, std::int32_t>> writes;  // value written, value read back after it
  // False for a setter whose write stays in memory until something calls Save().
  bool saves = true;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the property name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const IntProperty& p, std::ostream* os) { *os << p.name; }

// The write lists tell apart properties that correct a bad value and those that ignore it. Gold
// turns -5 into 0 and DiceLife cuts 25 to 20, while ScratchTargetCardIndex keeps its 4 when given
// -1. WheelLockTimeIndex takes 6, refuses 4, takes -3 and refuses -1, so multiples of three pass
// even when negative.
const IntProperty kIntProperties[] = {
    {INT_PROPERTY(APPSaver, Current_GamePanel), "Tavrin_GamePanel", 1, {{3, 3}, {-7, 1}, {0, 0}}},
    {INT_PROPERTY(DiceSaver, DiceCurrentStep), "Tavrin_DiceStep", 0, {{25, 25}, {26, 0}, {7, 7}, {-1, 0}}},
    {INT_PROPERTY(DiceSaver, DiceNextGiftTime), "Tavrin_DiceNextGiftTime", 2, {{5, 5}, {-1, 0}}},
    {INT_PROPERTY(DiceSaver, DiceLife), "Tavrin_DiceLife", 20, {{25, 20}, {-3, 0}, {7, 7}}},
    {INT_PROPERTY(DiceSaver, DiceTotalPlayTimes), "Tavrin_DiceTotalPlayTimes", 0, {{5, 5}, {3, 5}, {5, 5}, {6, 6}}},
    {INT_PROPERTY(RewardSaver, Cash), "Tavrin_Cash", 0, {{150, 150}, {-1, 0}, {INT_MAX, INT_MAX}}},
    {INT_PROPERTY(RewardSaver, Gold), "Tavrin_Gold", 3000, {{10, 10}, {-5, 0}}},
    {INT_PROPERTY(RewardSaver, Diamond), "Tavrin_Diamond", 0, {{4, 4}, {-5, 0}}},
    {INT_PROPERTY(RewardSaver, Amazon), "Tavrin_Amazon", 0, {{4, 4}, {-5, 0}}},
    {INT_PROPERTY(RewardSaver, SpecialToken_777), "Tavrin_SpecialToken777", 0, {{4, 4}, {-5, 0}}},
    {INT_PROPERTY(RewardSaver, SpecialToken_Fruits), "Tavrin_SpecialTokenFruits", 0, {{4, 4}, {-5, 0}}},
    {INT_PROPERTY(RewardSaver, GetAmazonTimes), "Tavrin_GetAmazonTimes", 0, {{3, 3}, {0, 3}, {-2, 3}, {1, 1}}},
    {INT_PROPERTY(RewardSaver, Get777Times), "Tavrin_Get777Times", 0, {{3, 3}, {0, 3}, {1, 1}}},
    {INT_PROPERTY(RewardSaver, GetFruitsTimes), "Tavrin_GetFruitsTimes", 0, {{3, 3}, {0, 3}, {1, 1}}},
    {INT_PROPERTY(SDKSaver, RVTime), "RVTime", 0, {{4, 4}, {-1, 0}}},
    {INT_PROPERTY(SDKSaver, ActiveTime), "ActiveTime", 0, {{4, 4}, {-1, 0}}},
    {INT_PROPERTY(ScratchSaver, ScratchTickets), "Tavrin_ScratchToken", 20, {{3, 3}, {-1, 0}}},
    {INT_PROPERTY(ScratchSaver, ScratchTotalPlayTimes), "Tavrin_ScratchTotalPlayTimes", 0, {{5, 5}, {4, 5}, {9, 9}}},
    {INT_PROPERTY(ScratchSaver, ScratchRewardCashAsTimeIndex), "Tavrin_ScratchRewardCashNeedTime", 2,
     {{5, 5}, {-1, 2}, {0, 0}}, /*saves=*/false},
    {INT_PROPERTY(ScratchSaver, ScratchedTimes), "Tavrin_ScratchTimes", 0, {{2, 2}, {-1, 0}}},
    {INT_PROPERTY(ScratchSaver, ScratchCardRewardNum), "Tavrin_ScratchCardRewardNum", 200, {{0, 0}, {50, 50}, {-1, 50}}},
    {INT_PROPERTY(ScratchSaver, ScratchCardRewardType), "Tavrin_ScratchCardRewardIsGold", -1, {{-2, -2}, {0, 0}, {-5, -1}}},
    {INT_PROPERTY(ScratchSaver, ScratchTargetCardIndex), "Tavrin_ScratchTargetCardIndex", 0, {{4, 4}, {-1, 4}}},
    {INT_PROPERTY(ScratchSaver, ScratchBigPrizeNum), "Tavrin_ScratchBigPrizeNum", 0, {{4, 4}, {-1, 4}, {0, 0}}},
    {INT_PROPERTY(SlotsSaver, SlotsTotalPlayTimes), "Tavrin_SlotsTotalPlayTimes", 0, {{5, 5}, {-1, 5}, {6, 6}}},
    {INT_PROPERTY(WheelSaver, WheelTotalPlayTimes), "Tavrin_WheelTotalPlayTimes", 0, {{5, 5}, {5, 5}, {8, 8}}},
    {INT_PROPERTY(WheelSaver, WheelLockTimeIndex), "Tavrin_WheelLastLockTimeIndex", -1, {{6, 6}, {4, 6}, {-3, -3}, {-1, -3}}},
};

// WithParamInterface adds GetParam() without a second testing::Test base, which TestWithParam
// would bring in beside the one from StoreFixture.
class IntPropertyTest : public test_support::StoreFixture, public ::testing::WithParamInterface<IntProperty> {};

TEST_P(IntPropertyTest, DefaultWithoutWritingThenEachWriteByItsRule) {
  const IntProperty& p = GetParam();
  EXPECT_EQ(p.get(), p.defaultValue);
  // Has to follow the getter call and precede the first write, so that it catches a getter that
  // stores its own default.
  EXPECT_FALSE(store_->HasKey(p.key)) << "a read writes nothing";
  for (const auto& [written, expected] : p.writes) {
    p.set(written);
    EXPECT_EQ(p.get(), expected) << "after writing " << written;
    // A getter could correct a bad value on reading and so hide it; the raw key shows what was
    // really stored.
    EXPECT_EQ(store_->GetInt(p.key, p.defaultValue), expected) << "under " << p.key;
  }
  const std::int32_t last = p.writes.back().second;
  // A row with saves false must end on a value other than its default. The disk copy answers with
  // the default for a missing key, here 2 against a last value of 0; if the two were equal, the
  // unsaved write would look saved.
  EXPECT_EQ(OpenDiskCopy()->GetInt(p.key, p.defaultValue) == last, p.saves)
      << (p.saves ? "the write reaches disk at once" : "this write waits for the next save");
  if (!p.saves) {
    store_->Save();
    EXPECT_EQ(OpenDiskCopy()->GetInt(p.key, p.defaultValue), last) << "the next save of any key carries it";
  }
}

INSTANTIATE_TEST_SUITE_P(Savers, IntPropertyTest, ::testing::ValuesIn(kIntProperties),
                         [](const auto& test) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "DiceSaver::DiceLife" is cut to "DiceLife". Names must also
                           // be unique within the suite, so two savers cannot both list a property
                           // of the same name.
                           std::string name = test.param.name;
                           return name.substr(name.find("::") + 2);
                         });

struct BoolProperty {
  const char* name;
  bool (*get)();
  void (*set)(bool);
  const char* key;
  bool defaultValue;
  std::vector<std::pair<bool, bool>> writes;
};

void PrintTo(const BoolProperty& p, std::ostream* os) { *os << p.name; }

// One-way flags end with a write back to the default that has no effect: FirstCome goes to false
// and stays there when true is written. HasRateus, MusicOn and SoundOn follow each write in both
// directions.
const BoolProperty kBoolProperties[] = {
    {BOOL_PROPERTY(APPSaver, FirstCome), "Tavrin_FirstCome", true, {{true, true}, {false, false}, {true, false}}},
    {BOOL_PROPERTY(APPSaver, GuideDice), "Tavrin_GuideDice", false, {{false, false}, {true, true}, {false, true}}},
    {BOOL_PROPERTY(APPSaver, GuideScratch), "Tavrin_GuideScratch", false, {{false, false}, {true, true}, {false, true}}},
    {BOOL_PROPERTY(APPSaver, GuideSlots), "Tavrin_GuideSlots", false, {{false, false}, {true, true}, {false, true}}},
    {BOOL_PROPERTY(APPSaver, HasRateus), "Tavrin_Rateus", false, {{true, true}, {false, false}}},
    {BOOL_PROPERTY(APPSaver, MusicOn), "Tavrin_MusicOn", true, {{false, false}, {true, true}}},
    {BOOL_PROPERTY(APPSaver, SoundOn), "Tavrin_SoundOn", true, {{false, false}, {true, true}}},
    {BOOL_PROPERTY(SDKSaver, NeedRV), "NeedRV", true, {{true, true}, {false, false}, {true, false}}},
};

class BoolPropertyTest : public test_support::StoreFixture, public ::testing::WithParamInterface<BoolProperty> {};

TEST_P(BoolPropertyTest, OneWayAndPlainFlagsStoreOneOrZero) {
  const BoolProperty& p = GetParam();
  EXPECT_EQ(p.get(), p.defaultValue);
  for (const auto& [written, expected] : p.writes) {
    p.set(written);
    EXPECT_EQ(p.get(), expected) << "after writing " << written;
  }
  // The fallback -1 is neither 1 nor 0, so a key missing from disk cannot pass for a stored false.
  EXPECT_EQ(OpenDiskCopy()->GetInt(p.key, -1), p.writes.back().second ? 1 : 0);
}

// Writes integers past the setter. The default counts only for a missing key: MusicOn defaults to
// true, yet a stored 2 reads false.
TEST_P(BoolPropertyTest, OnlyAStoredOneReadsTrue) {
  const BoolProperty& p = GetParam();
  // The first element names std::pair so that the type of the list can be deduced; the braced
  // elements after it convert to that type.
  for (const auto& [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
    store_->SetInt(p.key, stored);
    EXPECT_EQ(p.get(), expected) << "stored " << stored;
  }
}

INSTANTIATE_TEST_SUITE_P(Savers, BoolPropertyTest, ::testing::ValuesIn(kBoolProperties),
                         [](const auto& test) {
                           std::string name = test.param.name;
                           return name.substr(name.find("::") + 2);
                         });

using SaverRulesTest = test_support::StoreFixture;

// Looks at the entries because a getter returns the same value whether the default was stored or
// the key is absent.
TEST_F(SaverRulesTest, OnewayFlagIgnoresAWriteThatWouldLeaveItsDefault) {
  APPSaver::FirstCome(true);
  APPSaver::GuideDice(false);
  SDKSaver::NeedRV(true);
  EXPECT_TRUE(store_->Entries().empty()) << "a write of the default value must not create the key";
}

// Contrasts two kinds of guard: the dice step falls from 9 to 0 on a bad value, while the wheel
// index keeps its 6.
TEST_F(SaverRulesTest, GuardsLogTheirErrorAndLeaveTheStoreAsTheRuleSays) {
  engine::LogCapture log;
  DiceSaver::DiceCurrentStep(9);
  DiceSaver::DiceCurrentStep(26);
  EXPECT_EQ(DiceSaver::DiceCurrentStep(), 0) << "an out-of-range step stores 0, not the old step";
  WheelSaver::WheelLockTimeIndex(6);
  WheelSaver::WheelLockTimeIndex(4);
  EXPECT_EQ(WheelSaver::WheelLockTimeIndex(), 6);
  // ElementsAre wants exactly these messages in this order, so the accepted writes of 9 and 6 must
  // log no error.
  EXPECT_THAT(test_support::ErrorTexts(log), ElementsAre("Set Tavrin_DiceCurrentStep Error : value is out of index.",
                                                          "Set WheelLockIndex Error : index is not 3's mutiple."));
}

struct LockIndexCase {
  const char* name;
  void (*setTotal)(std::int32_t);
  std::int32_t (*get)();
  void (*set)(std::int32_t);
};

// The limit comes from a second property, which a table row with its single setter cannot express.
TEST_F(SaverRulesTest, LockPlayIndexIsNeverAheadOfThePlays) {
  const LockIndexCase cases[] = {
      {"scratch", [](std::int32_t v) { ScratchSaver::ScratchTotalPlayTimes(v); },
       [] { return ScratchSaver::ScratchLockPlayTimesIndex(); },
       [](std::int32_t v) { ScratchSaver::ScratchLockPlayTimesIndex(v); }},
      {"slots", [](std::int32_t v) { SlotsSaver::SlotsTotalPlayTimes(v); },
       [] { return SlotsSaver::SlotsLockPlayTimeIndex(); }, [](std::int32_t v) { SlotsSaver::SlotsLockPlayTimeIndex(v); }},
  };
  for (const LockIndexCase& c : cases) {
    // Must come first: the total starts at 0, and against that even 5 would be ahead of the plays.
    c.setTotal(5);
    c.set(6);
    EXPECT_EQ(c.get(), 0) << c.name << ": ahead of the 5 plays";
    c.set(5);
    EXPECT_EQ(c.get(), 5) << c.name;
    c.set(3);
    EXPECT_EQ(c.get(), 3) << c.name << ": going back is allowed";
  }
}

TEST_F(SaverRulesTest, TotalPlayTimesAddsTheFourGamesWithoutWrapping) {
  DiceSaver::DiceTotalPlayTimes(4);
  ScratchSaver::ScratchTotalPlayTimes(3);
  SlotsSaver::SlotsTotalPlayTimes(2);
  WheelSaver::WheelTotalPlayTimes(1);
  EXPECT_EQ(SDKSaver::TotalPlayTimes(), 10);
  // These totals refuse lower values, so the second half raises them from 4 and 3. With the 2 and
  // 1 still stored the true sum exceeds 32 bits, and the result must stop at INT_MAX.
  DiceSaver::DiceTotalPlayTimes(INT_MAX - 1);
  ScratchSaver::ScratchTotalPlayTimes(INT_MAX);
  EXPECT_EQ(SDKSaver::TotalPlayTimes(), INT_MAX);
}

TEST_F(SaverRulesTest, TextPropertiesHaveTheirDefaultsAndStoreAnyText) {
  EXPECT_EQ(APPSaver::SignState(), "0000000");
  EXPECT_EQ(ScratchSaver::ScratchTicketTime(), "2019-01-01");
  APPSaver::SignState("1100000");
  ScratchSaver::ScratchTicketTime("2024-05-15 14:30:00");
  const auto disk = OpenDiskCopy();
  EXPECT_EQ(disk->GetString("Tavrin_SignState"), "1100000");
  // This key carries no Tavrin_ prefix, and a value with a time of day is kept whole although the
  // default is a bare date.
  EXPECT_EQ(disk->GetString("ScratchTicketTime"), "2024-05-15 14:30:00");
}

TEST_F(SaverRulesTest, PackBFollowsTheDeploymentDefaultUntilWritten) {
  const std::filesystem::path file = dir_ / "setting.json";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before Setting reads it.
  std::ofstream(file) << R"({"defaultPackB": true, "defaultLanguage": "English"})";
  Setting::UseFile(file);
  EXPECT_TRUE(SDKSaver::PackB());
  SDKSaver::PackB(false);
  EXPECT_FALSE(SDKSaver::PackB());
  std::ofstream(file) << R"({"defaultPackB": false, "defaultLanguage": "English"})";
  Setting::Reload();
  // Without this the stored false would still answer, and the check below could not show that the
  // new file default is in use.
  store_->DeleteKey("Tavrin_PackB");
  EXPECT_FALSE(SDKSaver::PackB());
  SDKSaver::PackB(true);
  EXPECT_TRUE(SDKSaver::PackB());
  // Setting is static and outlives the fixture, so the empty path keeps later tests from using
  // this test's file.
  Setting::UseFile({});
}

}  // namespace
}  // namespace tavrin
