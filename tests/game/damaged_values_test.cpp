// Stored values damaged outside the game (an edited or half-restored store): each value the game
// uses as an index, a code or a count is stored out of its range, the real game starts on it, and
// the value must be reported under its key and read as its neutral value, with the board playable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <variant>

#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/savers/slots_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/games/dice/game_panel_dice.h"
#include "game/core/savers/ld_save.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/game_fixture.h"
#include "tests/game/support/store_fixture.h"

namespace tavrin {
namespace {

using Stored = std::variant<std::int32_t, std::string>;

struct DamagedValue {
  const char* key;
  Stored stored;
  // What the game reads once started: the property as text, to compare ints and texts alike.
  std::string (*read)();
  std::string neutral;
  // Extra state the case needs before the game starts (for example today's stamp for a daily count).
  void (*prepare)() = nullptr;
};

void PrintTo(const DamagedValue& c, std::ostream* os) {
  *os << c.key << " = ";
  if (const auto* i = std::get_if<std::int32_t>(&c.stored)) *os << *i;
  else *os << std::get<std::string>(c.stored);
}

#define READ_INT(Saver, Name) +[] { return std::to_string(Saver::Name()); }
#define READ_LD(Field) +[] { return std::to_string(LD_Save::Get_LD_Data().Field); }

void StampWheelToday() { engine::PrefsStore::Current().SetString("Tavrin_WheelLastUseDate", engine::WallClock::CurrentNow().ToString()); }
void UsedExtraToday() { APPSaver::TodayExtraRewardTimes(29); }
void PlayedNine() {
  engine::PrefsStore::Current().SetInt("Tavrin_ScratchTotalPlayTimes", 9);
  engine::PrefsStore::Current().SetInt("Tavrin_SlotsTotalPlayTimes", 9);
}

const DamagedValue kCases[] = {
    // The board: the step indexes the 26 platforms, the layout holds one step type a digit.
    {"Tavrin_DiceStep", 26, READ_INT(DiceSaver, DiceCurrentStep), "0"},
    {"Tavrin_DiceStep", -4, READ_INT(DiceSaver, DiceCurrentStep), "0"},
    {"Tavrin_DiceStep", 100000, READ_INT(DiceSaver, DiceCurrentStep), "0"},
    {"Tavrin_DiceStep", -1, READ_INT(DiceSaver, DiceCurrentStep), "0"},
    {"Tavrin_DiceStep", 30, READ_INT(DiceSaver, DiceCurrentStep), "0"},
    {"Tavrin_DiceRewardEveryStep", std::string("50000000000000000000000009"),
     +[] { return std::string(DiceSaver::DiceRewardEveryStep() ? "a board" : "none"); }, "a board"},
    {"Tavrin_DiceLife", 100, READ_INT(DiceSaver, DiceLife), "20"},
    {"Tavrin_DiceLife", -4, READ_INT(DiceSaver, DiceLife), "0"},
    {"Tavrin_DiceNextGiftTime", -3, READ_INT(DiceSaver, DiceNextGiftTime), "5"},
    {"Tavrin_DiceTotalPlayTimes", -8, READ_INT(DiceSaver, DiceTotalPlayTimes), "0"},
    // App-wide: the day's allowance, and the sign-in count and state that index the seven cards. (The
    // stored game panel is written before it is read at every start.)
    {"Tavrin_TodayExtraTimes", 45, READ_INT(APPSaver, TodayExtraRewardTimes), "30", UsedExtraToday},
    {"Tavrin_TodayExtraTimes", -5, READ_INT(APPSaver, TodayExtraRewardTimes), "0", UsedExtraToday},
    {"Tavrin_CurrentSignDay", -2, READ_INT(APPSaver, LastSignDay), "0"},
    {"Tavrin_SignState", std::string("01"), +[] { return APPSaver::SignState(); }, "0000000"},
    {"Tavrin_SignState", std::string("0120000"), +[] { return APPSaver::SignState(); }, "0000000"},
    // Balances and ad counters.
    {"Tavrin_Cash", -100, READ_INT(RewardSaver, Cash), "0"},
    {"Tavrin_Gold", -1, READ_INT(RewardSaver, Gold), "0"},
    {"Tavrin_Diamond", -1, READ_INT(RewardSaver, Diamond), "0"},
    {"Tavrin_Amazon", -1, READ_INT(RewardSaver, Amazon), "0"},
    {"Tavrin_SpecialToken777", -1, READ_INT(RewardSaver, SpecialToken_777), "0"},
    {"Tavrin_SpecialTokenFruits", -1, READ_INT(RewardSaver, SpecialToken_Fruits), "0"},
    {"Tavrin_GetAmazonTimes", -1, READ_INT(RewardSaver, GetAmazonTimes), "0"},
    {"Tavrin_Get777Times", -1, READ_INT(RewardSaver, Get777Times), "0"},
    {"Tavrin_GetFruitsTimes", -1, READ_INT(RewardSaver, GetFruitsTimes), "0"},
    {"RVTime", 500, READ_INT(SDKSaver, RVTime), "100"},
    {"ActiveTime", 40, READ_INT(SDKSaver, ActiveTime), "7"},
    // Scratch card: the target symbol, the cell codes, the reward code and the lock index.
    {"Tavrin_ScratchToken", -3, READ_INT(ScratchSaver, ScratchTickets), "0"},
    {"Tavrin_ScratchTotalPlayTimes", -3, READ_INT(ScratchSaver, ScratchTotalPlayTimes), "0"},
    {"Tavrin_ScratchRewardCashNeedTime", -1, READ_INT(ScratchSaver, ScratchRewardCashAsTimeIndex), "2"},
    {"Tavrin_ScratchTimes", -1, READ_INT(ScratchSaver, ScratchedTimes), "0"},
    {"Tavrin_ScratchCardRewardNum", -50, READ_INT(ScratchSaver, ScratchCardRewardNum), "200"},
    {"Tavrin_ScratchCardRewardIsGold", 4, READ_INT(ScratchSaver, ScratchCardRewardType), "-1"},
    {"Tavrin_ScratchTargetCardIndex", 10, READ_INT(ScratchSaver, ScratchTargetCardIndex), "0"},
    {"Tavrin_ScratchTargetCardIndex", -1, READ_INT(ScratchSaver, ScratchTargetCardIndex), "0"},
    {"Tavrin_ScratchBigPrizeNum", -500, READ_INT(ScratchSaver, ScratchBigPrizeNum), "0"},
    {"Tavrin_ScratchCardIndexs", std::string("1,2,3,4,5,6,7,8,20"),
     +[] { return std::string(ScratchSaver::ScratchCardIndexs() ? "a card" : "none"); }, "none"},
    {"Tavrin_ScratchCardIndexs", std::string("1,2,3,-4,5,6,7,8,9"),
     +[] { return std::string(ScratchSaver::ScratchCardIndexs() ? "a card" : "none"); }, "none"},
    {"Tavrin_ScratchUnlockPlayTimes", 10, READ_INT(ScratchSaver, ScratchLockPlayTimesIndex), "0", PlayedNine},
    {"Tavrin_ScratchUnlockPlayTimes", -5, READ_INT(ScratchSaver, ScratchLockPlayTimesIndex), "0", PlayedNine},
    // Slot machine and wheel: lock indexes, play counters and the day's tickets.
    {"Tavrin_SlotsUnlockPlayTimes", 10, READ_INT(SlotsSaver, SlotsLockPlayTimeIndex), "0", PlayedNine},
    {"Tavrin_SlotsTotalPlayTimes", -1, READ_INT(SlotsSaver, SlotsTotalPlayTimes), "0"},
    {"Tavrin_WheelTicket", -6, READ_INT(WheelSaver, WheelTickets), "0", StampWheelToday},
    {"Tavrin_WheelTotalPlayTimes", -1, READ_INT(WheelSaver, WheelTotalPlayTimes), "0"},
    {"Tavrin_WheelLastLockTimeIndex", 4, READ_INT(WheelSaver, WheelLockTimeIndex), "-1"},
    // Lucky draw: the flags are 0 or 1; the record's counts are checked field by field.
    {"RefreshTask", 7, +[] { return std::to_string(LD_Save::RefreshTask()); }, "1"},
    {"PhoneTaskSign", 2, +[] { return std::to_string(LD_Save::PhoneTaskSign()); }, "0"},
    {"PhoneTaskTip5", 9, +[] { return std::to_string(LD_Save::PhoneTaskTip5()); }, "0"},
    {"LD_Save_Data", std::string(R"({"Ticket":4,"SignDay":12})"), READ_LD(SignDay), "0"},
    {"LD_Save_Data", std::string(R"({"Ticket":-4,"SignDay":3})"), READ_LD(Ticket), "0"},
    {"LD_Save_Data", std::string(R"({"PlayTime":-1,"SignDay":3})"), READ_LD(PlayTime), "0"},
};

class DamagedValueTest : public test_support::GameFixture, public ::testing::WithParamInterface<DamagedValue> {
 protected:
  void Prepare(engine::PrefsStore& store) override {
    ThroughSavers(store, [&store] {
      StoreAPlayerPastTheGuides();
      ScratchSaver::ScratchTicketTime(DefaultStart().ToString());  // the day's reset has run
      const DamagedValue& c = GetParam();
      if (c.prepare) c.prepare();
      if (const auto* i = std::get_if<std::int32_t>(&c.stored)) store.SetInt(c.key, *i);
      else store.SetString(c.key, std::get<std::string>(c.stored));
    });
  }

