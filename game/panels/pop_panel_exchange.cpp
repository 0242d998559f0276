/*
 * Shows either the cash balance or the token balances, chosen by the ExchangeType in the pop-up's
 * data, and changes no balance itself. OnCreate wires the buttons once, giving those under each
 * view a tip as their answer; OnEnter then reads the type and ShowViewByType fills the chosen view
 * from RewardSaver. There is no fade: OnEnter and OnExit switch the canvas group on and off in one
 * step.
 */
#include "game/panels/pop_panel_exchange.h"

#include <vector>

#include "engine/platform/log.h"
#include "game/core/custom_expand.h"
#include "game/ui/screen_types.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/core/utils.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

void PopPanel_Exchange::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "PopPanel_Exchange");
    btn_back = bind.Get<engine::Button>("btn_back");
    btn_RedeemWeb = bind.Get<engine::Button>("btn_RedeemWeb");
    cashView = bind.Node("cashView");
    text_cashNum = bind.Get<engine::TextLabel>("text_cashNum");
    tokenView = bind.Node("tokenView");
    DiamondTokenNum = bind.Get<engine::TextLabel>("DiamondTokenNum");
    AmazonTokenNum = bind.Get<engine::TextLabel>("AmazonTokenNum");
    FruitTokenNum = bind.Get<engine::TextLabel>("FruitTokenNum");
    SSSTokenNum = bind.Get<engine::TextLabel>("SSSTokenNum");
  }
  AnswerWithTip(cashView, "RedeemGiftFailTips");
  AnswerWithTip(tokenView, "NotEnoughTokenTips");
  if (btn_back) {
    btn_back->AddListener([] {
      TavrinManager::Play_ButtonClick();
      UIManager::Instance->ClosePopPanelAsync(PopPanelType::Exchange);
    });
  }
  if (btn_RedeemWeb) {
    btn_RedeemWeb->AddListener([] {
      TavrinManager::Play_ButtonClick();
      TavrinManager::Instance->AccessWeb();
    });
  }
}

void PopPanel_Exchange::AnswerWithTip(engine::Node* view, const char* tipKey) {
  if (!view) return;
  std::vector<engine::Button*> buttons;
  view->GetComponentsInChildren(buttons);
  for (engine::Button* button : buttons) {
    // The lambda keeps the pointer and not a copy of the text, so tipKey must outlive the buttons;
    // the string literals passed by OnCreate last for the whole program. The key is translated at
    // each tap.
    button->AddListener([tipKey] {
      TavrinManager::Play_ButtonClick();
      TavrinManager::Instance->Show_PopTipsPanel(Localizations::GetTXT(tipKey), 1);
    });
  }
}

engine::Routine PopPanel_Exchange::OnEnter() {
  co_await engine::NextFrame{};
  if (canvasGroup) {
    canvasGroup->alpha = 1;
    canvasGroup->blocksInput = true;
  }
  if (const auto* type = std::any_cast<ExchangeType>(&data)) {
    ShowViewByType(*type);
  } else {
    engine::Log::Error("Show PopPanel_Exchange Error : data is not an exchange type; showing the cash view.");
    ShowViewByType(ExchangeType::Cash);
  }
}

void PopPanel_Exchange::ShowViewByType(ExchangeType type) {
  // Every type other than Cash gets the token view.
  const bool cash = type == ExchangeType::Cash;
  CustomExpand::SetShown(cashView, cash);
  // The label's parent is switched, so whatever else sits under that parent comes and goes with
  // the balance.
  if (text_cashNum) CustomExpand::SetShown(text_cashNum->GetNode()->Parent(), cash);
  CustomExpand::SetShown(tokenView, !cash);
  if (cash) {
    if (text_cashNum) text_cashNum->SetText("$" + Utils::Get_CashShowText(RewardSaver::Cash()));
    // The token labels keep their old text here, which does no harm because their view has just
    // been hidden.
    return;
  }
  // Puts the balance where the pattern has {0}: an Amazon balance of 30 reads as 30/100, with the
  // 30 in colour.
  const auto fill = [](engine::TextLabel* label, const std::string& pattern, int balance) {
    if (label) label->SetText(FormatPlaceholder(pattern, std::to_string(balance)));
  };
  fill(DiamondTokenNum, DiamondText, RewardSaver::Diamond());
  fill(AmazonTokenNum, AmazonText, RewardSaver::Amazon());
  fill(FruitTokenNum, FruitText, RewardSaver::SpecialToken_Fruits());
  fill(SSSTokenNum, SSSText, RewardSaver::SpecialToken_777());
}

engine::Routine PopPanel_Exchange::OnExit() {
  // Both values go together: alpha alone would make the pop-up invisible but leave it blocking
  // input.
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    canvasGroup->blocksInput = false;
  }
  co_await engine::NextFrame{};
}

}  // namespace tavrin
