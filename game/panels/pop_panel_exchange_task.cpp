/*
 * Shows progress on two tasks and lets the player through to the cash exchange when TavrinManager
 * reports them done. OnEnter re-enables the cash-out button and ShowTasks reads the ad and day
 * counts from SDKSaver afresh, so the figures are those of the moment the pop-up opens.
 * OnCashoutClick answers with a tip or swaps this pop-up for the exchange.
 */
#include "game/panels/pop_panel_exchange_task.h"

#include <string>

#include "game/ui/screen_types.h"
#include "game/core/reward_types.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {
// These targets feed only the captions, counts and bars. The cash-out button asks
// Get_Save_TaskDone instead, so changing them here does not move the condition it tests.
constexpr int kAdsTarget = 100;
constexpr int kDaysTarget = 7;
}  // namespace

void PopPanel_ExchangeTask::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "PopPanel_ExchangeTask");
    btn_Cashout = bind.Get<engine::Button>("btn_Cashout");
    btn_Back = bind.Get<engine::Button>("btn_Back");
    text_task1 = bind.Get<engine::TextLabel>("text_task1");
    text_task2 = bind.Get<engine::TextLabel>("text_task2");
    progress1 = bind.Get<engine::Slider>("progress1");
    progress2 = bind.Get<engine::Slider>("progress2");
    text_progress1 = bind.Get<engine::TextLabel>("text_progress1");
    text_progress2 = bind.Get<engine::TextLabel>("text_progress2");
  }
  if (btn_Cashout) btn_Cashout->AddListener([this] { OnCashoutClick(); });
  if (btn_Back) {
    btn_Back->AddListener([] {
      TavrinManager::Play_ButtonClick();
      UIManager::Instance->ClosePopPanelAsync(PopPanelType::ExchangeTask);
    });
  }
}

engine::Routine PopPanel_ExchangeTask::OnEnter() {
  co_await engine::NextFrame{};
  if (canvasGroup) {
    canvasGroup->alpha = 1;
    canvasGroup->blocksInput = true;
  }
  // A successful cash-out tap leaves the button off, so each showing has to turn it on again.
  if (btn_Cashout) btn_Cashout->SetEnabled(true);
  ShowTasks();
}

void PopPanel_ExchangeTask::ShowTasks() {
  const int ads = SDKSaver::RVTime();
  const int days = SDKSaver::ActiveTime();
  if (text_task1) text_task1->SetText(Localizations::GetTXT("ExchangeTask1", std::to_string(kAdsTarget)));
  // The factor is one over kAdsTarget, so 25 ads give 0.25; the two must be changed together.
  if (progress1) progress1->SetValue(static_cast<float>(ads) * 0.01f);
  // The count is not capped at the target: 120 ads read as 120/100.
  if (text_progress1) text_progress1->SetText(std::to_string(ads) + "/" + std::to_string(kAdsTarget));
  if (text_task2) text_task2->SetText(Localizations::GetTXT("ExchangeTask2", std::to_string(kDaysTarget)));
  // The cast forces a float division, so 3 days give about 0.43; with two ints the bar would stay
  // at 0 until the seventh day.
  if (progress2) progress2->SetValue(static_cast<float>(days) / kDaysTarget);
  if (text_progress2) text_progress2->SetText(std::to_string(days) + "/" + std::to_string(kDaysTarget));
}

void PopPanel_ExchangeTask::OnCashoutClick() {
  TavrinManager::Play_ButtonClick();
  // The refusal returns before the button is turned off, so the player can tap again.
  if (!TavrinManager::Instance->Get_Save_TaskDone()) {
    TavrinManager::Instance->Show_PopTipsPanel(Localizations::GetTXT("ToCompleteTaskTips"), 1);
    return;
  }
  // A second tap before this pop-up has gone would queue the exchange twice.
  if (btn_Cashout) btn_Cashout->SetEnabled(false);
  // Closing a pop-up closes every pop-up above it, so this one goes first and the exchange follows;
  // the other order would open the exchange only to close it again at once.
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::ExchangeTask);
  UIManager::Instance->ShowPopPanelAsync(PopPanelType::Exchange, ExchangeType::Cash);
}

engine::Routine PopPanel_ExchangeTask::OnExit() {
  // Undoes OnEnter's two settings, so the hidden pop-up no longer blocks input.
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    canvasGroup->blocksInput = false;
  }
  co_await engine::NextFrame{};
}

}  // namespace tavrin
