/*
 * Shows one reward and credits it when the player claims it. OnCreate runs once and binds the
 * widgets, while OnEnter runs per showing: it takes the reward from `data`, resets the claim and
 * plays the entrance. OnClaim credits the stored type and amount, saves, closes the panel and
 * refreshes the lucky-draw screen if there is one. Because the same object can serve several
 * rewards, whatever one showing changes has to be set again for the next.
 */
#include "game/luckydraw/ld_pop.h"

#include <any>
#include <string>

#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/balance_math.h"
#include "game/core/custom_expand.h"
#include "game/core/tavrin_manager.h"
#include "game/luckydraw/ld_entrance.h"
#include "game/luckydraw/ld_main.h"
#include "game/core/savers/ld_save.h"
#include "game/luckydraw/ld_utils.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

LD_Pop::~LD_Pop() {
  // Only the registered pop-up clears the pointer, so destroying an older one leaves a newer one
  // registered.
  if (Instance == this) Instance = nullptr;
}

void LD_Pop::OnCreate() {
  UIBase::OnCreate();
  Instance = this;
  // Starts invisible and deaf to input until the entrance plays.
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    canvasGroup->blocksInput = false;
    canvasGroup->interactable = false;
  }
  {
    PanelBinding bind(*GetNode(), "LD_Pop");
    img_icon = bind.Get<engine::Image>("img_icon");
    text_num = bind.Get<engine::TextLabel>("text_num");
    text_claim = bind.Get<engine::TextLabel>("text_claim");
    btn_claim = bind.Get<engine::Button>("btn_claim");
  }
  if (btn_claim) btn_claim->AddListener([this] { OnClaim(); });
  PopAtlas = engine::SpriteAtlas::Load("LuckyDraw/LD_SpriteAtlas/LD_Pop");
  if (text_claim) text_claim->SetText(Localizations::GetTXT("Claim"));
}

engine::Routine LD_Pop::OnEnter() {
  // Reset per showing; otherwise a reused pop-up would ignore every claim after its first.
  claimed = false;
  if (const auto* payload = std::any_cast<LD_Pop_Data>(&data)) {
    rewardType = payload->rewardType;
    rewardNum = payload->rewardNum;
  } else {
    engine::Log::Error("Show LD_Pop Error : data is not an LD_Pop_Data.");
    // A wrong payload falls back to the one type that has no icon and credits nothing on the
    // claim.
    rewardType = LD_RewardType::Phone;
    rewardNum = 0;
  }
  // Filled in before the entrance, so the animation does not reveal the previous reward.
  ShowRewardPop();
  co_await StartRoutine(LD_CurveEntrance(GetNode(), canvasGroup, &scaleCurve, &alphaCurve));
}

// Caches per type, including a failed lookup, so a missing sprite is logged once and not at each
// showing. Phone returns before the cache and without an error, as having no sprite is normal for
// it.
engine::SpritePtr LD_Pop::SpriteOf(LD_RewardType type) {
  if (auto found = dic_type_sp.find(type); found != dic_type_sp.end()) return found->second;
  std::string name;
  switch (type) {
    case LD_RewardType::PhoneDebris: name = "LD_Sprite_Pop_Phone_SAMSUNG"; break;
    case LD_RewardType::Cash: name = "LD_Sprite_Pop_Cash"; break;
    case LD_RewardType::Gold: name = "LD_Sprite_Pop_Gold"; break;
    case LD_RewardType::Ticekt: name = "LD_Sprite_Pop_Ticket"; break;
    case LD_RewardType::Phone: return nullptr;
  }
  engine::SpritePtr sprite = PopAtlas ? PopAtlas->GetSprite(name) : nullptr;
  if (!sprite) engine::Log::Error("LD_Pop Error : sprite " + name + " is not in the LD_Pop atlas.");
  dic_type_sp[type] = sprite;
  return sprite;
}

void LD_Pop::ShowRewardPop() {
  // Hidden first and shown again only at the end, so each early return below leaves no stale icon
  // on screen.
  CustomExpand::Hide(img_icon);
  std::string text;
  bool textSet = true;
  switch (rewardType) {
    case LD_RewardType::PhoneDebris:
      text = Localizations::GetTXT("PhonePuzzle") + " +" + LD_Utils::Get_LD_PhoneDebris_ShowStr(rewardNum);
      break;
    case LD_RewardType::Cash: text = Localizations::GetTXT("Cash") + " +" + LD_Utils::Get_LD_Cash_ShowStr(rewardNum); break;
    case LD_RewardType::Gold: text = Localizations::GetTXT("Gold") + " +" + std::to_string(rewardNum); break;
    case LD_RewardType::Ticekt: text = Localizations::GetTXT("Ticket") + " +" + std::to_string(rewardNum); break;
    case LD_RewardType::Phone: textSet = false; break;
  }
  if (text_num && textSet) text_num->SetText(text);
  if (!img_icon) return;
  img_icon->sprite = SpriteOf(rewardType);
  // The phone prize has no icon: the image stays hidden rather than drawn as a blank square.
  if (!img_icon->sprite) return;
  img_icon->SetNativeSize();
  // Written for every type, because the image is reused and a reward after cash would otherwise
  // stay at 0.4.
  const float scale = rewardType == LD_RewardType::Cash ? 0.4f : 1.0f;
  img_icon->GetNode()->SetLocalScale({scale, scale, scale});
  CustomExpand::Show(img_icon);
}

void LD_Pop::OnClaim() {
  TavrinManager::Play_ButtonClick();
  if (claimed) return;
  // Set before any crediting, so a repeated tap stops at the check above.
  claimed = true;
  if (btn_claim) btn_claim->interactable = false;
  engine::Log::Info("LD_Pop claim " + std::to_string(static_cast<int>(rewardType)) + " " + std::to_string(rewardNum));
  LD_Data record = LD_Save::Get_LD_Data();
  // Start point of the flying effect; without an icon it falls back to the zero vector.
  const engine::Vec3 from = img_icon ? img_icon->GetNode()->WorldPosition() : engine::Vec3{};
  // Pieces and tickets live in the lucky-draw record and are stored by the save below. Cash and
  // gold go through the manager instead and leave this record unchanged.
  switch (rewardType) {
    case LD_RewardType::PhoneDebris: record.PhoneDebris = SaturatingAdd(record.PhoneDebris, rewardNum); break;
    case LD_RewardType::Cash:
      TavrinManager::Instance->Add_Save_Cash(rewardNum);
      UIManager::Instance->FlyEffectTo_MenuTarget(from, MenuFlyTarget::Cash, rewardNum);
      break;
    case LD_RewardType::Gold:
      TavrinManager::Instance->Add_Save_Gold(rewardNum);
      UIManager::Instance->FlyEffectTo_MenuTarget(from, MenuFlyTarget::Gold, rewardNum);
      break;
    case LD_RewardType::Ticekt: record.Ticket = SaturatingAdd(record.Ticket, rewardNum); break;
    case LD_RewardType::Phone: break;
  }
  // Comes before the screen refresh at the end, so the new balance is already stored by then.
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
  TavrinManager::Instance->SettleReward(StatePopUp::LD_Pop, static_cast<int>(rewardType), rewardNum);
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::LD_Pop);
  if (LD_Main::Instance) LD_Main::Instance->OnShow();
}

engine::Routine LD_Pop::OnExit() {
  co_await StartRoutine(LD_QuickExit(canvasGroup));
  // Enabled only after the exit has finished, which keeps the button dead while the pop-up leaves.
  if (btn_claim) btn_claim->interactable = true;
}

}  // namespace tavrin
