/*
 * Checks the cash-out pop-up from showing to closing: the amount it prints, when its give-up
 * button appears, and what each way out does to the stored balance. Tests store the values they
 * need, open the pop-up through the manager, tap a control and let simulated time run before
 * reading the savers back. The derived fixtures flip only the pack or the ads switch, so the same
 * helpers serve every setup. Balances are compared with the value read at the start, so no test
 * depends on a particular opening balance.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/savers/app_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/services/ads_manager.h"
#include "game/ui/screen_types.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

using test_support::RewardPopupFixture;

class CashoutPopup : public RewardPopupFixture {
 protected:
  bool AdsOn() const override { return true; }
  // Takes the amount in cents and runs half a second, so later waits in a test start from there.
  // The check inside is an EXPECT, which does not stop the test, so callers assert that the
  // returned pointer is not null before using it.
  UIBase* ShowCash(int cents) {
    manager->Show_PopCashOutPanel_Reward(cents);
    Seconds(0.5f);
    UIBase* panel = TopPopup();
    EXPECT_EQ(panel, UIManager::Instance->Get_UIPanel(PopPanelType::CashoutPanel));
    return panel;
  }
  // Answers the rewarded ad the pop-up asked for and lets it close and its icons land.
  void CompleteAd() {
    // The reward event has to come before the hidden one: a hidden event on its own stands for an
    // ad closed early, which pays nothing.
    ads->FireRewardReceived();
    ads->FireRewardedHidden();
    Seconds(2.5f);
  }
};

class CashoutPopupPackB : public CashoutPopup {
 protected:
  bool PackB() const override { return true; }
};

class CashoutPopupAdsOff : public CashoutPopup {
 protected:
  bool AdsOn() const override { return false; }
};

TEST_F(CashoutPopup, PackAShowsThePlainAmountAndNoSecondLine) {
  APPSaver::TodayExtraRewardTimes(12);
  UIBase* panel = ShowCash(1234);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(panel, "text_cashNum"), "12.34");
  EXPECT_EQ(TextOf(panel, "text_adtime"), "Remaining: 12");
  EXPECT_FALSE(Shown(panel, "go_des2"));
}

TEST_F(CashoutPopupPackB, PackBShowsDollarsAndTheSecondLine) {
  UIBase* panel = ShowCash(5);
  ASSERT_NE(panel, nullptr);
  // Amounts under a dollar keep both decimals: 5 cents reads as $0.05.
  EXPECT_EQ(TextOf(panel, "text_cashNum"), "$0.05");
  EXPECT_TRUE(Shown(panel, "go_des2"));
}

TEST_F(CashoutPopup, GiveUpAppearsASecondAfterTheFadeInAndForfeitsTheCash) {
  const int cash = RewardSaver::Cash();
  UIBase* panel = ShowCash(300);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(Shown(panel, "btn_close"));
  // ShowCash already ran 0.5 seconds, at which point the button was still hidden, so this tap
  // comes about 1.6 seconds after the call to show.
  Seconds(1.1f);
  ASSERT_TRUE(TapControl(panel, "btn_close"));
  EXPECT_EQ(AdsManager::_instance->adDes, "close cashrewardPanel");
  // No interstitial is ready, so the pop-up closes at once.
  Seconds(1.5f);
  EXPECT_FALSE(IsOpen(PopPanelType::CashoutPanel));
  EXPECT_EQ(RewardSaver::Cash(), cash);
}

TEST_F(CashoutPopup, TheAdCreditsTheCashOnceAndUsesUpOneExtraReward) {
  APPSaver::TodayExtraRewardTimes(5);
  const int cash = RewardSaver::Cash();
  UIBase* panel = ShowCash(250);
  ASSERT_NE(panel, nullptr);
  Seconds(1.1f);
  ASSERT_TRUE(TapControl(panel, "btn_savewallet"));
  // The take button stays off while the ad plays, so a second tap asks for nothing.
  EXPECT_FALSE(Interactable(panel, "btn_savewallet"));
  EXPECT_EQ(ads->rewardedShows, 1);
  CompleteAd();
  EXPECT_FALSE(IsOpen(PopPanelType::CashoutPanel));
  EXPECT_EQ(RewardSaver::Cash(), cash + 250);
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 4);
}

// An ad closed before its reward pays nothing, and the take button stays off for this showing:
// giving up is the way out.
TEST_F(CashoutPopup, AnAdClosedEarlyPaysNothingAndLeavesTheGiveUp) {
  const int cash = RewardSaver::Cash();
  UIBase* panel = ShowCash(250);
  ASSERT_NE(panel, nullptr);
  Seconds(1.1f);
  ASSERT_TRUE(TapControl(panel, "btn_savewallet"));
  // Only the hidden event is fired, without the reward event that CompleteAd sends first.
  ads->FireRewardedHidden();
  Seconds(1);
  ASSERT_TRUE(IsOpen(PopPanelType::CashoutPanel));
  EXPECT_FALSE(Interactable(panel, "btn_savewallet"));
  ASSERT_TRUE(TapControl(panel, "btn_close"));
  Seconds(1.5f);
  EXPECT_FALSE(IsOpen(PopPanelType::CashoutPanel));
  EXPECT_EQ(RewardSaver::Cash(), cash);
  EXPECT_EQ(ads->rewardedShows, 1);
}

TEST_F(CashoutPopup, WithNoExtraRewardLeftTheCashIsStillCredited) {
  APPSaver::TodayExtraRewardTimes(0);
  const int cash = RewardSaver::Cash();
  UIBase* panel = ShowCash(100);
  ASSERT_NE(panel, nullptr);
  Seconds(1.1f);
  ASSERT_TRUE(TapControl(panel, "btn_savewallet"));
  CompleteAd();
  EXPECT_EQ(RewardSaver::Cash(), cash + 100);
  // The count stays at zero instead of dropping to -1, and running out does not block the credit.
  EXPECT_EQ(APPSaver::TodayExtraRewardTimes(), 0);
}

TEST_F(CashoutPopup, TheAdPlacementNamesTheScratchCardOrElseTheSlots) {
  struct Case {
    GamePanelType current;
    const char* des;
  };
  // The placement texts are compared exactly, including the two spaces before "cash".
  const Case cases[] = {{GamePanelType::ScratchPanel, "getScratch  cash"},
                        {GamePanelType::DicePanel, "getSlots  cash"},
                        {GamePanelType::SlotsPanel, "getSlots  cash"},
                        {GamePanelType::WheelPanel, "getSlots  cash"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.des);
    APPSaver::Current_GamePanel(static_cast<int>(c.current));
    UIBase* panel = ShowCash(100);
    ASSERT_NE(panel, nullptr);
    Seconds(1.1f);
    ASSERT_TRUE(TapControl(panel, "btn_savewallet"));
    EXPECT_EQ(AdsManager::_instance->adDes, c.des);
    // Finishing the ad also closes the pop-up, which the next pass needs in order to show it
    // afresh.
    CompleteAd();
  }
}

TEST_F(CashoutPopupAdsOff, WithAdsOffTakingCreditsAtOnceAndGivingUpClosesAtOnce) {
  const int cash = RewardSaver::Cash();
  UIBase* panel = ShowCash(40);
  ASSERT_NE(panel, nullptr);
  Seconds(1.1f);
  ASSERT_TRUE(TapControl(panel, "btn_savewallet"));
  // No ad event is fired here, so the credit can only come from the tap itself.
  Seconds(2.5f);
  EXPECT_FALSE(IsOpen(PopPanelType::CashoutPanel));
  EXPECT_EQ(RewardSaver::Cash(), cash + 40);

  panel = ShowCash(40);
  ASSERT_NE(panel, nullptr);
  Seconds(1.1f);
  EXPECT_TRUE(Interactable(panel, "btn_savewallet"));  // woken again on the new showing
  ASSERT_TRUE(TapControl(panel, "btn_close"));
  Seconds(1.5f);
  EXPECT_FALSE(IsOpen(PopPanelType::CashoutPanel));
  // The total is still one credit of 40, not 80, because the second showing was given up.
  EXPECT_EQ(RewardSaver::Cash(), cash + 40);
}

}  // namespace
}  // namespace tavrin
