/*
 * Opens the extra-reward pop-up, either directly with a known payload or through the manager's
 * requests, taps its controls and fires ad results by hand. The checks compare the controls shown,
 * the stored balances and the extra rewards left today, a count that starts at 30. A balance is
 * read just before a claim and again after time has run, because an ad claim pays only once its
 * callbacks have arrived. A raised gift opens the next bonus when the pop-up is left, unless the
 * day's allowance is spent.
 */
#include <gtest/gtest.h>

#include <any>

#include "game/core/savers/app_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/panels/pop_panel_extra_reward.h"
#include "reward_popup_fixture.h"
#include "support/case_names.h"

namespace tavrin {
namespace {

using Kind = PopRewardPanel_RewardType;
using test_support::PrintTo;
using test_support::RewardPopupFixture;

class ExtraRewardPopup : public RewardPopupFixture {
 protected:
  bool AdsOn() const override { return true; }

  // Fixes the kind and amount, skipping the draw made by Show_DiceOrExtraReward, so a test can
  // expect exact sums.
  UIBase* ShowExtra(Kind kind, int amount, float multiple = 1) {
    return Show(PopPanelType::ExtraRewardPanel, PopRewardPanelData{kind, amount, multiple});
  }
  // The ad counter is not checked here, because the first bonus hides it while a later one shows
  // it.
  void ExpectClosedBox(const UIBase* panel) {
    EXPECT_TRUE(Shown(panel, "go_Gift"));
    EXPECT_TRUE(Shown(panel, "go_notice"));
    EXPECT_TRUE(Shown(panel, "btn_Open"));
    EXPECT_FALSE(Shown(panel, "go_AdIconOpen"));
    EXPECT_FALSE(Shown(panel, "go_Gold"));
    EXPECT_FALSE(Shown(panel, "go_PopAll"));
    EXPECT_FALSE(Shown(panel, "btn_Get"));
    EXPECT_FALSE(Shown(panel, "btn_Giveup"));
  }
  // Lets the pop-up close and its icons land.
  void Settle() { Seconds(2.5f); }
};

class NewPlayerExtraReward : public ExtraRewardPopup {
 protected:
  // Replaces the base version without calling it. FirstCome is left alone, and the test asserts
  // that it is still true.
  void PreparePlayer() override {
    APPSaver::GuideDice(true);
    RewardSaver::Cash(1000);
  }
};

TEST_F(NewPlayerExtraReward, TheFirstBonusOpensAndIsClaimedWithoutAnAdOrAWayOut) {
  ASSERT_TRUE(APPSaver::FirstCome());
  manager->Show_DiceOrExtraReward(Kind::Extra);
  Seconds(0.5f);
  UIBase* panel = TopPopup();
  ASSERT_EQ(panel, UIManager::Instance->Get_UIPanel(PopPanelType::ExtraRewardPanel));
  // The request draws the kind and amount itself, so the expected values come from the panel. This
  // copy stays usable after the panel closes.
  const auto payload = std::any_cast<PopRewardPanelData>(panel->Data());
  ExpectClosedBox(panel);
  EXPECT_FALSE(Shown(panel, "text_ADTimes"));
  EXPECT_FALSE(Shown(panel, "go_AdIconGet"));

  ASSERT_TRUE(TapControl(panel, "btn_Open"));
  const bool gold = payload._rewardType == Kind::ExtraGold;
  EXPECT_EQ(Shown(panel, "go_Gold"), gold);
  EXPECT_EQ(Shown(panel, "go_PopAll"), !gold);
  EXPECT_FALSE(Shown(panel, "btn_Giveup"));
  EXPECT_FALSE(Shown(panel, "go_notice"));

  const int before = gold ? RewardSaver::Gold() : RewardSaver::Cash();
  ASSERT_TRUE(TapControl(panel, "btn_Get"));
  EXPECT_EQ(ads->rewardedShows, 0);
  Settle();
  EXPECT_EQ((gold ? RewardSaver::Gold() : RewardSaver::Cash()) - before, payload._rewardNum);
  // The free first bonus still takes one from the day's 30.
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 29);
  EXPECT_FALSE(APPSaver::FirstCome());
  EXPECT_FALSE(IsOpen(PopPanelType::ExtraRewardPanel));
}

TEST_F(ExtraRewardPopup, ALaterBonusIsClaimedByAdAndTheNextShowsTheLowerAllowance) {
  ASSERT_TRUE(SDKSaver::NeedRV());
  UIBase* panel = ShowExtra(Kind::ExtraGold, 300);
  ExpectClosedBox(panel);
  EXPECT_EQ(TextOf(panel, "text_ADTimes"), "Remaining: 30");
  EXPECT_TRUE(Shown(panel, "text_ADTimes"));
  ASSERT_TRUE(TapControl(panel, "btn_Open"));
  EXPECT_TRUE(Shown(panel, "go_Gold"));
  EXPECT_TRUE(Shown(panel, "go_AdIconGet"));
  EXPECT_FALSE(Shown(panel, "btn_Giveup"));  // gold offers no way out

  const int gold = RewardSaver::Gold();
  ASSERT_TRUE(TapControl(panel, "btn_Get"));
  EXPECT_EQ(ads->rewardedShows, 1);
  // The press only starts the ad; gold must not move before the reward callback.
  EXPECT_EQ(RewardSaver::Gold(), gold);
  // Reward followed by hidden stands for an ad watched to the end; hidden alone is an ad left
  // early.
  ads->FireRewardReceived();
  ads->FireRewardedHidden();
  Settle();
  EXPECT_EQ(RewardSaver::Gold() - gold, 300);
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 29);

