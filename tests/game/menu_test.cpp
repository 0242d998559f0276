/*
 * Drives the main menu through taps and frames and reads the result from its nodes, sprites and
 * labels. The tests cover the guides, the cash button, the special token display, the tabs and
 * their counters, the pulses that arriving icons set off, a template that lacks widgets, and the
 * position of the top bar on different screens. Small fixtures derived from MenuTest choose the
 * package or the screen size before the menu exists. Many checks wait a frame first, because the
 * menu brings counters and buttons up to date once per frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "engine/res/template.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace tavrin {
namespace {

using test_support::PrintTo;
using test_support::ShellFixture;

class MenuTest : public ShellFixture {
 protected:
  engine::Node* Node(const char* name) const { return Find(name); }
  // An image without a sprite gives an empty string, so a comparison with an expected name fails
  // instead of crashing.
  std::string SpriteOf(const char* name) const {
    const auto& sprite = Find(name)->GetComponent<engine::Image>()->sprite;
    return sprite ? sprite->name : "";
  }
  // The order matters: the guide must be queued before the manager can start it, and the menu
  // takes it up when it resumes.
  void StartGuide(GuideType type) {
    manager->QueueGuide(type);
    manager->StartGuide();
    menu->OnResume();
  }
  // While a guide runs, both the mask and the highlighted widget sit under rect_Top. The widget
  // has to be the last child to come after the mask.
  engine::Node* TopChild() const { return Find("rect_Top")->Child(Find("rect_Top")->ChildCount() - 1); }
};

class MenuPackageATest : public MenuTest {
 protected:
  bool PackB() const override { return false; }
};

// Each of the two steps ignores taps during its first second. The waits of 0.5 and 0.6 seconds add
// up to 1.1, just past the first lock, and the second step begins a lock of its own, so the test
// has to wait again before the tap that ends the guide.
TEST_F(MenuTest, DiceGuideWalksCashThenTokenWithOneSecondLocks) {
  StartGuide(GuideType::DiceGuide);
  EXPECT_TRUE(Node("trans_guideMask")->IsShown());
  EXPECT_EQ(Node("trans_guideMask")->Parent(), Node("rect_Top"));
  EXPECT_EQ(TopChild(), Node("btn_Cash"));
  EXPECT_EQ(SpriteOf("trans_guideBase"), "Guide_Blue1");
  // The flag is already set when the guide starts, not when it is finished.
  EXPECT_TRUE(APPSaver::GuideDice());

  // Locked for the first second: the tap neither ends the step nor opens the exchange.
  ASSERT_TRUE(Tap("btn_Cash"));
  Seconds(0.5f);
  EXPECT_EQ(SpriteOf("trans_guideBase"), "Guide_Blue1");
  Seconds(0.6f);
  ASSERT_TRUE(Tap("trans_guideMask"));
  Frames(1);
  EXPECT_EQ(SpriteOf("trans_guideBase"), "Guide_Orange");
  EXPECT_EQ(TopChild(), Node("go_SpecialToken"));

  Seconds(1.1f);
  ASSERT_TRUE(Tap("btn_SpecialToken"));
  Frames(1);
  EXPECT_FALSE(Node("trans_guideMask")->IsShown());
  // The mask goes back to the menu's own node, so rect_Top is left without it once the guide is
  // over.
  EXPECT_EQ(Node("trans_guideMask")->Parent(), menu->GetNode());
  EXPECT_FALSE(manager->IsGuide());
  EXPECT_EQ(manager->NextGuide(), GuideType::Null);
  EXPECT_EQ(UIManager::Instance->PendingTaskCount(), 0u);
  EXPECT_FALSE(UIManager::Instance->IsTaskRunning()) << "the taps that end a guide open nothing";
}

TEST_F(MenuTest, TokenGuidesTakeOneTap) {
  struct Case {
    GuideType type;
    const char* sprite;
    // Points at the form without arguments, so calling it reads the flag and does not change it.
    bool (*flag)();
  };
  for (const Case& c : {Case{GuideType::ScratchGuide, "Guide_Blue2", APPSaver::GuideScratch},
                        Case{GuideType::SlotsGuide, "Guide_Green", APPSaver::GuideSlots}}) {
    StartGuide(c.type);
    EXPECT_EQ(SpriteOf("trans_guideBase"), c.sprite);
    EXPECT_EQ(TopChild(), Node("go_SpecialToken"));
    EXPECT_TRUE(c.flag());
    Seconds(1.1f);
    ASSERT_TRUE(Tap("trans_guideMask"));
    Frames(1);
    EXPECT_FALSE(manager->IsGuide());
    EXPECT_FALSE(Node("trans_guideMask")->IsShown());
  }
}

// In this package a guide is neither run nor dropped: it stays the next one in the queue. The cash
// button still takes the tap, but nothing is queued or opened.
TEST_F(MenuPackageATest, GuidesStayPendingAndCashOpensNothing) {
  StartGuide(GuideType::DiceGuide);
  EXPECT_FALSE(manager->IsGuide());
  EXPECT_EQ(manager->NextGuide(), GuideType::DiceGuide);
  EXPECT_FALSE(Node("trans_guideMask")->IsShown());

  ASSERT_TRUE(Tap("btn_Cash"));
  EXPECT_EQ(UIManager::Instance->PendingTaskCount(), 0u);
  EXPECT_TRUE(UIManager::Instance->PopStack().empty());
  EXPECT_FALSE(Node("btn_Phone")->IsShown());
  EXPECT_FALSE(menu->IsShaking());
}

TEST_F(MenuTest, CashOpensTheTasksUntilTheyAreDoneThenTheExchange) {
  // Shown, or refused by the panel manager when the pop-up's template is not there yet.
  auto requested = [this](PopPanelType type) {
    // The space after the number keeps one panel type from matching another whose number merely
    // begins with the same digits, such as 1 and 15.
    const int n = static_cast<int>(type);
    return LogCount("PopPanel-" + std::to_string(n) + " ") > 0 ||
           std::find(UIManager::Instance->PopStack().begin(), UIManager::Instance->PopStack().end(),
                     UIManager::Instance->Get_UIPanel(type)) != UIManager::Instance->PopStack().end();
  };
  // These values leave the tasks unfinished, so cash leads to ExchangeTask; raising RVTime to 100
  // further down completes them.
  SDKSaver::RVTime(0);
  SDKSaver::ActiveTime(1);
  ASSERT_TRUE(Tap("btn_Cash"));
  Frames(30);
  EXPECT_TRUE(requested(PopPanelType::ExchangeTask));
  EXPECT_FALSE(requested(PopPanelType::Exchange));
  // The first pop-up has to go before the second tap. Log lines remain, so only the Exchange
  // panel, not requested so far, can show what that second tap did.
  UIManager::Instance->CloseTopPopPanelAsync();
  Frames(30);
  SDKSaver::RVTime(100);
  ASSERT_TRUE(Tap("btn_Cash"));
  Frames(30);
  EXPECT_TRUE(requested(PopPanelType::Exchange));
}

// One row of the token table. For a row with shown false the sprite, scale and amount are never
// compared, so they hold only fillers.
struct TokenCase {
  const char* name;
  SpecialTokenType type;
  bool packB;
  bool shown;
  const char* sprite;
  float scale;
  int amount;
};

class SpecialTokenTest : public MenuTest, public ::testing::WithParamInterface<TokenCase> {
 protected:
  bool PackB() const override { return GetParam().packB; }
};

TEST_P(SpecialTokenTest, DisplayFollowsTheKindAndPackage) {
  const TokenCase& c = GetParam();
  // Three different balances show which one the label was taken from: a 9, for instance, can only
  // be the diamonds.
  RewardSaver::SpecialToken_777(7);
  RewardSaver::Diamond(9);
  RewardSaver::Amazon(11);
  menu->SetSpecialToken(c.type);
  EXPECT_EQ(Node("go_SpecialToken")->IsShown(), c.shown);
  if (!c.shown) return;
  EXPECT_EQ(SpriteOf("img_SpecialToken"), c.sprite);
  EXPECT_FLOAT_EQ(Node("img_SpecialToken")->LocalScale().x, c.scale);
  EXPECT_EQ(Text("text_SpecialToken"), std::to_string(c.amount));
}

// In package B a Null kind falls back to the same display as the dice token. In package A only the
// slots token is shown.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialTokenTest,
    ::testing::Values(
        TokenCase{"ScratchPackageB", SpecialTokenType::ScratchToken, true, true, "SpecialToken_777", 1, 7},
        TokenCase{"SlotsPackageB", SpecialTokenType::SlotsToken, true, true, "SpecialToken_Diamond", 0.9f, 9},
        TokenCase{"DicePackageB", SpecialTokenType::DiceToken, true, true, "SpecialToken_Amazon", 1, 11},
        TokenCase{"NonePackageB", SpecialTokenType::Null, true, true, "SpecialToken_Amazon", 1, 11},
        TokenCase{"ScratchPackageA", SpecialTokenType::ScratchToken, false, false, "", 0, 0},
        TokenCase{"SlotsPackageA", SpecialTokenType::SlotsToken, false, true, "SpecialToken_Diamond", 0.9f, 9},
        TokenCase{"DicePackageA", SpecialTokenType::DiceToken, false, false, "", 0, 0}),
    test_support::CaseName());

TEST_F(MenuTest, TabCountersAreCapped) {
  struct Case {
    int gold;
    const char* slots;
  };
  // The slots tab shows whole thousands of gold, at most 99: 999 gives 0, 54321 gives 54, and
  // 100000 would give 100 but is held at 99.
  for (const Case& c : {Case{999, "0"}, Case{99999, "99"}, Case{100000, "99"}, Case{54321, "54"}}) {
    RewardSaver::Gold(c.gold);
    Frames(1);
    EXPECT_EQ(Text("slotNum"), c.slots) << c.gold;
  }
  ScratchSaver::ScratchTickets(150);
  // A direct call writes the full number, and the per-frame update then cuts it to 99. The first
  // check must therefore come before a frame runs.
  menu->UpdateScratchTicketText();
  EXPECT_EQ(Text("scratchNum"), "150");
  Frames(1);
  EXPECT_EQ(Text("scratchNum"), "99");
}

TEST_F(MenuTest, TabsSwitchOnlyWhileGamesMayChange) {
  manager->SetCanChangeGame(false);
  // The toggle follows the manager's flag only when the menu updates, hence the frame after each
  // change.
  Frames(1);
  EXPECT_FALSE(Node("tog_Slots")->GetComponent<engine::Toggle>()->IsInteractable());
  manager->SetCanChangeGame(true);
  Frames(1);
  ASSERT_TRUE(Tap("tog_Slots"));
  EXPECT_EQ(APPSaver::Current_GamePanel(), static_cast<int>(GamePanelType::SlotsPanel));
  EXPECT_EQ(SpriteOf("img_SpecialToken"), "SpecialToken_Diamond");
  menu->ShowGameToggleOn(GamePanelType::DicePanel);
  EXPECT_EQ(APPSaver::Current_GamePanel(), static_cast<int>(GamePanelType::DicePanel));
  // A value outside the known panels must end in a logged error.
  menu->ShowGameToggleOn(static_cast<GamePanelType>(9));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "clickbuttonType can not find in gamePanelButtonDic"));
}

TEST_F(MenuTest, ArrivalsPulseTheDisplayAndRefreshItAtThePeak) {
  RewardSaver::Gold(4321);
  engine::Node* gold = Node("btn_Gold");
  menu->FlyToTargetCallback(MenuFlyTarget::Gold);
  // At 0.05 seconds the button is still growing. The label keeps its old text until the peak, so
  // both checks depend on this short wait.
  Seconds(0.05f);
  EXPECT_GT(gold->LocalScale().x, 1.1f);
  EXPECT_NE(Text("text_Gold"), "4321");
  // A second arrival goes on from where the first pulse is.
  const float reached = gold->LocalScale().x;
  menu->FlyToTargetCallback(MenuFlyTarget::Gold);
  // No frame runs between the second arrival and this check, so the call itself must carry on from
  // the present scale; a restart from 1 would fail here.
  EXPECT_GT(gold->LocalScale().x, reached);
  Seconds(0.1f);
  EXPECT_EQ(Text("text_Gold"), "4321");
  Seconds(0.3f);
  EXPECT_EQ(gold->LocalScale(), (engine::Vec3{1, 1, 1}));

  // Orange has no display on the menu and gives the zero position. The arrival for Watermalen is
  // there only to see that the call returns.
  EXPECT_EQ(menu->GetFlyTargetPos(MenuFlyTarget::Orange), (engine::Vec3{}));
  menu->FlyToTargetCallback(MenuFlyTarget::Watermalen);

  EXPECT_FALSE(Node("go_scratchRedPoint")->IsShown());
  menu->FlyToTargetCallback(MenuFlyTarget::ScratchTicket);
  Seconds(0.5f);
  EXPECT_TRUE(Node("go_scratchRedPoint")->IsShown());
  EXPECT_EQ(Node("tog_Scratch")->LocalScale(), (engine::Vec3{1, 1, 1}));
}

// A new pulse ends the one still running. The gold button must then be back at its normal size and
// its label up to date, although its own pulse was cut off before the peak that would have
// refreshed it.
TEST_F(MenuTest, APulseCutShortElsewhereLeavesNoDisplayEnlarged) {
  RewardSaver::Gold(777);
  menu->FlyToTargetCallback(MenuFlyTarget::Gold);
  Seconds(0.05f);
  menu->FlyToTargetCallback(MenuFlyTarget::Cash);
  EXPECT_EQ(Node("btn_Gold")->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(Text("text_Gold"), "777");
}

TEST_F(MenuTest, FlyLandsOnTheDisplayAndUpdatesItOnArrival) {
  EXPECT_EQ(menu->GetFlyTargetPos(MenuFlyTarget::Cash), Node("btn_Cash")->WorldPosition());
  RewardSaver::Cash(5000);
  // The first of the three icons lands between 0.9 and 1.1 seconds. Cash is kept in hundredths, so
  // 5000 ends up as "50.00".
  menu->FlyToTarget({0, 0, 0}, MenuFlyTarget::Cash, 3);
  Seconds(0.9f);
  EXPECT_EQ(Node("btn_Cash")->LocalScale().x, 1.0f) << "nothing has arrived yet";
  Seconds(0.2f);
  EXPECT_GT(Node("btn_Cash")->LocalScale().x, 1.0f);
  Seconds(1.0f);
  EXPECT_EQ(Text("text_Cash"), "50.00");
  EXPECT_EQ(Node("btn_Cash")->LocalScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(MenuTest, AMenuTemplateMissingWidgetsIsReportedAndRunsNoGuide) {
  // Works on a copy, so the loaded template that other menus are built from stays whole.
  nlohmann::json description = *engine::Template::Load("Prefabs/MenuPanel");
  // Removes the named widgets at every depth. It is a std::function because it calls itself. A
  // removed node takes its children along, which is why text_Cash is reported too although it is
  // not on the list.
  std::function<void(nlohmann::json&)> drop = [&](nlohmann::json& node) {
    if (!node.contains("children")) return;
    auto& children = node["children"];
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const nlohmann::json& child) {
                                    const std::string name = child.value("name", "");
                                    return name == "btn_Cash" || name == "wheelNum" || name == "img_SpecialToken";
                                  }),
                   children.end());
    for (auto& child : children) drop(child);
  };
  drop(description);
  engine::Node* broken = engine::Template::InstantiateJson(description, *Find("MenuPanelRoot"), "broken menu");
  ASSERT_NE(broken, nullptr);
  auto* brokenMenu = broken->GetComponent<MenuPanel>();
  EXPECT_EQ(LogCount("MenuPanel Error : template lacks btn_Cash, text_Cash, wheelNum, img_SpecialToken."), 1);

  // The per-frame counters, the token display, the guide and the shake each reached a missing widget.
  Frames(2);
  brokenMenu->SetSpecialToken(SpecialTokenType::SlotsToken);
  manager->QueueGuide(GuideType::DiceGuide);
  manager->StartGuide();
  brokenMenu->CheckGuide();
  EXPECT_FALSE(manager->IsGuide()) << "a guide that cannot run must not hold the pop-ups back";
  // The guide stays queued for a menu that can show it.
  EXPECT_EQ(manager->NextGuide(), GuideType::DiceGuide);
  // Both forms of the call have to survive without the cash button and the other widgets.
  brokenMenu->StopBigPrizeShake(true);
  brokenMenu->StopBigPrizeShake(false);
}

struct ScreenCase {
  const char* name;
  int width, height;
  float topY, guideY;
};

// The screen size is set before the base class prepares the store, so the menu is laid out for
// that size from the start.
class ScreenShapeTest : public MenuTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void Prepare(engine::PrefsStore& store) override {
    engine::Screen::SetFixedSize(GetParam().width, GetParam().height);
    MenuTest::Prepare(store);
  }
};

TEST_P(ScreenShapeTest, TallScreensLowerTheBar) {
  EXPECT_EQ(Node("rect_Top")->rect.anchoredPosition.y, GetParam().topY);
  EXPECT_EQ(menu->GuideY(), GetParam().guideY);
  EXPECT_EQ(Node("trans_guideBase")->LocalPosition().y, GetParam().guideY);
}

// The border is a height of exactly twice the width, and it counts as tall. 1000x2000 lowers the
// bar by 87, while 1000x1999 leaves it at 0. 720x1600 has a ratio of about 2.22 and is tall;
// 1080x1920 has about 1.78 and is not.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         ::testing::Values(ScreenCase{"Exactly2To1", 1000, 2000, -87, 620},
                                           ScreenCase{"JustUnder2To1", 1000, 1999, 0, 520},
                                           ScreenCase{"Canvas1080x1920", 1080, 1920, 0, 520},
                                           ScreenCase{"Tall720x1600", 720, 1600, -87, 620}),
                         test_support::CaseName());

}  // namespace
}  // namespace tavrin
