/*
 * Checks what the doubling pop-up pays for different kinds of reward and when its buttons can be
 * used. ShowDouble opens it through the manager, and Answer waits for the buttons, taps one and
 * waits for the close, so most tests are such a pair between two readings of a balance. btn_Random
 * takes the main offer, after an ad when ads are on and the kind asks for one, while btn_Close
 * takes the plain amount or gives the reward up. For special tokens the offer also depends on how
 * often they were claimed before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/panels/pop_panel_double.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

using Kind = PopDoublePanel_RewardType;
using test_support::RewardPopupFixture;

class DoubleRewardPopup : public RewardPopupFixture {
 protected:
  // A wrong top pop-up is reported with EXPECT, since a gtest ASSERT cannot be used in a function
  // that returns a value.
  UIBase* ShowDouble(Kind kind, int amount) {
    manager->Show_PopDoublePanel_Reward(kind, amount);
    Seconds(0.5f);
    UIBase* panel = TopPopup();
    EXPECT_EQ(panel, UIManager::Instance->Get_UIPanel(PopPanelType::DoublePanel));
    return panel;
  }
  // Taps `button` once both buttons are up and lets the pop-up close and its icons land.
  void Answer(UIBase* panel, const char* button) {
    Seconds(1.1f);
    // ASSERT leaves only this helper, so the calling test runs on after a failed tap.
    ASSERT_TRUE(TapControl(panel, button));
    Seconds(2.5f);
    EXPECT_FALSE(IsOpen(PopPanelType::DoublePanel));
  }
};

TEST(DoubleRewardRules, SpecialTokensPayLessWithEveryClaim) {
  // The argument is the number of claims made before this one. After 3, 2 and 2 the amount falls
  // to 1 and is still 1 after 40 claims.
  EXPECT_EQ(PopPanel_Double::GetSpecialRewardByTimes(0), 3);
  EXPECT_EQ(PopPanel_Double::GetSpecialRewardByTimes(1), 2);
  EXPECT_EQ(PopPanel_Double::GetSpecialRewardByTimes(2), 2);
  EXPECT_EQ(PopPanel_Double::GetSpecialRewardByTimes(3), 1);
  EXPECT_EQ(PopPanel_Double::GetSpecialRewardByTimes(40), 1);
}

TEST_F(DoubleRewardPopup, EachKindPaysItsOwnBalanceByTheButtonTaken) {
  struct Case {
    const char* name;
    Kind kind;
    int amount;
    const char* button;
    // The pointer type picks the overload that reads the balance, as some of these names can also
    // set it.
    std::int32_t (*balance)();
    int gained;
  };
  // Scratch tickets do not follow the amount passed in: 3 on offer pays 2 by the main button and 1
  // by the other. Sign-in tickets pay the full 4 either way, and a special token given up pays 0.
  const Case cases[] = {
      {"gold doubled", Kind::Gold, 500, "btn_Random", RewardSaver::Gold, 1000},
      {"gold claimed plain", Kind::Gold, 500, "btn_Close", RewardSaver::Gold, 500},
      {"diamonds doubled", Kind::Diamond, 4, "btn_Random", RewardSaver::Diamond, 8},
      {"diamonds claimed plain", Kind::Diamond, 4, "btn_Close", RewardSaver::Diamond, 4},
      {"scratch tickets by ad", Kind::ScratchTicket, 3, "btn_Random", ScratchSaver::ScratchTickets, 2},
      {"scratch tickets claimed plain", Kind::ScratchTicket, 3, "btn_Close", ScratchSaver::ScratchTickets, 1},
      {"wheel tickets doubled", Kind::WheelTicket, 3, "btn_Random", WheelSaver::WheelTickets, 6},
      {"wheel tickets claimed plain", Kind::WheelTicket, 3, "btn_Close", WheelSaver::WheelTickets, 3},
      {"sign-in tickets by the main button", Kind::SignScratchTicket, 4, "btn_Random", ScratchSaver::ScratchTickets, 4},
      {"sign-in tickets by the close button", Kind::SignScratchTicket, 4, "btn_Close", ScratchSaver::ScratchTickets, 4},
      {"fruit given up", Kind::Cherry, 1, "btn_Close", RewardSaver::SpecialToken_Fruits, 0},
      {"777 given up", Kind::SSS, 1, "btn_Close", RewardSaver::SpecialToken_777, 0},
      {"gift card given up", Kind::Amazon, 1, "btn_Close", RewardSaver::Amazon, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Giving up needs a close button, which a special token offers from its third claim on.
    RewardSaver::GetFruitsTimes(5);
    RewardSaver::Get777Times(5);
    RewardSaver::GetAmazonTimes(5);
    const int before = c.balance();
    UIBase* panel = ShowDouble(c.kind, c.amount);
    ASSERT_NE(panel, nullptr);
    Answer(panel, c.button);
    EXPECT_EQ(c.balance() - before, c.gained);
  }
}

TEST_F(DoubleRewardPopup, GoldOffersTheDoubleByAdAndThePlainClaimAsTheWayOut) {
  UIBase* panel = ShowDouble(Kind::Gold, 500);
  EXPECT_EQ(TextOf(panel, "text_RandomDes"), "Get  x2");
  EXPECT_TRUE(Shown(panel, "go_AdIcon"));
  EXPECT_EQ(TextOf(panel, "text_ReawrdNum"), "500");
  EXPECT_FALSE(Shown(panel, "btn_Close"));
  // The main button is visible but does not react during the wait, so nothing can be claimed
  // before both choices are on offer.
  EXPECT_FALSE(Interactable(panel, "btn_Random"));
  Seconds(1.1f);
  EXPECT_TRUE(Shown(panel, "btn_Close"));
  EXPECT_EQ(TextOf(panel, "text_Close"), "Just claim");
  EXPECT_TRUE(Interactable(panel, "btn_Random"));
}

TEST_F(DoubleRewardPopup, A777TokenPaysThreeThenTwoTwiceThenOneAndAsksForAnAdFromTheThirdClaim) {
  struct Step {
    const char* shown;
    bool adBadge;
    bool closeBeforeTheWait;
    const char* caption;
    int credited;
  };
  // Each row is the state after as many claims as there are rows above it, so the order matters:
  // every answer raises the counter the next row depends on. The first three rows show the amount
  // worked out from that counter and ignore the 7 passed in. The fourth shows the 7 itself, with a
  // caption of 1 to 2, and credits 1.
  const Step steps[] = {
      {"3", false, false, "Get", 3},
      {"2", false, false, "Get", 2},
      {"2", true, true, "Get", 2},
      {"7", true, true, "    Randomx1~2", 1},
  };
  int claims = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(claims);
    const int before = RewardSaver::SpecialToken_777();
    UIBase* panel = ShowDouble(Kind::SSS, 7);
    EXPECT_EQ(TextOf(panel, "text_ReawrdNum"), step.shown);
    EXPECT_EQ(Shown(panel, "go_AdIcon"), step.adBadge);
    EXPECT_EQ(Shown(panel, "btn_Close"), step.closeBeforeTheWait);
    EXPECT_EQ(TextOf(panel, "text_RandomDes"), step.caption);
    EXPECT_EQ(TextOf(panel, "text_Close"), "Give up");
    Answer(panel, "btn_Random");
    EXPECT_EQ(RewardSaver::SpecialToken_777() - before, step.credited);
    // gtest evaluates each argument once, so claims goes up by exactly one per row.
    EXPECT_EQ(RewardSaver::Get777Times(), ++claims);
  }
}

TEST_F(DoubleRewardPopup, AnAnswerThatArrivesTwicePaysOnce) {
  const int gold = RewardSaver::Gold();
  auto* panel = static_cast<PopPanel_Double*>(ShowDouble(Kind::Gold, 500));
  // The first answer settles the reward. Doubling again would give 2000, and the plain claim on
  // top of that 2500.
  panel->OnAdCallback();
  panel->OnAdCallback();
  panel->OnCloseAdCallback();
  Seconds(2.5f);
  EXPECT_EQ(RewardSaver::Gold() - gold, 1000);
}

class DoubleRewardPopupWithAds : public DoubleRewardPopup {
 protected:
  bool AdsOn() const override { return true; }
};

TEST_F(DoubleRewardPopupWithAds, TheDoubleWaitsForTheAdWhileSignInTicketsNeedNone) {
  const int gold = RewardSaver::Gold();
  UIBase* panel = ShowDouble(Kind::Gold, 500);
  Seconds(1.1f);
  ASSERT_TRUE(TapControl(panel, "btn_Random"));
  EXPECT_EQ(ads->rewardedShows, 1);
  // Switched off while the ad is up, so a second tap cannot ask for another one.
  EXPECT_FALSE(Interactable(panel, "btn_Random"));
  EXPECT_EQ(RewardSaver::Gold(), gold);
  ads->FireRewardReceived();
  ads->FireRewardedHidden();
  Seconds(2.5f);
  EXPECT_EQ(RewardSaver::Gold() - gold, 1000);
  EXPECT_FALSE(IsOpen(PopPanelType::DoublePanel));

  const int tickets = ScratchSaver::ScratchTickets();
  panel = ShowDouble(Kind::SignScratchTicket, 4);
  EXPECT_FALSE(Shown(panel, "go_AdIcon"));
  // The main button pays without an ad here: the count of rewarded shows stays at 1 and no
  // interstitial appears.
  Answer(panel, "btn_Random");
  EXPECT_EQ(ScratchSaver::ScratchTickets() - tickets, 4);
  EXPECT_EQ(ads->rewardedShows, 1);
  EXPECT_EQ(ads->interstitialShows, 0);
}

// An ad closed before its reward doubles nothing, and the main button stays off for this showing:
// the plain claim is the way out.
TEST_F(DoubleRewardPopupWithAds, AnAdClosedEarlyPaysNothingAndLeavesThePlainClaim) {
  const int gold = RewardSaver::Gold();
  UIBase* panel = ShowDouble(Kind::Gold, 500);
  Seconds(1.1f);
  ASSERT_TRUE(TapControl(panel, "btn_Random"));
  // No reward report comes before this close, so the 500 must be neither doubled nor paid yet.
  ads->FireRewardedHidden();
  Seconds(1);
  ASSERT_TRUE(IsOpen(PopPanelType::DoublePanel));
  EXPECT_FALSE(Interactable(panel, "btn_Random"));
  EXPECT_EQ(RewardSaver::Gold(), gold);
  Answer(panel, "btn_Close");
  EXPECT_EQ(RewardSaver::Gold() - gold, 500);
  // Still 1, because the plain claim asks for no rewarded ad.
  EXPECT_EQ(ads->rewardedShows, 1);
}

}  // namespace
}  // namespace tavrin
