#include <gtest/gtest.h>

#include "game/ui/menu_panel.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

using test_support::RewardPopupFixture;

class PhoneReminder : public RewardPopupFixture {
 protected:
  // The reminders, and the menu's phone button they shake, belong to the cash presentation.
  bool PackB() const override { return true; }
  UIBase* ShowReminder() { return Show(PopPanelType::PhonePanel, {}); }
};

TEST_F(PhoneReminder, GoOpensTheLuckyDrawAfterTheReminderLeftAndALaterCloseDoesNot) {
  UIBase* panel = ShowReminder();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(TapControl(panel, "btn_Go"));
  Seconds(1);
  EXPECT_FALSE(IsOpen(PopPanelType::PhonePanel));
  ASSERT_TRUE(IsOpen(PopPanelType::LD_Main));
  ASSERT_EQ(UIManager::Instance->PopStack().size(), 1u);
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::LD_Main);
  Seconds(0.5f);

  UIManager::Instance->GetMenuPanel()->StopBigPrizeShake(true);
  panel = ShowReminder();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(TapControl(panel, "btn_Close"));
  Seconds(1);
  EXPECT_FALSE(IsOpen(PopPanelType::PhonePanel));
  EXPECT_FALSE(IsOpen(PopPanelType::LD_Main));  // the go of the earlier showing is not carried over
  EXPECT_TRUE(UIManager::Instance->GetMenuPanel()->IsShaking());
}

}  // namespace
}  // namespace tavrin
