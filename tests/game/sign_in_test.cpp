/*
 * Drives the daily sign-in pop-up through its buttons and checks what the seven cards show, which
 * reward pop-up a sign-in asks for and what it saves. Tests open the panel with Open, tap a
 * control, then read and dismiss the requested pop-up with TakeRequested so that the next step
 * finds a clear stack. NextDay moves the session's clock on, which lets the next card open.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/panels/pop_panel_sign.h"
#include "game/ui/menu_panel.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

using test_support::RewardPopupFixture;

class SignInPopup : public RewardPopupFixture {
 protected:
  PopPanel_Sign* Open() { return dynamic_cast<PopPanel_Sign*>(Show(PopPanelType::SignPanel, {})); }

  // Reads the state back from what the card shows. The got mark is looked at first, so a card with
  // both mark and mask counts as HaveGot; with neither shown it can be taken.
  static SignDayState StateOf(const PopPanel_Sign_Day& day) {
    if (day.go_Get->IsShown()) return SignDayState::HaveGot;
    return day.go_Mask->IsShown() ? SignDayState::None : SignDayState::CanGet;
  }
  static std::string AmountOf(const PopPanel_Sign_Day& day) { return day.text_RewardNum->Text(); }

  // The reward pop-up the sign-in asked for, then dismissed, so the next step starts clear.
  template <typename Payload>
  Payload TakeRequested(PopPanelType type) {
    Seconds(1);
    UIBase* top = TopPopup();
    // Stays value-initialised when nothing is on top or the data has another type, so a wrong
    // pop-up ends in failed expectations, not a bad read.
    Payload payload{};
    EXPECT_EQ(top, UIManager::Instance->Get_UIPanel(type));
    // Copied out before the pop-up closes, since the pointer leads into the panel's own data.
    if (const auto* data = top ? std::any_cast<Payload>(&top->Data()) : nullptr) payload = *data;
    UIManager::Instance->ClosePopPanelAsync(type);
    Seconds(1);
    return payload;
  }
  void NextDay() { session->JumpClock(86400); }
};

TEST_F(SignInPopup, TheFirstCardIsOpenAndTheAdSignInAsksForItsMultipliedGold) {
  PopPanel_Sign* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Days.size(), 7u);
  EXPECT_EQ(StateOf(*panel->Days[0]), SignDayState::CanGet);
  EXPECT_EQ(AmountOf(*panel->Days[0]), "2000");
  EXPECT_FLOAT_EQ(panel->Days[0]->img_RewardIcon->GetNode()->LocalScale().x, 1.4f);
  for (std::size_t d = 1; d < 7; ++d) EXPECT_EQ(StateOf(*panel->Days[d]), SignDayState::None) << d;
  EXPECT_TRUE(Shown(UIManager::Instance->GetMenuPanel(), "go_signRP"));

  ASSERT_TRUE(TapControl(panel, "btn_Sign"));  // ads are off: the ad's reward comes at once
  panel->OnAdCallback();                        // a second ad answer signs nothing more
  const auto reward = TakeRequested<PopRewardPanelData>(PopPanelType::ExtraRewardPanel);
  EXPECT_EQ(reward._rewardType, PopRewardPanel_RewardType::SignGold);
  // The payload carries the plain 2000 and the factor 3 apart, not their product.
  EXPECT_EQ(reward._rewardNum, 2000);
  EXPECT_FLOAT_EQ(reward._rewardMutiple, 3.0f);
  EXPECT_TRUE(UIManager::Instance->PopStack().empty());
  EXPECT_EQ(APPSaver::SignState(), "1000000");
  EXPECT_EQ(APPSaver::LastSignDay(), 1);
  EXPECT_FALSE(Shown(UIManager::Instance->GetMenuPanel(), "go_signRP"));
}

TEST_F(SignInPopup, NoThanksPaysPlainAndTheCardsShowWhatEachDayPaid) {
  ASSERT_TRUE(TapControl(Open(), "btn_Sign"));
  TakeRequested<PopRewardPanelData>(PopPanelType::ExtraRewardPanel);
  NextDay();
  ASSERT_TRUE(TapControl(Open(), "btn_Nothanks"));
  const auto reward = TakeRequested<PopRewardPanelData>(PopPanelType::ExtraRewardPanel);
  EXPECT_EQ(reward._rewardType, PopRewardPanel_RewardType::SignCash);
  EXPECT_EQ(reward._rewardNum, 1000);
  EXPECT_FLOAT_EQ(reward._rewardMutiple, 1.0f);
  // The plain sign-in leaves its digit at 0, so this text alone cannot tell the second day from
  // one not yet signed.
  EXPECT_EQ(APPSaver::SignState(), "1000000");

  NextDay();
  PopPanel_Sign* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(StateOf(*panel->Days[0]), SignDayState::HaveGot);
  // 2000 times the ad's 3. The second card was paid plain, and its cash amount of 1000 shows as
  // 10.00.
  EXPECT_EQ(AmountOf(*panel->Days[0]), "6000");
  EXPECT_EQ(StateOf(*panel->Days[1]), SignDayState::HaveGot);
  EXPECT_EQ(AmountOf(*panel->Days[1]), "10.00");
  EXPECT_EQ(StateOf(*panel->Days[2]), SignDayState::CanGet);
}

TEST_F(SignInPopup, TheSameDayBothButtonsOnlyCloseWithTheTip) {
  ASSERT_TRUE(TapControl(Open(), "btn_Nothanks"));
  TakeRequested<PopRewardPanelData>(PopPanelType::ExtraRewardPanel);
  for (const char* button : {"btn_Sign", "btn_Nothanks"}) {
    SCOPED_TRACE(button);
    PopPanel_Sign* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The day's sign-in is spent, so the next card must stay closed until the clock moves on.
    for (PopPanel_Sign_Day* day : panel->Days) EXPECT_NE(StateOf(*day), SignDayState::CanGet);
    ASSERT_TRUE(TapControl(panel, button));
    Seconds(0.6f);
    EXPECT_FALSE(IsOpen(PopPanelType::SignPanel));
    EXPECT_TRUE(IsOpen(PopPanelType::Tips));
    EXPECT_FALSE(IsOpen(PopPanelType::ExtraRewardPanel));
    Seconds(1.5f);
  }
  EXPECT_EQ(APPSaver::LastSignDay(), 1);
}

TEST_F(SignInPopup, AfterTheFirstWeekEverySignInPaysSignInScratchTickets) {
  for (int day = 0; day < 7; ++day) {
    ASSERT_TRUE(TapControl(Open(), "btn_Nothanks"));
    TakeRequested<PopRewardPanelData>(PopPanelType::ExtraRewardPanel);
    NextDay();
  }
  struct Case {
    const char* button;
    int tickets;
  };
  for (const Case& c : {Case{"btn_Sign", 5}, Case{"btn_Nothanks", 1}}) {
    SCOPED_TRACE(c.button);
    PopPanel_Sign* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The cards are reused week after week: after 7 sign-ins 7 % 7 = 0 is the first card, after 8
    // it is the second. Read before the tap, which moves the value on.
    const int week = APPSaver::LastSignDay() % 7;
    EXPECT_EQ(StateOf(*panel->Days[static_cast<std::size_t>(week)]), SignDayState::CanGet);
    EXPECT_EQ(AmountOf(*panel->Days[static_cast<std::size_t>(week)]), "?");
    EXPECT_EQ(panel->Days[static_cast<std::size_t>(week)]->img_RewardIcon->sprite->name, "PanelReward_SignScratchTicket");
    ASSERT_TRUE(TapControl(panel, c.button));
    const auto reward = TakeRequested<PopDoublePanelData>(PopPanelType::DoublePanel);
    EXPECT_EQ(reward._rewardType, PopDoublePanel_RewardType::SignScratchTicket);
    EXPECT_EQ(reward._rewardNum, c.tickets);
    NextDay();
  }
  PopPanel_Sign* panel = Open();
  ASSERT_NE(panel, nullptr);
  // A paid card swaps its question mark for the tickets it gave, 5 by the ad button and 1 by the
  // plain one.
  EXPECT_EQ(AmountOf(*panel->Days[0]), "5");
  EXPECT_EQ(AmountOf(*panel->Days[1]), "1");
  EXPECT_EQ(AmountOf(*panel->Days[2]), "?");
}

}  // namespace
}  // namespace tavrin
