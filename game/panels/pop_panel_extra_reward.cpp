/*
 * Runs a reward pop-up in up to two stages, a closed gift and then the amount with a button to
 * collect it. ExtraCash and ExtraGold start at the gift and move on through OnOpenAdCallback,
 * while SignGold and SignCash are put into the claim stage by OnEnter. Collecting leads to
 * OnGetAdCallback, directly or through a rewarded ad, and giving up leads to
 * OnGiveupPopAdCallback; both test the shared claim before closing. OnExit settles the claim and
 * may start a follow-up pop-up.
 */
#include "game/panels/pop_panel_extra_reward.h"

#include <any>
#include <charconv>

#include "engine/platform/log.h"
#include "game/core/custom_expand.h"
#include "game/core/reward_amount.h"
#include "game/core/reward_type_names.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/core/utils.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

using Kind = PopRewardPanel_RewardType;

}  // namespace

std::string PopPanel_ExtraReward::MultipleText(float multiple) {
  char buffer[32];
  // to_chars writes the shortest text that reads back as the same float, with a dot in every
  // locale: 1.5 gives x1.5 and 2 gives x2. It adds no terminating zero, so the string is built
  // from the end pointer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, multiple);
  return "x" + std::string(buffer, result.ptr);
}

void PopPanel_ExtraReward::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "PopPanel_ExtraReward");
    go_Gold = bind.Node("go_Gold");
    img_goldRewardIcon = bind.Get<engine::Image>("img_goldRewardIcon");
    text_goldRewardNum = bind.Get<engine::TextLabel>("text_goldRewardNum");
    text_goldRewardMutiple = bind.Get<engine::TextLabel>("text_goldRewardMutiple");
    go_Gift = bind.Node("go_Gift");
    go_PopAll = bind.Node("go_PopAll");
    go_popAllDes2 = bind.Node("go_popAllDes2");
    text_popAllRewardNum = bind.Get<engine::TextLabel>("text_popAllRewardNum");
    go_notice = bind.Node("go_notice");
    btn_Open = bind.Get<engine::Button>("btn_Open");
    btn_Get = bind.Get<engine::Button>("btn_Get");
    go_AdIconOpen = bind.Node("go_AdIconOpen");
    go_AdIconGet = bind.Node("go_AdIconGet");
    btn_Giveup = bind.Get<engine::Button>("btn_Giveup");
    text_ADTimes = bind.Get<engine::TextLabel>("text_ADTimes");
  }
  isPackB = TavrinManager::Instance->Get_Save_PackB();
  CustomExpand::SetShown(go_popAllDes2, isPackB);
  if (btn_Get) btn_Get->AddListener([this] { OnGetButtonClick(); });
  if (btn_Giveup) btn_Giveup->AddListener([this] { OnGiveupButtonClick(); });
  if (btn_Open) btn_Open->AddListener([this] { OnOpenButtonClick(); });
}

std::string PopPanel_ExtraReward::CashText(int amount) const {
  return (isPackB ? "$" : "") + Utils::Get_CashShowText(amount);
}

// Skips the gift stage for the Sign types. The ad icon and the give-up button are hidden with the
// gift, leaving only the collect button.
void PopPanel_ExtraReward::ShowClaimState(engine::Node* view) {
  for (engine::Node* node : {go_Gift, go_Gold, go_PopAll, go_notice, go_AdIconGet}) CustomExpand::Hide(node);
  CustomExpand::Hide(text_ADTimes);
  CustomExpand::Hide(btn_Open);
  CustomExpand::Hide(btn_Giveup);
  // `view` is itself among the nodes hidden above, so it can only be shown after the loop.
  CustomExpand::Show(view);
  CustomExpand::Show(btn_Get);
}

