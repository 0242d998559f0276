/*
 * Checks how a dice win is paid, from the bare arithmetic up to the pop-up that presents it. The
 * first tests call MultipliedAmount and MarqueeTarget directly with tables of values. The rest
 * open the pop-up through the shared fixture, move its clock with Seconds, tap a control by name
 * and compare RewardSaver balances before and after. The waits follow the pop-up's own order of
 * delayed buttons, spin, pause, fade-out and flying icons, so shortening one can make the next tap
 * or check come too early.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/image.h"
#include "game/core/reward_amount.h"
#include "game/core/savers/reward_saver.h"
#include "game/games/dice/pop_panel_dice_reward.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

// Truncation has to allow for float error: 0.7f lies slightly below 0.7, so in double precision 70
// x 0.7f is about 48.9999992 and a plain cast would pay 48, not 49. A real fraction is still
// dropped: 333 x 1.5 = 499.5 pays 499.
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

// Results outside int stay at its nearest end, since converting an out-of-range floating value to
// int is undefined in C++. Infinity is not treated as a huge multiple: it pays 0 like NaN, not
// kMax.
TEST(RewardAmount, SaturatesAndRefusesMultiplesThatAreNotNumbers) {
  constexpr int kMax = std::numeric_limits<int>::max();
  EXPECT_EQ(MultipliedAmount(kMax, 5), kMax);
  EXPECT_EQ(MultipliedAmount(std::numeric_limits<int>::min(), 2), std::numeric_limits<int>::min());
  EXPECT_EQ(MultipliedAmount(100, std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(MultipliedAmount(100, std::numeric_limits<float>::infinity()), 0);
}

// The second argument is what comes back for a multiple without a cell. It is 0.5 here, which is
// no cell's offset, so the cases 4 and 0 prove that the fallback was taken.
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

namespace tavrin {
namespace {

using test_support::RewardPopupFixture;

class DiceRewardPopup : public RewardPopupFixture {
 protected:
  UIBase* ShowReward(PopRewardPanel_RewardType type, int amount, float multiple) {
    return Show(PopPanelType::DiceRewardPanel, PopRewardPanelData{type, amount, multiple});
  }
  float StripOffset(const UIBase* panel) const {
    return Control(panel, "Multiples")->GetComponent<engine::Image>()->material.textureOffset.x;
  }
};

TEST_F(DiceRewardPopup, PaysTheSpunMultipleOrTheBaseGoldOrNothing) {
  struct Case {
    const char* name;
    PopRewardPanel_RewardType type;
    int amount;
    float multiple;
    const char* button;  // what the player taps
    int cashGained;
    int goldGained;
  };
  const Case cases[] = {
      {"cash spun", PopRewardPanel_RewardType::Cash, 150, 1.5f, "btn_Spin", 225, 0},
      {"cash spun, fraction dropped", PopRewardPanel_RewardType::Cash, 333, 1.5f, "btn_Spin", 499, 0},
      {"cash given up", PopRewardPanel_RewardType::Cash, 150, 1.5f, "btn_GiveUp", 0, 0},
      {"gold spun", PopRewardPanel_RewardType::Gold, 1000, 3, "btn_Spin", 0, 3000},
      {"gold closed", PopRewardPanel_RewardType::Gold, 1000, 3, "btn_Close", 0, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Balances carry over from case to case, so each gain is measured as a difference from here.
    const int cash = RewardSaver::Cash();
    const int gold = RewardSaver::Gold();
    UIBase* panel = ShowReward(c.type, c.amount, c.multiple);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(StripOffset(panel), 0.08f);
    Seconds(2);  // both delayed buttons are up
    ASSERT_TRUE(TapControl(panel, c.button));
    Seconds(2.5f);  // the spin, its pause and the fade-out
    EXPECT_FALSE(IsOpen(PopPanelType::DiceRewardPanel));
    EXPECT_EQ(RewardSaver::Cash() - cash, c.cashGained);
    EXPECT_EQ(RewardSaver::Gold() - gold, c.goldGained);
    // Without a spin the strip has no target to check. The fallback of -1 would expose a multiple
    // that has no cell. The panel is read after it closed, so closing must leave its controls in
    // place.
    if (std::string(c.button) == "btn_Spin") {
      EXPECT_FLOAT_EQ(StripOffset(panel), PopPanel_DiceReward::MarqueeTarget(c.multiple, -1));
    }
    Seconds(2);  // the reward icons land and the fly overlay lets taps through again
  }
}

TEST_F(DiceRewardPopup, TheWayOutAppearsLateGiveUpForCashAfterOneSecondCloseForGoldAfterTwo) {
  UIBase* panel = ShowReward(PopRewardPanel_RewardType::Cash, 150, 2);
  // Times count from the moment ShowReward returns: give-up turns up between 0.4 and 0.6 s, close
  // between 1.4 and 1.6 s.
  Seconds(0.4f);
  EXPECT_FALSE(Shown(panel, "btn_GiveUp"));
  Seconds(0.2f);
  EXPECT_TRUE(Shown(panel, "btn_GiveUp"));
  EXPECT_FALSE(Shown(panel, "btn_Close"));
  EXPECT_TRUE(Shown(panel, "panel_Cash"));
  // Cash is kept in cents and shown in whole units, 150 as 1.50, while gold is shown as it is.
  EXPECT_EQ(TextOf(panel, "rewardNum_cash"), "1.50");
  ASSERT_TRUE(TapControl(panel, "btn_GiveUp"));
  Seconds(1);

  panel = ShowReward(PopRewardPanel_RewardType::Gold, 500, 2);
  Seconds(1.4f);
  EXPECT_FALSE(Shown(panel, "btn_Close"));
  EXPECT_FALSE(Shown(panel, "btn_GiveUp"));
  Seconds(0.2f);
  EXPECT_TRUE(Shown(panel, "btn_Close"));
  EXPECT_TRUE(Shown(panel, "panel_Gold"));
  EXPECT_EQ(TextOf(panel, "rewardNum_gold"), "500");
}

class DiceRewardPopupPackB : public DiceRewardPopup {
 protected:
  bool PackB() const override { return true; }
};

TEST_F(DiceRewardPopupPackB, TheCaptionNamesTheCurrencyOnShow) {
  for (const auto type : {PopRewardPanel_RewardType::Gold, PopRewardPanel_RewardType::Cash}) {
    const bool cash = type == PopRewardPanel_RewardType::Cash;
    SCOPED_TRACE(cash ? "cash" : "gold");
    UIBase* panel = ShowReward(type, 150, 2);
    Seconds(2);
    EXPECT_EQ(Shown(panel, "des_cash"), cash);
    EXPECT_EQ(Shown(panel, "des_gold"), !cash);
    ASSERT_TRUE(TapControl(panel, cash ? "btn_GiveUp" : "btn_Close"));
    Seconds(3);
  }
}

TEST_F(DiceRewardPopup, ClosingWithAGiftPendingOffersTheExtraBonus) {
  UIBase* panel = ShowReward(PopRewardPanel_RewardType::Gold, 500, 2);
  // Raised while the pop-up is already open, so the flag has to be looked at on closing. Offering
  // the bonus also uses the flag up.
  manager->RaiseGift();
  Seconds(2);
  ASSERT_TRUE(TapControl(panel, "btn_Close"));
  Seconds(1.5f);
  EXPECT_FALSE(manager->HasGift());
  EXPECT_TRUE(IsOpen(PopPanelType::ExtraRewardPanel));
}

TEST_F(DiceRewardPopup, AGoldCloseAnsweredTwicePaysOnce) {
  auto* panel = static_cast<PopPanel_DiceReward*>(ShowReward(PopRewardPanel_RewardType::Gold, 400, 2));
  const int gold = RewardSaver::Gold();
  // Called directly to stand for a close that is reported twice. The second call must find the
  // reward already paid: 400 in total, with the multiple of 2 left unused.
  panel->OnCloseCallback();
  panel->OnCloseCallback();
  Seconds(2.5f);
  EXPECT_EQ(RewardSaver::Gold() - gold, 400);
}

class DiceRewardPopupWithAds : public DiceRewardPopup {
 protected:
  bool AdsOn() const override { return true; }
};

TEST_F(DiceRewardPopupWithAds, TheSpinWaitsForTheAdAndASecondTapCannotAskAgain) {
  UIBase* panel = ShowReward(PopRewardPanel_RewardType::Cash, 200, 5);
  const int cash = RewardSaver::Cash();
  ASSERT_TRUE(TapControl(panel, "btn_Spin"));
  EXPECT_EQ(ads->rewardedShows, 1);
  EXPECT_FALSE(Interactable(panel, "btn_Spin"));
  Seconds(2);
  // Time alone starts nothing: the spin and its payout of 200 x 5 = 1000 wait until the ad has
  // reported its reward and its closing.
  EXPECT_EQ(RewardSaver::Cash(), cash);
  EXPECT_TRUE(IsOpen(PopPanelType::DiceRewardPanel));
  ads->FireRewardReceived();
  ads->FireRewardedHidden();
  EXPECT_TRUE(static_cast<PopPanel_DiceReward*>(panel)->IsSpining());
  Seconds(2.5f);
  EXPECT_EQ(RewardSaver::Cash() - cash, 1000);
  EXPECT_EQ(ads->rewardedShows, 1);
  EXPECT_FALSE(IsOpen(PopPanelType::DiceRewardPanel));
}

}  // namespace
}  // namespace tavrin
