#include <gtest/gtest.h>

#include <limits>

#include "game/core/reward_amount.h"
#include "game/games/dice/pop_panel_dice_reward.h"

namespace tavrin {
namespace {

TEST(RewardAmount, DropsTheFractionWithoutLosingAUnitToFloatRounding) {
  struct Case {
    int amount;
    float multiple;
    int paid;
  };
  for (const Case& c : {Case{150, 1.5f, 225}, Case{333, 1.5f, 499}, Case{1000, 3, 3000}, Case{70, 0.7f, 49},
                        Case{100, 0.7f, 70}, Case{100, 1.1f, 110}, Case{7, 1, 7}, Case{0, 5, 0}}) {
    EXPECT_EQ(MultipliedAmount(c.amount, c.multiple), c.paid) << c.amount << " x " << c.multiple;
  }
}

TEST(RewardAmount, SaturatesAndRefusesMultiplesThatAreNotNumbers) {
  constexpr int kMax = std::numeric_limits<int>::max();
  EXPECT_EQ(MultipliedAmount(kMax, 5), kMax);
  EXPECT_EQ(MultipliedAmount(std::numeric_limits<int>::min(), 2), std::numeric_limits<int>::min());
  EXPECT_EQ(MultipliedAmount(100, std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(MultipliedAmount(100, std::numeric_limits<float>::infinity()), 0);
}

TEST(DiceRewardMarquee, EachMultiplierHasItsCellAndOthersKeepThePreviousTarget) {
  struct Case {
    float multiple;
    float target;
  };
  for (const Case& c : {Case{2, 0.082f}, Case{3, 0.28f}, Case{5, 0.48f}, Case{1, 0.685f}, Case{1.5f, 0.885f},
                        Case{4, 0.5f}, Case{0, 0.5f}}) {
    EXPECT_EQ(PopPanel_DiceReward::MarqueeTarget(c.multiple, 0.5f), c.target) << c.multiple;
  }
}

}  // namespace
}  // namespace tavrin
