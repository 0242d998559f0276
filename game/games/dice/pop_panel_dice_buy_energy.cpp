/*
 * Trades one rewarded ad for a fixed batch of dice energy. The buy tap only requests the ad; the
 * energy is credited in the ad's callback, which then asks the UI manager to close the panel. The
 * buy button's interactable flag doubles as the once-a-showing latch between OnEnter and that
 * callback.
 */
#include "game/games/dice/pop_panel_dice_buy_energy.h"

#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/core/tavrin_manager.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

void PopPanel_DiceBuyEnergy::OnCreate() {
  UIBase::OnCreate();
  PanelBinding bind(*GetNode(), "PopPanel_DiceBuyEnergy");
  btn_Close = bind.Get<engine::Button>("btn_Close");
  btn_Buy = bind.Get<engine::Button>("btn_Buy");
  if (btn_Close) btn_Close->AddListener([this] { OnCloseClick(); });
  if (btn_Buy) btn_Buy->AddListener([this] { OnBuyClick(); });
  if (auto* tips = bind.Get<engine::TextLabel>("text_Tips")) tips->SetText(Localizations::GetTXT("GetEnergyTips"));
  if (auto* caption = bind.Get<engine::TextLabel>("text_Buy")) caption->SetText(Localizations::GetTXT("Watch"));
}

engine::Routine PopPanel_DiceBuyEnergy::OnEnter() {
  clickTime = 0;
  co_await StartRoutine(PopFadeIn(nullptr));
  // Enabled only once the fade-in has ended; this also rearms the guard in OnBuyCallback after an
  // earlier purchase switched the button off.
  if (btn_Buy) btn_Buy->interactable = true;
}

engine::Routine PopPanel_DiceBuyEnergy::OnExit() { co_await StartRoutine(PopFadeOut(nullptr)); }

void PopPanel_DiceBuyEnergy::OnCloseClick() {
  TavrinManager::Play_ButtonClick();
  if (UIManager::Instance) UIManager::Instance->ClosePopPanelAsync(PopPanelType::BuyDiceEnergy);
}

void PopPanel_DiceBuyEnergy::OnBuyClick() {
  TavrinManager::Play_ButtonClick();
  // Counts taps since the panel opened or last paid out: the first tap hands ShowRV 1, a second
  // tap with no reward in between hands it 2.
  ++clickTime;
  TavrinManager::ShowRV([this] { OnBuyCallback(); }, clickTime, "buy dice energy");
}

void PopPanel_DiceBuyEnergy::OnBuyCallback() {
  // An ad layer that reports twice, or a late reward after the player closed the offer, must not
  // grant a second ten.
  if (btn_Buy && !btn_Buy->interactable) return;
  // Must go off before the credit, since the guard above reads it.
  if (btn_Buy) btn_Buy->interactable = false;
  clickTime = 0;
  if (TavrinManager::Instance) TavrinManager::Instance->Add_Save_DiceLife(kEnergyPerAd);
  if (UIManager::Instance) UIManager::Instance->ClosePopPanelAsync(PopPanelType::BuyDiceEnergy);
}

}  // namespace tavrin
