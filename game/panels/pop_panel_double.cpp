/*
 * Pays one reward, described by a PopDoublePanelData, through either of two buttons. OnEnter turns
 * the reward type into an icon, captions and the needAd flag, and opens a claim; the main button
 * then reaches OnAdCallback, with or without an ad, and the close button reaches OnCloseAdCallback
 * after its own. Both callbacks test the claim, choose the credit operation and amount by type,
 * and hand them to Settle, or call Close when nothing is due. OnExit settles whatever is still
 * open.
 */
#include "game/panels/pop_panel_double.h"

#include <any>

#include "engine/platform/log.h"
#include "game/core/balance_math.h"
#include "game/core/custom_expand.h"
#include "game/core/reward_type_names.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

using Kind = PopDoublePanel_RewardType;

// The three fruits share one balance and one claim counter; only their icons and fly targets tell
// them apart.
bool IsFruit(Kind kind) { return kind == Kind::Cherry || kind == Kind::Orange || kind == Kind::Watermalen; }

// Watermalen is the answer for whatever is not Cherry or Orange, so test IsFruit before calling
// this.
MenuFlyTarget FruitTarget(Kind kind) {
  if (kind == Kind::Cherry) return MenuFlyTarget::Cherry;
  return kind == Kind::Orange ? MenuFlyTarget::Orange : MenuFlyTarget::Watermalen;
}

// The claim counter of a special token, and a setter that raises it.
int SpecialTimes(Kind kind) {
  if (IsFruit(kind)) return RewardSaver::GetFruitsTimes();
  // Whatever is neither a fruit nor SSS is counted as Amazon, here and in RaiseSpecialTimes, so
  // pass only the five special kinds.
  return kind == Kind::SSS ? RewardSaver::Get777Times() : RewardSaver::GetAmazonTimes();
}

void RaiseSpecialTimes(Kind kind) {
  const Balance token = IsFruit(kind)         ? Balance::SpecialToken_Fruits
                        : kind == Kind::SSS ? Balance::SpecialToken_777
                                            : Balance::Amazon;
  TavrinManager::Instance->Ledger().CountGrant(token);
}

}  // namespace

int PopPanel_Double::GetSpecialRewardByTimes(int times) {
  if (times == 0) return 3;
  return times == 1 || times == 2 ? 2 : 1;
}

std::string PopPanel_Double::GET(int add) {
  std::string caption = Localizations::GetTXT("Get");
  if (add != 0) caption += "  x" + std::to_string(add);
  return caption;
}

void PopPanel_Double::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "PopPanel_Double");
    img_RewardIcon = bind.Get<engine::Image>("img_RewardIcon");
    text_ReawrdNum = bind.Get<engine::TextLabel>("text_ReawrdNum");
    btn_Random = bind.Get<engine::Button>("btn_Random");
    text_RandomDes = bind.Get<engine::TextLabel>("text_RandomDes");
    go_AdIcon = bind.Node("go_AdIcon");
    btn_Close = bind.Get<engine::Button>("btn_Close");
  }
  if (btn_Close) text_Close = btn_Close->GetNode()->GetComponentInChildren<engine::TextLabel>();
  PanelRewardAtlas = UIManager::Instance->GetSpriteAtlas(SpriteAtlasType::PanelReward);
  // Kinds are walked by number up to TypeNum, so the atlas needs a sprite named "PanelReward_"
  // plus RewardTypeName for each. A missing one is logged and left out of the map, and OnEnter
  // then gives the icon a null sprite.
  for (int kind = 0; kind < static_cast<int>(Kind::TypeNum); ++kind) {
    if (dic_type_sp.count(kind)) continue;
    const std::string name = "PanelReward_" + RewardTypeName(static_cast<Kind>(kind));
    engine::SpritePtr sprite = PanelRewardAtlas ? PanelRewardAtlas->GetSprite(name) : nullptr;
    if (!sprite) {
      engine::Log::Error("PopPanel_Double Error : sprite " + name + " is not in the PanelReward atlas.");
      continue;
    }
    dic_type_sp[kind] = std::move(sprite);
  }
  CustomExpand::Hide(btn_Close);
  if (btn_Close) btn_Close->AddListener([this] { OnCloseButtonClick(); });
  if (btn_Random) btn_Random->AddListener([this] { OnRandomButtonClick(); });
}

