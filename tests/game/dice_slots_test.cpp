#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/platform/log.h"
#include "engine/time/random.h"
#include "game/games/dice/dice_slots_draw.h"
#include "game/games/dice/dice_slots_reel.h"
#include "game/games/dice/pop_panel_dice_slots.h"

namespace tavrin {
namespace {

using ::testing::HasSubstr;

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
  engine::Random::Seed(7);
  const JackpotConfig row = Row(0.5f, 0.3f, 0.2f);
  constexpr int kDraws = 20000;
  std::map<std::string, int> counts;
  for (int k = 0; k < kDraws; ++k) {
    bool isGold = false;
    const PopRewardPanelData result = DrawDiceSlotsReward(row, isGold);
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
  while (timer + 2 * dt < 3) {
    timer += 2 * dt;
    offset = reel.Step(timer, dt);
    ++frames;
  }
  EXPECT_NEAR(offset, 0.94f + DiceSlotsReel::kSpinSpeed * dt * frames, 1e-4f);
  float highest = 0;
  int bounceFrames = 0;
  while (!reel.Stopped() && bounceFrames < 100) {
    timer += 2 * dt;
    offset = reel.Step(timer, dt);
    highest = std::max(highest, offset - 0.74f);
    ++bounceFrames;
  }
  ASSERT_TRUE(reel.Stopped());
  EXPECT_EQ(offset, 0.74f);
  // Ten frames out (0.0045 + 0.004 + ... ), then back at a growing pace: a small, quick bounce.
  EXPECT_NEAR(highest, 0.0225f, 0.001f);
  EXPECT_LE(bounceFrames, 20);
  EXPECT_EQ(reel.Step(timer + 1, dt), 0.74f);
}

}  // namespace
}  // namespace tavrin