  const int cash = RewardSaver::Cash();
  panel = ShowExtra(Kind::ExtraCash, 250);
  EXPECT_EQ(TextOf(panel, "text_ADTimes"), "Remaining: 29");
  EXPECT_EQ(TextOf(panel, "text_popAllRewardNum"), "2.50");
  ASSERT_TRUE(TapControl(panel, "btn_Open"));
  EXPECT_TRUE(Shown(panel, "go_PopAll"));
  ASSERT_TRUE(TapControl(panel, "btn_Giveup"));
  Settle();
  EXPECT_FALSE(IsOpen(PopPanelType::ExtraRewardPanel));
  EXPECT_EQ(RewardSaver::Cash(), cash);
  // Giving up takes nothing from the allowance: 29 is what the gold claim left.
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 29);
}

// For gold the amount and the multiple are shown apart, as 100 and x1.5, and multiplied in the
// payout: 100 * 1.5 = 150. The count stays at 30 because a sign-in reward does not use the
// allowance.
TEST_F(ExtraRewardPopup, ASignInRewardOpensReadyToClaimAndPaysItsMultipleOutsideTheAllowance) {
  manager->Show_SignReward(Kind::SignGold, 100, 1.5f);
  Seconds(0.5f);
  UIBase* panel = TopPopup();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(panel, "text_goldRewardMutiple"), "x1.5");
  EXPECT_TRUE(Shown(panel, "text_goldRewardMutiple"));
  EXPECT_EQ(TextOf(panel, "text_goldRewardNum"), "100");
  for (const char* hidden : {"go_Gift", "btn_Open", "btn_Giveup", "go_notice", "go_AdIconGet", "text_ADTimes"}) {
    EXPECT_FALSE(Shown(panel, hidden)) << hidden;
  }
  const int gold = RewardSaver::Gold();
  ASSERT_TRUE(TapControl(panel, "btn_Get"));
  ads->FireRewardReceived();
  ads->FireRewardedHidden();
  Settle();
  EXPECT_EQ(RewardSaver::Gold() - gold, 150);
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 30);
}

