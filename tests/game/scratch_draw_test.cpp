/*
 * Tests how a scratch card's reward is drawn, how its cells are dealt and how far a point lies
 * from a stroke. The plain tests call free functions on values made by hand; the fixture tests
 * draw through the manager of a loaded game. There Schedule sets the saved counters, and a draw
 * reads them and writes them back, so successive draws in one test build on each other. Reward
 * codes are -1 for gold, -2 for cash, -3 for 777 and 0 for none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/core/savers/app_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/scratch_draw.h"
#include "game/games/scratch/scratch_card.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

using test_support::RewardPopupFixture;

// Sets only where the row's two ranges start. A range runs up to the start of the next row, so the
// lookups need no end.
ScratchConfig Row(int cashStart, int sssStart) {
  ScratchConfig row;
  row.RangeCashStart = cashStart;
  row.RangeSssStart = sssStart;
  return row;
}

// With starts 100, 500 and 900, the value 499 is still in row 0 and 500 opens row 1. 99 lies below
// every start and takes row 2, not the nearest row 0. Addresses are compared, so the lookup must
// return a reference into the given vector, not a copy.
TEST(ScratchRows, AValueInNoRangeTakesTheLastRow) {
  // Starts that do not begin at zero leave a gap below the first row.
  const std::vector<ScratchConfig> rows = {Row(100, 5), Row(500, 20), Row(900, 40)};
  struct Case {
    int value;
    int row;
  };
  const Case cases[] = {{0, 2}, {99, 2}, {100, 0}, {499, 0}, {500, 1}, {899, 1}, {900, 2}, {5000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(&ScratchRowByCash(rows, c.value), &rows[static_cast<std::size_t>(c.row)]);
  }
  const Case tokenCases[] = {{0, 2}, {4, 2}, {5, 0}, {19, 0}, {20, 1}, {40, 2}};
  for (const Case& c : tokenCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(&ScratchRowBy777(rows, c.value), &rows[static_cast<std::size_t>(c.row)]);
  }
}

// The deal is random, so what must hold for a single card is checked in each round, while the
// variety of outcomes is judged only over all 200 deals.
TEST(ScratchDeal, TheRewardCellMatchesTheCodeAndTheRestAreOneOrTwoTargetsAndPlainSymbols) {
  // 17 lies in the plain range of 10 to 19, so a cell that keeps its old code still counts as
  // plain below.
  const std::array<int, kScratchCellCount> previous = {17, 17, 17, 17, 17, 17, 17, 17, 17};
  std::set<int> matchCounts, bigPrizes;
  for (int rewardType : {-1, -2, -3, 0}) {
    for (int round = 0; round < 50; ++round) {
      SCOPED_TRACE(rewardType);
      const ScratchCardDeal deal = DealScratchCard(rewardType, previous);
      int targets = 0, plain = 0, rewards = 0, kept = 0;
      for (int code : deal.cells) {
        if (code == deal.target) ++targets;
        else if (code >= 10 && code < 20) ++plain;
        else if (code == rewardType) ++rewards;
        else ADD_FAILURE() << "cell code " << code;
        kept += code == 17 ? 1 : 0;
      }
      if (rewardType == 0) {
        // No reward cell: the cell the reward would take keeps its old code.
        EXPECT_EQ(deal.rewardCell, -1);
        EXPECT_GE(kept, 1);
        // A cell of code 0 that is not the target would be counted under rewards, so this full sum
        // also shows that no such cell was dealt.
        EXPECT_EQ(plain + targets, kScratchCellCount);
      } else {
        // Stops the test here, because a negative index cast to size_t on the next line would read
        // far outside the array.
        ASSERT_GE(deal.rewardCell, 0);
        EXPECT_EQ(deal.cells[static_cast<std::size_t>(deal.rewardCell)], rewardType);
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(targets + plain, kScratchCellCount - 1);
      }
      EXPECT_GE(deal.target, 0);
      EXPECT_LT(deal.target, kScratchSymbolCount);
      matchCounts.insert(targets);
      bigPrizes.insert(deal.bigPrize);
    }
  }
  EXPECT_TRUE(matchCounts.count(1) && matchCounts.count(2));
  // Equality works both ways: each of the four prizes must turn up and no other may.
  EXPECT_EQ(bigPrizes, (std::set<int>{500, 1000, 100000, 200000}));
  EXPECT_EQ(ScratchBigPrizeText(1000), "1,000");
  EXPECT_EQ(ScratchBigPrizeText(200000), "200,000");
  // An amount that is not one of the prizes gets the text of the smallest.
  EXPECT_EQ(ScratchBigPrizeText(7), "500");
}

// The outside points are chosen so that a bare perpendicular gives another answer: 3 instead of 5
// for (-4, 3), and 4 instead of 5 for (13, 4). The tap has a segment of zero length, where
// projecting onto it would divide by zero.
TEST(ScratchStroke, DistanceToASegmentUsesThePerpendicularOnlyInsideIt) {
  struct Case {
    engine::Vec2 point, a, b;
    float distance;
  };
  const Case cases[] = {
      {{5, 3}, {0, 0}, {10, 0}, 3},    // foot inside: the perpendicular
      {{-4, 3}, {0, 0}, {10, 0}, 5},   // foot before the start: to the start
      {{13, 4}, {0, 0}, {10, 0}, 5},   // past the end: to the end
      {{3, 4}, {0, 0}, {0, 0}, 5},     // a tap: to that point
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(DistancePoint2Line(c.point, c.a, c.b), c.distance);
}

class ScratchDraw : public RewardPopupFixture {
 protected:
  const std::vector<ScratchConfig>& Rows() const { return manager->GameConfig()->ScratchConfigs; }
  // The next card is number dealt + 1, and cash is due once that number reaches cashOn: (1, 2)
  // makes the next draw the cash card, (0, 2) leaves one card before it.
  void Schedule(int dealt, int cashOn) {
    ScratchSaver::ScratchedTimes(dealt);
    ScratchSaver::ScratchRewardCashAsTimeIndex(cashOn);
  }
  int Draw(int& type) { return manager->Random_ScratchCardReward(type); }
};

// A class of its own because the base fixture reads PackB while it prepares the store, before the
// test body runs.
class ScratchDrawPackB : public ScratchDraw {
 protected:
  bool PackB() const override { return true; }
};

TEST_F(ScratchDraw, ACashCardComesOnScheduleFromTheRowOfThePlayersCash) {
  RewardSaver::Cash(20000);  // the third row
  const ScratchConfig& row = ScratchRowByCash(Rows(), 20000);
  // Guards the premise: if the shipped ranges change, the test stops here and not at a puzzling
  // amount.
  ASSERT_EQ(&row, &Rows()[2]);
  Schedule(1, 2);
  int type = 0;
  const int amount = Draw(type);
  EXPECT_EQ(type, -2);
  EXPECT_GE(amount, row.minCash);
  EXPECT_LT(amount, row.maxCash);
  // A cash card starts a new cycle: the count returns to zero and the next turn is drawn from the
  // same row, with the upper bound excluded.
  EXPECT_EQ(ScratchSaver::ScratchedTimes(), 0);
  EXPECT_GE(ScratchSaver::ScratchRewardCashAsTimeIndex(), row.minScratchTimes);
  EXPECT_LT(ScratchSaver::ScratchRewardCashAsTimeIndex(), row.maxScratchTimes);
  EXPECT_EQ(ScratchSaver::ScratchCardRewardType(), -2);
  EXPECT_EQ(ScratchSaver::ScratchCardRewardNum(), amount);
}

// The row without allowance must stay last, since the allowance can only be lowered within a day.
// Its card still counts, taking dealt from 1 to 2.
TEST_F(ScratchDraw, TheCashCardWaitsForItsTurnAndForTheDaysAllowance) {
  struct Case {
    const char* name;
    int dealt, cashOn, allowance;
    int type;
    int dealtAfter;
  };
  const Case cases[] = {
      {"before its turn", 0, 2, 30, -1, 1},
      {"on its turn", 1, 2, 30, -2, 0},
      {"past its turn", 4, 2, 30, -2, 0},
      {"on its turn with no allowance", 1, 2, 0, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule(c.dealt, c.cashOn);
    if (c.allowance < APPSaver::TodayExtraRewardTimes()) APPSaver::TodayExtraRewardTimes(c.allowance);
    int type = 0;
    Draw(type);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(ScratchSaver::ScratchedTimes(), c.dealtAfter);
  }
}

// Two gold cards move the count from 1 to 3, past the turn at 2. The cash card still comes after
// the refill because the turn is tested as reached or passed; a test for equality would miss it.
TEST_F(ScratchDraw, ACardDealtOnItsTurnWithoutAllowanceLeavesTheCashCardDueForTheNextDay) {
  Schedule(1, 2);
  APPSaver::TodayExtraRewardTimes(0);
  int type = 0;
  Draw(type);
  EXPECT_EQ(type, -1);
  Draw(type);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(ScratchSaver::ScratchedTimes(), 3);  // past the scheduled card
  session->JumpClock(24 * 3600);                  // the allowance is back the next day
  Draw(type);
  EXPECT_EQ(type, -2);
}

TEST_F(ScratchDraw, PackageAOnlyDealsGoldOutsideTheCashCards) {
  RewardSaver::SpecialToken_777(0);
  const ScratchConfig& row = ScratchRowBy777(Rows(), 0);
  // A positive weight here means that the absence of 777 cards below comes from the package and
  // not from the row.
  ASSERT_GT(row.sssWeight, 0);
  for (int i = 0; i < 200; ++i) {
    // Reset in each round because every draw moves the counter; with the turn at 1000, cash stays
    // out of reach.
    Schedule(0, 1000);
    int type = 0;
    const int amount = Draw(type);
    ASSERT_EQ(type, -1);
    EXPECT_GE(amount, row.minGold);
    EXPECT_LT(amount, row.maxGold);
  }
}

// The set must hold exactly gold and 777, so both have to appear within the 200 draws. A 777 card
// is worth a single token.
TEST_F(ScratchDrawPackB, PackageBAlsoDeals777Cards) {
  std::set<int> types;
  for (int i = 0; i < 200; ++i) {
    Schedule(0, 1000);
    int type = 0;
    const int amount = Draw(type);
    types.insert(type);
    if (type == -3) {
      EXPECT_EQ(amount, 1);
    }
  }
  EXPECT_EQ(types, (std::set<int>{-1, -3}));
}

}  // namespace
}  // namespace tavrin
