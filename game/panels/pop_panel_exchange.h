#pragma once
// The redemption screen of package B, in two views: the cash balance with its redeem buttons, and
// the four special tokens against their targets with their exchange buttons. Nothing is redeemed
// inside the game: every redeem and exchange button answers with a tip. The cash view's web button
// opens the redeem page, where the balances travel in the address.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/core/reward_types.h"
#include "game/ui/ui_base.h"

namespace tavrin {

class PopPanel_Exchange : public UIBase {
 public:
  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void ShowViewByType(ExchangeType type);

  // The balance in the game's orange, followed by the target.
  std::string DiamondText = "<color=#ff7a39>{0}</color>/5M";
  std::string AmazonText = "<color=#ff7a39>{0}</color>/100";
  std::string FruitText = "<color=#ff7a39>{0}</color>/100";
  std::string SSSText = "<color=#ff7a39>{0}</color>/100";

 protected:
  void OnCreate() override;

 private:
  // Every button under `view` shows the localized tip `tipKey` for a second.
  static void AnswerWithTip(engine::Node* view, const char* tipKey);

  engine::Button* btn_back = nullptr;
  engine::Button* btn_RedeemWeb = nullptr;
  engine::Node* cashView = nullptr;
  engine::TextLabel* text_cashNum = nullptr;
  engine::Node* tokenView = nullptr;
  engine::TextLabel* DiamondTokenNum = nullptr;
  engine::TextLabel* AmazonTokenNum = nullptr;
  engine::TextLabel* FruitTokenNum = nullptr;
  engine::TextLabel* SSSTokenNum = nullptr;
};

}  // namespace tavrin