// World bounds let nodes under different parents be compared on one axis.
float CentreX(const engine::Node* node) { return node->WorldBounds().Center().x; }

TEST_F(ExtraRewardPopup, TheClaimCaptionIsCentredWhenTheAdBadgeIsHidden) {
  manager->Show_SignReward(Kind::SignGold, 100, 2);
  Seconds(0.5f);
  UIBase* panel = TopPopup();
  ASSERT_FALSE(Shown(panel, "go_AdIconGet"));
  EXPECT_NEAR(CentreX(Control(panel, "text_Get")), CentreX(Control(panel, "btn_Get")), 0.5f);
}

TEST_F(ExtraRewardPopup, TheClaimCaptionMakesRoomForTheAdBadge) {
  UIBase* panel = ShowExtra(Kind::ExtraGold, 300);
  ASSERT_TRUE(TapControl(panel, "btn_Open"));
  Frames(1);
  ASSERT_TRUE(Shown(panel, "go_AdIconGet"));
  const engine::Rect badge = Control(panel, "go_AdIconGet")->WorldBounds();
  const engine::Rect caption = Control(panel, "text_Get")->WorldBounds();
  EXPECT_LE(badge.x + badge.width, caption.x + 0.5f);
  // The pair runs from the badge's left edge to the caption's right edge, and its midpoint must
  // match the button's centre. With a badge starting at 100 and a caption from 140 to 200, that is
  // (100 + 200) / 2 = 150.
  EXPECT_NEAR((badge.x + caption.x + caption.width) / 2, CentreX(Control(panel, "btn_Get")), 0.5f)
      << "badge and caption are centred together";
}

TEST_F(ExtraRewardPopup, LeavingWithAGiftPendingOpensTheNextBonusAtOnce) {
  UIBase* panel = ShowExtra(Kind::ExtraCash, 250);
  ASSERT_TRUE(TapControl(panel, "btn_Open"));
  manager->RaiseGift();
  ASSERT_TRUE(TapControl(panel, "btn_Giveup"));
  Seconds(1);
  EXPECT_FALSE(manager->HasGift());
  EXPECT_TRUE(IsOpen(PopPanelType::ExtraRewardPanel));
  // A closed box shows that this is a new offer, since the one just left had already been opened.
  ExpectClosedBox(TopPopup());
}

// The player leaves the ad early, presses again with no ad loaded: the claim is granted without
// one, and the gift offer it chains is the player's to answer, not the ad layer's to close.
TEST_F(ExtraRewardPopup, AClaimGrantedOnASecondPressLeavesTheChainedGiftOfferOpen) {
  UIBase* panel = ShowExtra(Kind::ExtraCash, 250);
  ASSERT_TRUE(TapControl(panel, "btn_Open"));
  ASSERT_TRUE(TapControl(panel, "btn_Get"));
  ASSERT_EQ(ads->rewardedShows, 1);
  ads->FireRewardedHidden();
  ads->rewardedReady = false;
  manager->RaiseGift();
  // Read after the abandoned ad, so the difference belongs to the second press alone. Payment is
  // expected at once, with no time run before the check.
  const int cash = RewardSaver::Cash();
  ASSERT_TRUE(TapControl(panel, "btn_Get"));
  EXPECT_EQ(RewardSaver::Cash() - cash, 250);
  Seconds(3);
  ASSERT_TRUE(IsOpen(PopPanelType::ExtraRewardPanel)) << "the chained offer was closed unanswered";
  ExpectClosedBox(TopPopup());
}

TEST_F(ExtraRewardPopup, AClaimAnsweredTwicePaysAndCountsOnce) {
  // The cast is not checked at run time, so the panel must really be a PopPanel_ExtraReward. Its
  // callback is called directly, which allows two answers to one claim.
  auto* panel = static_cast<PopPanel_ExtraReward*>(ShowExtra(Kind::ExtraGold, 300));
  const int gold = RewardSaver::Gold();
  panel->OnGetAdCallback();
  panel->OnGetAdCallback();
  Seconds(2.5f);
  EXPECT_EQ(RewardSaver::Gold() - gold, 300);
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 29);
}