engine::Routine PopPanel_ExtraReward::OnEnter() {
  clickTime = 0;
  // Puts the gift stage back first, since the last showing may have left the claim stage on
  // screen; the Sign cases below then override it.
  CustomExpand::Hide(go_Gold);
  CustomExpand::Show(go_Gift);
  CustomExpand::Hide(go_PopAll);
  CustomExpand::Show(go_notice);
  CustomExpand::Show(btn_Open);
  CustomExpand::Hide(btn_Get);
  CustomExpand::Hide(text_goldRewardMutiple);
  CustomExpand::Hide(btn_Giveup);

  if (const auto* payload = std::any_cast<PopRewardPanelData>(&data)) {
    _rewardType = payload->_rewardType;
    _rewardNum = payload->_rewardNum;
    // Only the two Sign types use a multiple. For the others the member keeps its earlier value,
    // and no code here reads it for them.
    if (_rewardType == Kind::SignGold || _rewardType == Kind::SignCash) _rewardMutiple = payload->_rewardMutiple;
  } else {
    engine::Log::Error("Show PopPanel_ExtraReward Error : data is not a PopRewardPanelData.");
    _rewardType = Kind::Extra;
    _rewardNum = 0;
  }
  // Opened with the base amount, before any multiple is applied.
  claim.Open(StatePopUp::ExtraRewardPanel, static_cast<int>(_rewardType), _rewardNum);

  const bool firstCome = APPSaver::FirstCome();
  if (text_ADTimes) {
    text_ADTimes->SetText(Localizations::GetTXT("Remaining") + ": " +
                          std::to_string(APPSaver::TodayExtraRewardTimes()));
  }
  CustomExpand::Hide(go_AdIconOpen);
  // While FirstCome is set the collect button pays without an ad, so it carries no ad icon.
  CustomExpand::SetShown(go_AdIconGet, !firstCome);
  switch (_rewardType) {
    case Kind::ExtraCash:
      CustomExpand::SetShown(text_ADTimes, !firstCome);
      // The text is filled in while its view is still hidden; OnOpenAdCallback later only has to
      // switch the views.
      if (text_popAllRewardNum) text_popAllRewardNum->SetText(CashText(_rewardNum));
      break;
    case Kind::ExtraGold:
      CustomExpand::SetShown(text_ADTimes, !firstCome);
      if (text_goldRewardNum) text_goldRewardNum->SetText(std::to_string(_rewardNum));
      break;
    case Kind::SignGold:
      if (text_goldRewardNum) text_goldRewardNum->SetText(std::to_string(_rewardNum));
      if (text_goldRewardMutiple) text_goldRewardMutiple->SetText(MultipleText(_rewardMutiple));
      CustomExpand::Show(text_goldRewardMutiple);
      ShowClaimState(go_Gold);
      break;
    case Kind::SignCash:
      // Cash shows the product at once, whereas SignGold shows the base amount and the multiple
      // side by side. Both are credited as the product.
      if (text_popAllRewardNum) text_popAllRewardNum->SetText(CashText(MultipliedAmount(_rewardNum, _rewardMutiple)));
      ShowClaimState(go_PopAll);
      break;
    default:
      break;
  }
  // Offered again after a restart with the gift already opened: the amount shows, as it did then.
  if (const std::optional<PendingReward> stored = claim.Stored(); stored && stored->stage == RewardStage::Opened) {
    // Run before the fade-in, so the gift does not appear closed first, and after the switch, so
    // the amount is already in its label.
    OnOpenAdCallback();
  }
  co_await StartRoutine(PopFadeIn(nullptr));
}

void PopPanel_ExtraReward::OnOpenButtonClick() {
  TavrinManager::Play_ButtonClick();
  // Opening the gift costs no ad: the callback is called straight from the tap.
  OnOpenAdCallback();
}

void PopPanel_ExtraReward::OnOpenAdCallback() {
  clickTime = 0;
  CustomExpand::Hide(go_notice);
  // The Sign types are already in the claim stage and have no gift to open.
  if (_rewardType != Kind::ExtraGold && _rewardType != Kind::ExtraCash) return;
  const bool gold = _rewardType == Kind::ExtraGold;
  CustomExpand::Hide(go_Gift);
  CustomExpand::SetShown(go_Gold, gold);
  CustomExpand::SetShown(go_PopAll, !gold);
  CustomExpand::Hide(btn_Open);
  CustomExpand::Show(btn_Get);
  // Giving up is offered for cash only, and not while FirstCome is set, when collecting needs no
  // ad.
  CustomExpand::SetShown(btn_Giveup, !gold && !APPSaver::FirstCome());
  // Records the opened stage with the claim, which is what lets OnEnter resume there. Without a
  // stored record there is nothing to advance.
  if (std::optional<PendingReward> opened = claim.Stored()) {
    opened->stage = RewardStage::Opened;
    claim.Advance(*opened);
  }
}

