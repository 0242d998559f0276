/*
 * Checks the exchange pop-up, in its cash and token views, and the task pop-up that leads to it.
 * Balances and task counters are written through the savers before a pop-up is shown, and the
 * tests then read the texts, bars and visibility it derived from them. The redeem and exchange
 * buttons answer with a tip and leave the balances alone, while the web button opens an address.
 * Cashing out from the tasks moves on to the cash view once either task is done.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/ui/slider.h"
#include "game/ui/screen_types.h"
#include "game/core/reward_types.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/setting.h"
#include "game/services/localizations.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

using test_support::RewardPopupFixture;

class ExchangePopup : public RewardPopupFixture {
 protected:
  bool PackB() const override { return true; }

  // Gives no text when no tip is open, so a button that shows none fails the comparison.
  std::string TipShown() {
    if (!IsOpen(PopPanelType::Tips)) return "";
    return TextOf(UIManager::Instance->Get_UIPanel(PopPanelType::Tips), "text_content");
  }
  float Bar(const UIBase* panel, const std::string& name) {
    const engine::Node* node = Control(panel, name);
    // Progress runs from 0 to 1, so -1 marks a missing bar and cannot be mistaken for a value.
    return node ? node->GetComponent<engine::Slider>()->Value() : -1;
  }
  struct Balances {
    int cash, diamond, amazon, fruits, sss, gold;
    // Compares all fields, so one that is added must also be filled in Now, in the same order.
    bool operator==(const Balances&) const = default;
  };
  static Balances Now() {
    return {RewardSaver::Cash(),   RewardSaver::Diamond(),         RewardSaver::Amazon(),
            RewardSaver::SpecialToken_Fruits(), RewardSaver::SpecialToken_777(), RewardSaver::Gold()};
  }
};

TEST_F(ExchangePopup, CashViewShowsTheBalanceInDollarsAndHidesTheTokens) {
  // Balances are in cents: 5 needs its leading zeros, and 123456 gets no thousands separator. The
  // pop-up is closed each round, so the next showing has to pick up the new balance.
  for (const auto& [cents, shown] : std::vector<std::pair<int, std::string>>{{5, "$0.05"}, {0, "$0.00"}, {123456, "$1234.56"}}) {
    RewardSaver::Cash(cents);
    UIBase* panel = Show(PopPanelType::Exchange, ExchangeType::Cash);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel, "text_cashNum"), shown) << cents;
    EXPECT_TRUE(Shown(panel, "cashView"));
    EXPECT_TRUE(Shown(panel, "btn_RedeemWeb"));
    EXPECT_FALSE(Shown(panel, "tokenView"));
    ASSERT_TRUE(TapControl(panel, "btn_back"));
    Seconds(0.2f);
    EXPECT_FALSE(IsOpen(PopPanelType::Exchange));
  }
}

TEST_F(ExchangePopup, TokenViewShowsEachBalanceInOrangeAgainstItsTarget) {
  RewardSaver::Diamond(1234567);
  RewardSaver::Amazon(100);
  RewardSaver::SpecialToken_Fruits(99);
  RewardSaver::SpecialToken_777(0);
  UIBase* panel = Show(PopPanelType::Exchange, ExchangeType::Token);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(Shown(panel, "cashView"));
  EXPECT_FALSE(Shown(panel, "text_cashNum")) << "the cash header goes with the cash view";
  EXPECT_TRUE(Shown(panel, "tokenView"));
  // The balance is printed in full inside the colour markup, while its target of five million is
  // shortened to 5M.
  EXPECT_EQ(TextOf(panel, "DiamondTokenNum"), "<color=#ff7a39>1234567</color>/5M");
  EXPECT_EQ(TextOf(panel, "AmazonTokenNum"), "<color=#ff7a39>100</color>/100");
  EXPECT_EQ(TextOf(panel, "FruitTokenNum"), "<color=#ff7a39>99</color>/100");
  EXPECT_EQ(TextOf(panel, "SSSTokenNum"), "<color=#ff7a39>0</color>/100");
}

TEST_F(ExchangePopup, EveryRedeemAndExchangeButtonOnlyShowsItsTip) {
  // Meets the diamond target of 5M, so the tip is expected even with enough diamonds.
  RewardSaver::Diamond(5000000);
  const Balances before = Now();
  struct Case {
    ExchangeType view;
    std::vector<std::string> buttons;
    const char* tip;
  };
  const Case cases[] = {
      {ExchangeType::Cash, {"Redeem_5", "Redeem_10", "Redeem_50", "Redeem_100"}, "RedeemGiftFailTips"},
      {ExchangeType::Token,
       {"btn_Exchange_Diamond", "btn_Exchange_Amazon", "btn_Exchange_Fruit", "btn_Exchange_SSS"},
       "NotEnoughTokenTips"},
  };
  for (const Case& c : cases) {
    UIBase* panel = Show(PopPanelType::Exchange, c.view);
    ASSERT_NE(panel, nullptr);
    for (const std::string& button : c.buttons) {
      ASSERT_TRUE(TapControl(panel, button));
      EXPECT_EQ(TipShown(), Localizations::GetTXT(c.tip)) << button;
      Seconds(1.5f);  // the tip leaves before the next tap
    }
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(device->openedUrls.empty());
    ASSERT_TRUE(TapControl(panel, "btn_back"));
    Seconds(0.2f);
  }
}

TEST_F(ExchangePopup, WebButtonOpensTheRedeemPageWithEveryBalanceInTheAddress) {
  RewardSaver::Diamond(INT_MAX);
  // Both large values must appear digit by digit: INT_MAX as 2147483647, and cash as raw cents,
  // not dollars.
  RewardSaver::Cash(2000000000);
  RewardSaver::Amazon(0);
  RewardSaver::SpecialToken_777(100);
  RewardSaver::SpecialToken_Fruits(1);
  UIBase* panel = Show(PopPanelType::Exchange, ExchangeType::Cash);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(TapControl(panel, "btn_RedeemWeb"));
  ASSERT_EQ(device->openedUrls.size(), 1u);
  // Diamonds go out as tokens, cash as coins, Amazon() as acard, the 777 tokens as scard and
  // fruits as fcard. All five values differ, so a swapped pair would show.
  EXPECT_EQ(device->openedUrls[0], Setting::setting().redeemBaseUrl +
                                       "/redeem/?tokens=2147483647&coins=2000000000&acard=0&scard=100&fcard=1");
}

TEST_F(ExchangePopup, TasksShowTheirProgressAndCashOutWaitsForOneToBeDone) {
  SDKSaver::RVTime(37);
  SDKSaver::ActiveTime(2);
  UIBase* panel = Show(PopPanelType::ExchangeTask, {});
  ASSERT_NE(panel, nullptr);
  // With 37 of 100 ads and 2 of 7 active days neither task is done, so cashing out below ends in a
  // tip and the task pop-up stays.
  EXPECT_FLOAT_EQ(Bar(panel, "progress1"), 0.37f);
  EXPECT_FLOAT_EQ(Bar(panel, "progress2"), 2.f / 7);
  EXPECT_EQ(TextOf(panel, "text_progress1"), "37/100");
  EXPECT_EQ(TextOf(panel, "text_progress2"), "2/7");
  EXPECT_EQ(TextOf(panel, "text_task1"), Localizations::GetTXT("ExchangeTask1", "100"));
  EXPECT_EQ(TextOf(panel, "text_task2"), Localizations::GetTXT("ExchangeTask2", "7"));
  ASSERT_TRUE(TapControl(panel, "btn_Cashout"));
  EXPECT_EQ(TipShown(), Localizations::GetTXT("ToCompleteTaskTips"));
  Seconds(1.5f);
  EXPECT_TRUE(IsOpen(PopPanelType::ExchangeTask));
  EXPECT_FALSE(IsOpen(PopPanelType::Exchange));
}

TEST_F(ExchangePopup, CashOutLeadsToTheCashExchangeAtEitherThreshold) {
  struct Case {
    int ads, days;
    bool done;
  };
  // Just below both limits is refused. Then each limit is met alone with the other count at 0, so
  // one finished task is enough.
  for (const Case& c : {Case{99, 6, false}, Case{100, 0, true}, Case{0, 7, true}}) {
    SDKSaver::RVTime(c.ads);
    SDKSaver::ActiveTime(c.days);
    UIBase* panel = Show(PopPanelType::ExchangeTask, {});
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(TapControl(panel, "btn_Cashout"));
    Seconds(1.5f);
    EXPECT_EQ(IsOpen(PopPanelType::ExchangeTask), !c.done) << c.ads << " ads, " << c.days << " days";
    EXPECT_EQ(IsOpen(PopPanelType::Exchange), c.done) << c.ads << " ads, " << c.days << " days";
    // Looked up in each case but used only when the exchange is expected to be open.
    UIBase* exchange = UIManager::Instance->Get_UIPanel(PopPanelType::Exchange);
    if (c.done) {
      EXPECT_TRUE(Shown(exchange, "cashView"));
    }
    // One of the two pop-ups is still open at this point, and closing it keeps it out of the next
    // case.
    UIManager::Instance->ClosePopPanelAsync(c.done ? PopPanelType::Exchange : PopPanelType::ExchangeTask);
    Seconds(0.5f);
  }
}

}  // namespace
}  // namespace tavrin