  engine::LogCapture log;
};

TEST_P(DamagedValueTest, IsReportedUnderItsKeyAndReadsNeutralWithTheBoardPlayable) {
  const DamagedValue& c = GetParam();
  ASSERT_TRUE(session);
  ASSERT_TRUE(RunUntilLoaded());
  Frames(2);
  auto* board = dynamic_cast<GamePanelDice*>(UIManager::Instance->Get_UIPanel(GamePanelType::DicePanel));
  ASSERT_NE(board, nullptr);
  // The case's property is read at least once whether or not start-up reached it.
  EXPECT_EQ(c.read(), c.neutral);
  EXPECT_THAT(test_support::ErrorTexts(log), ::testing::Contains(::testing::HasSubstr("Read " + std::string(c.key) + " Error : ")));
  EXPECT_EQ(c.read(), c.neutral) << "the neutral value is stored, so it holds on the next read";

  // A roll lands and gives the button back (or, with no energy, offers energy instead).
  log.Clear();
  ASSERT_TRUE(Tap("BtnRoll"));
  for (int i = 0; i < 600 && !board->BtnRoll->interactable; ++i) Frames(1);
  EXPECT_TRUE(board->BtnRoll->interactable);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Random DiceStep Error : step is zero."));
}

INSTANTIATE_TEST_SUITE_P(Stored, DamagedValueTest, ::testing::ValuesIn(kCases), [](const auto& test) {
  std::string name = std::string(test.param.key) + "_" + std::to_string(test.index);
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

}  // namespace
}  // namespace tavrin
