/*
 * Offers one cash amount, passed in as the pop-up's data, against a rewarded ad. OnEnter opens a
 * claim on the amount and shows it, and from there two routes compete: the wallet button's ad ends
 * in OnAdCallback, which credits the cash, and the close button's ad ends in
 * OnNormalGiveupButtonClick, which credits nothing. Both test the shared claim first and both
 * finish in Close, so the first answer decides the showing.
 */
#include "game/panels/pop_panel_cashout.h"

#include <any>
#include <string>

#include "engine/platform/log.h"
#include "game/core/custom_expand.h"
#include "game/core/savers/app_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/core/utils.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"
#include "game/ui/screen_types.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

void PopPanel_Cashout::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "PopPanel_Cashout");
    img_cashicon = bind.Get<engine::Image>("img_cashicon");
    text_cashNum = bind.Get<engine::TextLabel>("text_cashNum");
    text_adtime = bind.Get<engine::TextLabel>("text_adtime");
    btn_savewallet = bind.Get<engine::Button>("btn_savewallet");
    btn_close = bind.Get<engine::Button>("btn_close");
    go_des2 = bind.Node("go_des2");
  }
  if (btn_savewallet) btn_savewallet->AddListener([this] { OnSaveWalletClick(); });
  if (btn_close) btn_close->AddListener([this] { OnCloseButtonClick(); });
  isPackB = TavrinManager::Instance->Get_Save_PackB();
  CustomExpand::SetShown(go_des2, isPackB);
  // OnEnter shows this button only after its wait and OnExit hides it again, so a showing starts
  // without it.
  CustomExpand::Hide(btn_close);
}

engine::Routine PopPanel_Cashout::OnEnter() {
  // The pointer form of any_cast gives null for an empty or wrong payload instead of throwing, so
  // the pop-up still opens, with an amount of 0.
  if (const int* amount = std::any_cast<int>(&data)) {
    cashNum = *amount;
  } else {
    engine::Log::Error("Show PopPanel_Cashout Error : data is not an amount of cash.");
    cashNum = 0;
  }
  clickTime = 0;
  claim.Open(StatePopUp::CashoutPanel, 0, cashNum);
  if (text_cashNum) text_cashNum->SetText((isPackB ? "$" : "") + Utils::Get_CashShowText(cashNum));
  if (text_adtime) {
    text_adtime->SetText(Localizations::GetTXT("Remaining") + ": " + std::to_string(APPSaver::TodayExtraRewardTimes()));
  }
  co_await StartRoutine(PopFadeIn(nullptr));
  co_await engine::WaitSeconds{1};
  CustomExpand::Show(btn_close);
  // A tap turns this button off, and this is where it comes back for the next showing.
  if (btn_savewallet) btn_savewallet->SetEnabled(true);
}

void PopPanel_Cashout::OnSaveWalletClick() {
  if (btn_savewallet) btn_savewallet->SetEnabled(false);
  TavrinManager::Play_ButtonClick();
  ++clickTime;
  const bool scratch = APPSaver::Current_GamePanel() == static_cast<int>(GamePanelType::ScratchPanel);
  TavrinManager::ShowRV([this] { OnAdCallback(); }, clickTime,
                        std::string("get") + (scratch ? "Scratch" : "Slots") + "  cash");
}

void PopPanel_Cashout::OnAdCallback() {
  clickTime = 0;
  if (claim.Settled()) return;
  TavrinManager::Instance->Add_Save_Cash(cashNum);
  // Giving up does not reach this line, so a forfeited reward leaves the day's count as it was.
  TavrinManager::Instance->Ledger().UseExtraReward();
  const engine::Vec3 from = img_cashicon ? img_cashicon->GetNode()->WorldPosition() : engine::Vec3{};
  UIManager::Instance->FlyEffectTo_MenuTarget(from, MenuFlyTarget::Cash, cashNum);
  Close();
}

void PopPanel_Cashout::OnCloseButtonClick() {
  TavrinManager::Play_ButtonClick();
  TavrinManager::ShowIV([this] { OnNormalGiveupButtonClick(); }, "close cashrewardPanel");
}

void PopPanel_Cashout::OnNormalGiveupButtonClick() {
  if (claim.Settled()) return;
  Close();
}

void PopPanel_Cashout::Close() {
  // Settled before the close is requested, so an ad answer that arrives during the fade-out
  // already finds the claim taken.
  claim.Settle();
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::CashoutPanel);
}

engine::Routine PopPanel_Cashout::OnExit() {
  co_await StartRoutine(PopFadeOut(nullptr));
  // Closed some other way (the ad layer gives up after failed ads): the reward is gone.
  claim.Settle();
  TavrinManager::Instance->ShowPhonePanel();
  CustomExpand::Hide(btn_close);
}

}  // namespace tavrin
