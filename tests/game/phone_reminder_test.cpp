#include <gtest/gtest.h>

#include "game/ui/menu_panel.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

using test_support::RewardPopupFixture;

constexpr const char* kNoLuckyDraw = "PopPanel_Phone Error : the lucky draw is not in this build";

class PhoneReminder : public RewardPopupFixture {
 protected:
  // The reminders, and the menu's phone button they shake, belong to the cash presentation.
  bool PackB() const override { return true; }
  UIBase* ShowReminder() { return Show(PopPanelType::PhonePanel, {}); }
  int NoLuckyDrawLines() const {
    int count = 0;
    for (const auto& line : log->Lines()) count += line.text.find(kNoLuckyDraw) == 0 ? 1 : 0;
    return count;
  }
};

TEST_F(PhoneReminder, GoLeavesWithOneClearLineWhileTheLuckyDrawIsMissingAndALaterCloseDoesNot) {
  UIBase* panel = ShowReminder();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(TapControl(panel, "btn_Go"));
  Seconds(1);
  EXPECT_FALSE(IsOpen(PopPanelType::PhonePanel));
  EXPECT_EQ(NoLuckyDrawLines(), 1);
  EXPECT_TRUE(UIManager::Instance->PopStack().empty());

  UIManager::Instance->GetMenuPanel()->StopBigPrizeShake(true);
  panel = ShowReminder();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(TapControl(panel, "btn_Close"));
  Seconds(1);
  EXPECT_FALSE(IsOpen(PopPanelType::PhonePanel));
  EXPECT_EQ(NoLuckyDrawLines(), 1);  // the go of the earlier showing is not carried over
  EXPECT_TRUE(UIManager::Instance->GetMenuPanel()->IsShaking());
}

}  // namespace
}  // namespace tavrin