engine::Routine PopPanel_Double::OnEnter() {
  clickTime = 0;
  if (const auto* payload = std::any_cast<PopDoublePanelData>(&data)) {
    rewardType = payload->_rewardType;
    rewardNum = payload->_rewardNum;
  } else {
    engine::Log::Error("Show PopPanel_Double Error : data is not a PopDoublePanelData.");
    // TypeNum matches no reward: it has no sprite in the map and falls to the default of both
    // payout switches, which close the pop-up without a credit.
    rewardType = Kind::TypeNum;
    rewardNum = 0;
  }
  // Opened on the payload as passed: a special token's shown amount changes below.
  claim.Open(StatePopUp::DoublePanel, static_cast<int>(rewardType), rewardNum);
  // The main button wakes a second after the fade-in, whichever way the last showing ended.
  if (btn_Random) btn_Random->interactable = false;
  float iconScale = 1;
  const char* closeKey = "ClaimReward";
  TavrinManager& manager = *TavrinManager::Instance;
  switch (rewardType) {
    case Kind::Gold:
      iconScale = 1.3f;
      // The caption's x2 has to agree with OnAdCallback, which credits the doubled amount for this
      // type.
      SetPlainShowTextButton(true, 2);
      break;
    case Kind::Diamond:
      SetPlainShowTextButton(true, 2);
      if (!APPSaver::GuideSlots()) manager.QueueGuide(GuideType::SlotsGuide);
      break;
    case Kind::Cherry:
    case Kind::Orange:
    case Kind::Watermalen:
      iconScale = 2;
      // The counter is read before the present claim is counted, so 0 means that this is the first
      // one.
      SetSpecialShowTextButton(RewardSaver::GetFruitsTimes());
      closeKey = "GiveUp";
      break;
    case Kind::SSS:
      iconScale = 0.6f;
      SetSpecialShowTextButton(RewardSaver::Get777Times());
      if (!APPSaver::GuideScratch()) manager.QueueGuide(GuideType::ScratchGuide);
      closeKey = "GiveUp";
      break;
    case Kind::ScratchTicket:
      SetPlainShowTextButton(true, 2);
      break;
    case Kind::Amazon:
      SetSpecialShowTextButton(RewardSaver::GetAmazonTimes());
      closeKey = "GiveUp";
      break;
    case Kind::WheelTicket:
      iconScale = 0.6f;
      SetPlainShowTextButton(true, 2);
      break;
    case Kind::SignScratchTicket:
      // No ad for this type: the main button goes straight to OnAdCallback, which pays rewardNum
      // undoubled, hence the caption without a multiplier.
      SetPlainShowTextButton(false, 0);
      break;
    default:
      SetPlainShowTextButton(true, 0);
      break;
  }
  if (img_RewardIcon) {
    const auto sprite = dic_type_sp.find(static_cast<int>(rewardType));
    img_RewardIcon->sprite = sprite != dic_type_sp.end() ? sprite->second : nullptr;
    img_RewardIcon->SetNativeSize();
    img_RewardIcon->GetNode()->SetLocalScale({iconScale, iconScale, 1});
  }
  if (text_Close) text_Close->SetText(Localizations::GetTXT(closeKey));
  // Written after the switch, because SetSpecialShowTextButton may have replaced rewardNum with
  // the amount for the claim count.
  if (text_ReawrdNum) text_ReawrdNum->SetText(std::to_string(rewardNum));
  co_await StartRoutine(PopFadeIn(nullptr));
  co_await engine::WaitSeconds{1};
  CustomExpand::Show(btn_Close);
  if (btn_Random) btn_Random->interactable = true;
}

void PopPanel_Double::SetPlainShowTextButton(bool needsAd, int add) {
  CustomExpand::SetShown(go_AdIcon, needsAd);
  needAd = needsAd;
  if (text_RandomDes) text_RandomDes->SetText(GET(add));
}

// Sets the main button for a special token after `times` earlier claims. With 0 the amount is 3
// and with 1 it is 2, both without an ad; with 2 it is still 2 but needs an ad. From 3 on an ad is
// needed too, the payload's number stays on show and the caption offers a random amount instead.
void PopPanel_Double::SetSpecialShowTextButton(int times) {
  const bool paid = times >= 2;
  CustomExpand::SetShown(go_AdIcon, paid);
  needAd = paid;
  // Before the third claim the offer is free and cannot be given up; from then on it can.
  CustomExpand::SetShown(btn_Close, paid);
  if (times < 3) {
    rewardNum = GetSpecialRewardByTimes(times);
    if (text_RandomDes) text_RandomDes->SetText(GET(0));
  } else if (text_RandomDes) {
    text_RandomDes->SetText("    " + Localizations::GetTXT("Random") + "x1~2");
  }
}

void PopPanel_Double::OnRandomButtonClick() {
  // Turned off at once against a double tap; in this class only OnEnter turns it on again, a
  // second after the fade-in.
  if (btn_Random) btn_Random->interactable = false;
  TavrinManager::Play_ButtonClick();
  // An offer without an ad uses the same callback as a finished ad, so the claim test and the
  // amounts exist in one place.
  if (!needAd) {
    OnAdCallback();
    return;
  }
  ++clickTime;
  TavrinManager::ShowRV([this] { OnAdCallback(); }, clickTime, "get reward" + RewardTypeName(rewardType));
}

