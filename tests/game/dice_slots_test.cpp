/*
 * Follows a dice slots spin from the random draw to the reward pop-up. The draw fixes the result
 * first: a miss carries amount 0 and gets three positions that are not all equal, while a win puts
 * its own symbol on all three reels. Each reel then runs until its own time, bounces and rests
 * exactly on a table offset. The pop-up tests seed engine::Random right before the tap, so the
 * result they predicted is the one the pop-up draws. The first spin is free, and the next one asks
 * for a rewarded ad.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/platform/log.h"
#include "engine/time/random.h"
#include "engine/ui/image.h"
#include "game/core/savers/app_saver.h"
#include "game/games/dice/dice_slots_draw.h"
#include "game/ui/dice_slots_reel.h"
#include "game/games/dice/pop_panel_dice_slots.h"
#include "game/core/savers/ld_save.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

using ::testing::HasSubstr;

// The three rates are shares that add up to 1 in these tests. No pool holds a 0, so an amount of 0
// can only mean a miss.
JackpotConfig Row(float none, float cash, float gold) {
  JackpotConfig row;
  row.noRewardRate = none;
  row.cashRewardRate = cash;
  row.goldRewardRate = gold;
  row.cashPool = {50, 100, 250};
  row.goldPool = {500, 5000};
  row.mutiplePool = {1, 1.5f, 2};
  return row;
}

TEST(DiceSlotsDraw, OutcomesFollowTheRatesAndComeFromThePools) {
  // A fixed seed makes the run repeatable. With 20000 draws a share of 0.5 has a standard
  // deviation of about 0.0035, so the tolerance of 0.02 is wide enough for other seeds too.
  engine::Random::Seed(7);
  const JackpotConfig row = Row(0.5f, 0.3f, 0.2f);
  constexpr int kDraws = 20000;
  std::map<std::string, int> counts;
  for (int k = 0; k < kDraws; ++k) {
    bool isGold = false;
    const PopRewardPanelData result = DrawDiceSlotsReward(row, isGold);
    // A miss is told by its amount alone. Its type is still Cash while isGold comes back true, so
    // neither of them says anything about the currency until the amount is known to be above 0.
    if (result._rewardNum == 0) {
      ++counts["miss"];
      EXPECT_TRUE(isGold);
      EXPECT_EQ(result._rewardType, PopRewardPanel_RewardType::Cash);
      EXPECT_EQ(result._rewardMutiple, 0);
      continue;
    }
    const bool gold = result._rewardType == PopRewardPanel_RewardType::Gold;
    ++counts[gold ? "gold" : "cash"];
    EXPECT_EQ(isGold, gold);
    const auto& pool = gold ? row.goldPool : row.cashPool;
    EXPECT_THAT(pool, ::testing::Contains(result._rewardNum));
    EXPECT_THAT(row.mutiplePool, ::testing::Contains(result._rewardMutiple));
  }
  EXPECT_NEAR(counts["miss"] / double(kDraws), 0.5, 0.02);
  EXPECT_NEAR(counts["cash"] / double(kDraws), 0.3, 0.02);
  EXPECT_NEAR(counts["gold"] / double(kDraws), 0.2, 0.02);
}

TEST(DiceSlotsDraw, AnEmptyListTheWinNeedsIsLoggedAndMisses) {
  struct Case {
    const char* name;
    JackpotConfig row;
    const char* list;
  };
  // A rate of 1 forces the outcome, so a single draw must reach the emptied list. The missing
  // multiple is tried with a cash win whose own pool is filled.
  JackpotConfig noGold = Row(0, 0, 1);
  noGold.goldPool.clear();
  JackpotConfig noCash = Row(0, 1, 0);
  noCash.cashPool.clear();
  JackpotConfig noMultiple = Row(0, 1, 0);
  noMultiple.mutiplePool.clear();
  for (const Case& c : {Case{"gold", noGold, "goldPool"}, Case{"cash", noCash, "cashPool"},
                        Case{"multiple", noMultiple, "mutiplePool"}}) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    bool isGold = false;
    const PopRewardPanelData result = DrawDiceSlotsReward(c.row, isGold);
    EXPECT_EQ(result._rewardNum, 0);
    EXPECT_TRUE(isGold);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr(std::string(c.list) + " is empty"));
  }
}

TEST(DiceSlotsDraw, AMissLineNeverMatchesAndReachesEverySymbol) {
  engine::Random::Seed(11);
  const int symbols = static_cast<int>(PopPanel_DiceSlots::dic_name_offsetY().size());
  std::set<int> seenRight;
  int pairs = 0;
  for (int k = 0; k < 5000; ++k) {
    const auto line = DrawDiceSlotsMissLine(symbols);
    for (int position : line) ASSERT_TRUE(position >= 0 && position < symbols);
    // Left and middle may agree, and then the right reel has to differ. It must still reach each
    // symbol over the run, which rules out a rule that skips a fixed one.
    ASSERT_FALSE(line[0] == line[1] && line[1] == line[2]);
    if (line[0] == line[1]) ++pairs;
    seenRight.insert(line[2]);
  }
  EXPECT_EQ(seenRight.size(), static_cast<std::size_t>(symbols));
  // The left and middle reels are free: they pair up about one time in ten.
  EXPECT_NEAR(pairs / 5000.0, 0.1, 0.02);
}

TEST(DiceSlotsReel, SpinsUntilItsTimeThenOvershootsAndSettlesExactlyOnItsSymbol) {
  constexpr float dt = 1.0f / 60;
  DiceSlotsReel reel(0.94f, 0.74f, 3);  // the middle reel: stops spinning after 1.5 s
  float timer = 0;
  int frames = 0;
  float offset = 0;
  // The timer runs at twice real time, so the limit of 3 means 1.5 s. Looking one step ahead keeps
  // every step of this loop below the limit, where the offset only grows by speed x dt and is not
  // wrapped.
  while (timer + 2 * dt < 3) {
    timer += 2 * dt;
    offset = reel.Step(timer, dt);
    ++frames;
  }
  EXPECT_NEAR(offset, 0.94f + DiceSlotsReel::kSpinSpeed * dt * frames, 1e-4f);
  // The height is measured from the symbol, so the first step past the limit must already have
  // left the spinning offset for the area around 0.74. The steps out shrink by 0.0005 each, and
  // 0.0045 + 0.004 + ... + 0.0005 = 0.0225. The frame cap ends the loop if the reel never stops.
  float highest = 0;
  int bounceFrames = 0;
  while (!reel.Stopped() && bounceFrames < 100) {
    timer += 2 * dt;
    offset = reel.Step(timer, dt);
    highest = std::max(highest, offset - 0.74f);
    ++bounceFrames;
  }
  ASSERT_TRUE(reel.Stopped());
  // Exact, because IsSymbolOffset compares resting reels with the table by ==.
  EXPECT_EQ(offset, 0.74f);
  // Ten frames out (0.0045 + 0.004 + ... ), then back at a growing pace: a small, quick bounce.
  EXPECT_NEAR(highest, 0.0225f, 0.001f);
  EXPECT_LE(bounceFrames, 20);
  EXPECT_EQ(reel.Step(timer + 1, dt), 0.74f);
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

using test_support::RewardPopupFixture;

class DiceSlotsPopup : public RewardPopupFixture {
 protected:
  bool AdsOn() const override { return true; }

  // A seed whose next dice slots draw misses (or wins), and that draw: seeding again right before
  // the spin makes the pop-up draw the same.
  std::uint32_t SeedFor(bool miss, PopRewardPanelData& drawn) {
    for (std::uint32_t seed = 1; seed < 1000; ++seed) {
      engine::Random::Seed(seed);
      bool isGold = false;
      drawn = manager->GetRandomDiceSlotsReward(isGold);
      // Amount 0 marks a miss, so this holds for whichever kind of result was asked for. On
      // return, drawn keeps the draw of the returned seed.
      if ((drawn._rewardNum == 0) == miss) return seed;
    }
    ADD_FAILURE() << "no seed gives a " << (miss ? "miss" : "win");
    return 0;
  }
  float ReelOffset(const UIBase* panel, const char* reel) const {
    return Control(panel, reel)->GetComponent<engine::Image>()->material.textureOffset.y;
  }
  // Matches exactly on purpose: a settled reel holds a table value, while one in motion is
  // expected to lie between two.
  static bool IsSymbolOffset(float offset) {
    for (const auto& [key, y] : PopPanel_DiceSlots::dic_name_offsetY()) {
      if (y == offset) return true;
    }
    return false;
  }
};

TEST_F(DiceSlotsPopup, TheFreeSpinMissesOnAMixedLineThenOffersTheWayOutAndAPaidSpin) {
  auto* panel = static_cast<PopPanel_DiceSlots*>(Show(PopPanelType::DiceSlotsPanel, {}));
  ASSERT_NE(panel, nullptr);
  for (const char* reel : {"img_L", "img_M", "img_R"}) EXPECT_FLOAT_EQ(ReelOffset(panel, reel), 0.94f);
  EXPECT_FALSE(Shown(panel, "go_Adicon"));
  EXPECT_FALSE(Shown(panel, "btn_Nothanks"));

  PopRewardPanelData drawn;
  // SeedFor runs first and uses the draw up. Seed then goes back to its start, so the tap repeats
  // the same miss.
  engine::Random::Seed(SeedFor(true, drawn));
  ASSERT_TRUE(TapControl(panel, "btn_Spin"));
  EXPECT_EQ(ads->rewardedShows, 0);
  EXPECT_TRUE(panel->IsSpining());
  EXPECT_TRUE(Shown(panel, "go_Adicon"));
  // The result is stored at the tap, long before the reels stop.
  EXPECT_EQ(panel->PanelData()._rewardNum, 0);

  Seconds(1.4f);  // the left reel has stopped and settled, the right one still runs
  EXPECT_TRUE(IsSymbolOffset(ReelOffset(panel, "img_L")));
  EXPECT_FALSE(IsSymbolOffset(ReelOffset(panel, "img_R")));
  Seconds(1.5f);  // all stopped and the half-second pause is over
  EXPECT_FALSE(panel->IsSpining());
  const float left = ReelOffset(panel, "img_L"), middle = ReelOffset(panel, "img_M"),
              right = ReelOffset(panel, "img_R");
  for (float offset : {left, middle, right}) EXPECT_TRUE(IsSymbolOffset(offset)) << offset;
  EXPECT_FALSE(left == middle && middle == right);
  // The way out is still hidden 2.9 s after the tap and is there by 3.5 s.
  EXPECT_FALSE(Shown(panel, "btn_Nothanks"));
  Seconds(0.6f);
  EXPECT_TRUE(Shown(panel, "btn_Nothanks"));

  ASSERT_TRUE(TapControl(panel, "btn_Spin"));
  EXPECT_EQ(ads->rewardedShows, 1);
  EXPECT_FALSE(panel->IsSpining());

  // Set to false first, so that true at the end can only come from leaving the pop-up.
  manager->SetCanChangeGame(false);
  ASSERT_TRUE(TapControl(panel, "btn_Nothanks"));
  Seconds(1);
  EXPECT_FALSE(IsOpen(PopPanelType::DiceSlotsPanel));
  EXPECT_FALSE(IsOpen(PopPanelType::DiceRewardPanel));
  EXPECT_TRUE(manager->CanChangeGame());
}

TEST_F(DiceSlotsPopup, AWinStopsAllReelsOnItsSymbolAndHandsItToTheRewardPopup) {
  auto* panel = static_cast<PopPanel_DiceSlots*>(Show(PopPanelType::DiceSlotsPanel, {}));
  PopRewardPanelData drawn;
  engine::Random::Seed(SeedFor(false, drawn));
  ASSERT_TRUE(TapControl(panel, "btn_Spin"));
  Seconds(2.6f);  // stopped, before the pause ends
  // Symbols are keyed by currency and amount, so a cash win of 100 looks up Cash100.
  const std::string key = std::string(drawn._rewardType == PopRewardPanel_RewardType::Gold ? "Gold" : "Cash") +
                          std::to_string(drawn._rewardNum);
  const auto& table = PopPanel_DiceSlots::dic_name_offsetY();
  const auto symbol =
      std::find_if(table.begin(), table.end(), [&key](const auto& entry) { return entry.first == key; });
  ASSERT_NE(symbol, table.end()) << key;
  for (const char* reel : {"img_L", "img_M", "img_R"}) EXPECT_FLOAT_EQ(ReelOffset(panel, reel), symbol->second);
  Seconds(1.5f);
  EXPECT_FALSE(IsOpen(PopPanelType::DiceSlotsPanel));
  ASSERT_TRUE(IsOpen(PopPanelType::DiceRewardPanel));
  // any_cast throws unless the payload is stored as exactly this type, so the slots must hand over
  // a PopRewardPanelData.
  const auto& payload = std::any_cast<const PopRewardPanelData&>(
      UIManager::Instance->Get_UIPanel(PopPanelType::DiceRewardPanel)->Data());
  EXPECT_EQ(payload._rewardType, drawn._rewardType);
  EXPECT_EQ(payload._rewardNum, drawn._rewardNum);
  EXPECT_EQ(payload._rewardMutiple, drawn._rewardMutiple);
}

// A paid spin whose ad the player left early, pressed again with no ad loaded: the spin is granted
// without an ad and runs to its end, and its win is presented.
TEST_F(DiceSlotsPopup, APaidSpinGrantedOnASecondPressRunsToItsWin) {
  auto* panel = static_cast<PopPanel_DiceSlots*>(Show(PopPanelType::DiceSlotsPanel, {}));
  PopRewardPanelData drawn;
  // The free spin has to miss, because a win would close this pop-up and leave no paid spin to
  // try.
  engine::Random::Seed(SeedFor(true, drawn));
  ASSERT_TRUE(TapControl(panel, "btn_Spin"));
  Seconds(3.5f);
  ASSERT_TRUE(TapControl(panel, "btn_Spin"));
  ASSERT_EQ(ads->rewardedShows, 1);
  // Closing without a reward report is how an ad left early looks.
  ads->FireRewardedHidden();
  ads->rewardedReady = false;
  engine::Random::Seed(SeedFor(false, drawn));
  ASSERT_TRUE(TapControl(panel, "btn_Spin"));
  EXPECT_TRUE(panel->IsSpining());
  Seconds(1.5f);
  EXPECT_TRUE(IsOpen(PopPanelType::DiceSlotsPanel)) << "closed in the middle of its spin";
  Seconds(2.5f);
  ASSERT_TRUE(IsOpen(PopPanelType::DiceRewardPanel));
  const auto& payload = std::any_cast<const PopRewardPanelData&>(
      UIManager::Instance->Get_UIPanel(PopPanelType::DiceRewardPanel)->Data());
  EXPECT_EQ(payload._rewardNum, drawn._rewardNum);
}

class DiceSlotsPopupPackB : public DiceSlotsPopup {
 protected:
  bool PackB() const override { return true; }
};

TEST_F(DiceSlotsPopupPackB, LeavingOnTheTenthRollOfTheDayRemindsOfThePhonePrize) {
  APPSaver::HasRateus(true);
  // The record is a copy, so the changed count has no effect until it is saved.
  LD_Data record = LD_Save::Get_LD_Data();
  record.todayPlayDiceTime = 10;
  LD_Save::Save_LD_Data(record);
  // Starting from 0 shows that the 1 at the end comes from this visit.
  ASSERT_EQ(LD_Save::PhoneTaskTip2(), 0);
  auto* panel = static_cast<PopPanel_DiceSlots*>(Show(PopPanelType::DiceSlotsPanel, {}));
  PopRewardPanelData drawn;
  engine::Random::Seed(SeedFor(true, drawn));
  ASSERT_TRUE(TapControl(panel, "btn_Spin"));
  Seconds(3.5f);
  ASSERT_TRUE(TapControl(panel, "btn_Nothanks"));
  EXPECT_EQ(LD_Save::PhoneTaskTip2(), 1);
}

}  // namespace
}  // namespace tavrin