void PopPanel_ExtraReward::OnGetButtonClick() {
  TavrinManager::Play_ButtonClick();
  if (APPSaver::FirstCome()) {
    // Cleared before the payout, so the free collect happens once and later taps take the NeedRV
    // branch.
    TavrinManager::Instance->Ledger().Set(Flag::FirstCome, false);
    OnGetAdCallback();
  } else if (SDKSaver::NeedRV()) {
    ++clickTime;
    TavrinManager::ShowRV([this] { OnGetAdCallback(); }, clickTime, "看RV获得cash");
  } else {
    OnGetAdCallback();
  }
}

void PopPanel_ExtraReward::OnGetAdCallback() {
  if (claim.Settled()) return;
  TavrinManager& manager = *TavrinManager::Instance;
  MenuFlyTarget flyTarget = MenuFlyTarget::Gold;
  int amount = _rewardNum;
  // The Extra types pay the plain amount and use up one of the day's extra rewards; the Sign types
  // pay the multiplied amount and leave that count alone.
  switch (_rewardType) {
    case Kind::ExtraCash:
      manager.Add_Save_Cash(amount);
      flyTarget = MenuFlyTarget::Cash;
      manager.Ledger().UseExtraReward();
      break;
    case Kind::ExtraGold:
      manager.Add_Save_Gold(amount);
      manager.Ledger().UseExtraReward();
      break;
    case Kind::SignGold:
      // The multiplied amount replaces the base one, so the credit and the fly effect below use
      // the same number.
      amount = MultipliedAmount(_rewardNum, _rewardMutiple);
      manager.Add_Save_Gold(amount);
      break;
    case Kind::SignCash:
      amount = MultipliedAmount(_rewardNum, _rewardMutiple);
      manager.Add_Save_Cash(amount);
      flyTarget = MenuFlyTarget::Cash;
      break;
    default:
      Close();
      return;
  }
  const engine::Vec3 from = img_goldRewardIcon ? img_goldRewardIcon->GetNode()->WorldPosition() : engine::Vec3{};
  UIManager::Instance->FlyEffectTo_MenuTarget(from, flyTarget, amount);
  Close(RewardEnd::Credited);
}

void PopPanel_ExtraReward::OnGiveupButtonClick() {
  TavrinManager::Play_ButtonClick();
  // The reward is not given up at the tap but when ShowIV calls back.
  TavrinManager::ShowIV([this] { OnGiveupPopAdCallback(); },
                        "extra reward giveup , type : " + RewardTypeName(_rewardType));
}

void PopPanel_ExtraReward::OnGiveupPopAdCallback() {
  // A payout may have settled the claim in the meantime, and then there is nothing left to close.
  if (claim.Settled()) return;
  Close();
}

void PopPanel_ExtraReward::Close(RewardEnd end) {
  // Settled before the close is requested, so a late callback during the fade-out finds the claim
  // taken and returns.
  claim.Settle(end);
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::ExtraRewardPanel);
}

engine::Routine PopPanel_ExtraReward::OnExit() {
  co_await StartRoutine(PopFadeOut(nullptr));
  // Closed some other way (the ad layer gives up after failed ads): the reward is gone.
  claim.Settle();
  TavrinManager& manager = *TavrinManager::Instance;
  // At most one follow-up opens, and the gift comes first. When a gift is taken TakeRateus is not
  // called at all, so the rating prompt is not used up by an exit that could not show it.
  if (manager.TakeGift()) {
    manager.Show_DiceOrExtraReward(PopRewardPanel_RewardType::Extra);
  } else if (manager.TakeRateus()) {
    UIManager::Instance->ShowPopPanelAsync(PopPanelType::Rateus);
  }
  manager.ShowPhonePanel();
  CustomExpand::Hide(btn_Giveup);
}

}  // namespace tavrin