void PopPanel_Double::OnAdCallback() {
  clickTime = 0;
  if (claim.Settled()) return;
  // A win of 50 becomes 100. SaturatingAdd stands in for a plain sum because overflow of a signed
  // int is undefined in C++.
  const int doubled = SaturatingAdd(rewardNum, rewardNum);
  switch (rewardType) {
    case Kind::Gold:
      Settle(&TavrinManager::Add_Save_Gold, MenuFlyTarget::Gold, doubled);
      break;
    case Kind::Diamond:
      Settle(&TavrinManager::Add_Save_Diamond, MenuFlyTarget::Diamond, doubled);
      break;
    case Kind::Cherry:
    case Kind::Orange:
    case Kind::Watermalen:
    case Kind::SSS:
    case Kind::Amazon: {
      // The amount comes from the claim count again, so from the fourth claim on it is 1 whatever
      // the panel showed.
      const int amount = GetSpecialRewardByTimes(SpecialTimes(rewardType));
      // Raised only after the amount has been worked out: a first claim must see a count of 0 to
      // pay 3, and raising it earlier would make it see 1 and pay 2.
      RaiseSpecialTimes(rewardType);
      if (IsFruit(rewardType)) {
        Settle(&TavrinManager::Add_Save_Fruits, FruitTarget(rewardType), amount);
      } else if (rewardType == Kind::SSS) {
        Settle(&TavrinManager::Add_Save_777, MenuFlyTarget::SSS, amount);
      } else {
        Settle(&TavrinManager::Add_Save_Amazon, MenuFlyTarget::Amazon, amount);
      }
      break;
    }
    case Kind::ScratchTicket:
      // A fixed 2 tickets, against a fixed 1 from the close button; rewardNum plays no part in
      // either credit.
      Settle(&TavrinManager::Add_Save_ScratchTicket, MenuFlyTarget::ScratchTicket, 2);
      break;
    case Kind::WheelTicket:
      Settle(&TavrinManager::Add_Save_WheelTickets, MenuFlyTarget::WheelTicket, doubled);
      break;
    case Kind::SignScratchTicket:
      Settle(&TavrinManager::Add_Save_ScratchTicket, MenuFlyTarget::ScratchTicket, rewardNum);
      break;
    default:
      Close();
      break;
  }
}

void PopPanel_Double::OnCloseButtonClick() {
  TavrinManager::Play_ButtonClick();
  // For this type the close button also pays rewardNum in full, at once and without an ad, so both
  // buttons give the same.
  if (rewardType == Kind::SignScratchTicket) {
    if (!claim.Settled()) Settle(&TavrinManager::Add_Save_ScratchTicket, MenuFlyTarget::ScratchTicket, rewardNum);
    return;
  }
  TavrinManager::ShowIV([this] { OnCloseAdCallback(); }, "reward panel close , type :" + RewardTypeName(rewardType));
}

void PopPanel_Double::OnCloseAdCallback() {
  if (claim.Settled()) return;
  // The undoubled side of the offer: a Gold win of 50 credits 50 here and 100 through the main
  // button.
  switch (rewardType) {
    case Kind::Gold:
      Settle(&TavrinManager::Add_Save_Gold, MenuFlyTarget::Gold, rewardNum);
      break;
    case Kind::Diamond:
      Settle(&TavrinManager::Add_Save_Diamond, MenuFlyTarget::Diamond, rewardNum);
      break;
    case Kind::ScratchTicket:
      Settle(&TavrinManager::Add_Save_ScratchTicket, MenuFlyTarget::ScratchTicket, 1);
      break;
    case Kind::WheelTicket:
      Settle(&TavrinManager::Add_Save_WheelTickets, MenuFlyTarget::WheelTicket, rewardNum);
      break;
    default:
      // The special tokens are given up here.
      Close();
      break;
  }
}

// Makes no test of the claim itself, so each caller must check Settled first. Taking the credit as
// a member pointer keeps the credited amount and the amount flown to the menu the same for every
// type.
void PopPanel_Double::Settle(void (TavrinManager::*credit)(int), MenuFlyTarget flyTarget, int amount) {
  (TavrinManager::Instance->*credit)(amount);
  const engine::Vec3 from = img_RewardIcon ? img_RewardIcon->GetNode()->WorldPosition() : engine::Vec3{};
  UIManager::Instance->FlyEffectTo_MenuTarget(from, flyTarget, amount);
  Close(RewardEnd::Credited);
}

void PopPanel_Double::Close(RewardEnd end) {
  // The default end, GivenUp, fits the calls that credit nothing; Settle passes Credited after it
  // has paid.
  claim.Settle(end);
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::DoublePanel);
}

engine::Routine PopPanel_Double::OnExit() {
  co_await StartRoutine(PopFadeOut(nullptr));
  // Closed some other way (the ad layer gives up after failed ads): the reward is gone.
  claim.Settle();
  // Hidden for the next showing, whose OnEnter brings the button back after the wait.
  CustomExpand::Hide(btn_Close);
  TavrinManager::Instance->ShowPhonePanel();
}

}  // namespace tavrin
