#include <gtest/gtest.h>

#include "game/core/savers/ld_save.h"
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

// A reward that closes on the tenth scratch card and the fifteenth slot spin of a day: two
// milestones, two reminders, shown one after the other.
TEST_F(PhoneReminder, MilestonesReachedTogetherEachShowTheirReminderInTurn) {
  LD_Data record = LD_Save::Get_LD_Data();
  record.scratchCount = 10;
  record.slotsCount = 15;
  LD_Save::Save_LD_Data(record);
  manager->ShowPhonePanel();
  Seconds(0.5f);
  ASSERT_TRUE(IsOpen(PopPanelType::PhonePanel));
  ASSERT_TRUE(TapControl(TopPopup(), "btn_Go"));
  Seconds(1.5f);
  const auto& stack = UIManager::Instance->PopStack();
  ASSERT_EQ(stack.size(), 2u) << "the lucky draw the go asked for, and the second reminder above it";
  EXPECT_EQ(stack[0], UIManager::Instance->Get_UIPanel(PopPanelType::LD_Main));
  ASSERT_TRUE(IsOpen(PopPanelType::PhonePanel));
  ASSERT_TRUE(TapControl(TopPopup(), "btn_Close"));
  Seconds(1);
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_FALSE(IsOpen(PopPanelType::PhonePanel)) << "two milestones, two reminders";
  EXPECT_EQ(LD_Save::PhoneTaskTip1(), 1);
  EXPECT_EQ(LD_Save::PhoneTaskTip3(), 1);
  EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "Show PopPanel-17 Error : panel has showed."));
}

}  // namespace
}  // namespace tavrin