// With the day's extra rewards used up, no exit pays a raised gift and no request opens a bonus:
// the gift waits for the allowance to come back.
struct SpentAllowanceCase {
  const char* name;
  PopPanelType closed;  // the pop-up whose exit would pay the gift; ExchangePanel: a plain request
  // Empty for a pop-up shown without data and for the plain request.
  std::any payload;
};

// Built on RewardPopupFixture itself, so the AdsOn override in ExtraRewardPopup does not apply.
class SpentAllowance : public RewardPopupFixture, public ::testing::WithParamInterface<SpentAllowanceCase> {};

TEST_P(SpentAllowance, OpensNoExtraRewardAndTheGiftWaits) {
  APPSaver::TodayExtraRewardTimes(0);
  ASSERT_EQ(APPSaver::TodayExtraRewardTimes(), 0);
  // Raised before either path starts, so the gift is already waiting when the exit or the request
  // runs.
  manager->RaiseGift();
  const SpentAllowanceCase& c = GetParam();
  // ExchangePanel is only a marker for the direct request; it is not opened.
  if (c.closed == PopPanelType::ExchangePanel) {
    manager->Show_DiceOrExtraReward(Kind::Extra);
  } else {
    ASSERT_NE(Show(c.closed, c.payload), nullptr);
    UIManager::Instance->ClosePopPanelAsync(c.closed);
  }
  Seconds(1.5f);
  EXPECT_FALSE(IsOpen(PopPanelType::ExtraRewardPanel));
  EXPECT_TRUE(manager->HasGift());
}

INSTANTIATE_TEST_SUITE_P(Paths, SpentAllowance,
                         ::testing::Values(SpentAllowanceCase{"DiceReward", PopPanelType::DiceRewardPanel,
                                                              PopRewardPanelData{Kind::Gold, 100, 1}},
                                           SpentAllowanceCase{"DiceSlots", PopPanelType::DiceSlotsPanel, {}},
                                           SpentAllowanceCase{"ExtraReward", PopPanelType::ExtraRewardPanel,
                                                              PopRewardPanelData{Kind::ExtraGold, 100, 1}},
                                           SpentAllowanceCase{"Request", PopPanelType::ExchangePanel, {}}),
                         test_support::CaseName());

class ExtraRewardPopupPackB : public ExtraRewardPopup {
 protected:
  bool PackB() const override { return true; }
};

// Sign-in cash is multiplied before it is shown, and the fraction of a cent is cut, not rounded:
// 333 * 1.5 = 499.5 becomes 499, shown as $4.99 and paid as 499.
TEST_F(ExtraRewardPopupPackB, CashIsShownAsDollarsAndASignInCashRewardDropsTheFraction) {
  UIBase* panel = ShowExtra(Kind::ExtraCash, 250);
  EXPECT_EQ(TextOf(panel, "text_popAllRewardNum"), "$2.50");
  ASSERT_TRUE(TapControl(panel, "btn_Open"));
  EXPECT_TRUE(Shown(panel, "go_popAllDes2"));
  ASSERT_TRUE(TapControl(panel, "btn_Giveup"));
  Settle();

  const int cash = RewardSaver::Cash();
  manager->Show_SignReward(Kind::SignCash, 333, 1.5f);
  Seconds(0.5f);
  panel = TopPopup();
  EXPECT_EQ(TextOf(panel, "text_popAllRewardNum"), "$4.99");
  ASSERT_TRUE(TapControl(panel, "btn_Get"));
  ads->FireRewardReceived();
  ads->FireRewardedHidden();
  Settle();
  EXPECT_EQ(RewardSaver::Cash() - cash, 499);
}

}  // namespace
}  // namespace tavrin
