/*
 * Runs a three-reel bonus whose outcome is drawn first and then acted out by the reels. The first
 * tap spins at once, later ones go through a rewarded ad, and both routes meet in DrawAndSpin.
 * While isSpining is set, taps and ad answers start nothing new. A win closes the panel and is
 * handed on during exit; a miss puts the stored claim back to the stage of a used free spin and
 * brings up the button to decline.
 */
#include "game/games/dice/pop_panel_dice_slots.h"

#include <algorithm>
#include <array>

#include "engine/platform/log.h"
#include "engine/time/frame_time.h"
#include "game/core/custom_expand.h"
#include "game/core/savers/app_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/games/dice/dice_slots_draw.h"
#include "game/core/savers/ld_save.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

// Shared by the resting position of all three reels and the 7 row of the table, so the two cannot
// drift apart.
constexpr float kSevenOffset = 0.94f;

void SetReelOffset(engine::Image* reel, float offsetY) {
  if (reel) reel->material.textureOffset = {PopPanel_DiceSlots::finalOffsetX, offsetY};
}

}  // namespace

const std::vector<std::pair<std::string, float>>& PopPanel_DiceSlots::dic_name_offsetY() {
  // Built on the first call and kept from then on, so the returned reference stays valid. The
  // names double as lookup keys: a win is looked up as Gold or Cash plus its amount, so a new
  // prize amount needs a row here, and 7 matches no win.
  static const std::vector<std::pair<std::string, float>> table = {
      {"Cash250", 0.045f},  {"Gold500", 0.145f},  {"Cash100", 0.252f}, {"Gold1000", 0.347f}, {"Cash500", 0.445f},
      {"Gold10000", 0.54f}, {"Cash1000", 0.645f}, {"Gold5000", 0.74f}, {"Cash50", 0.84f},    {"7", kSevenOffset},
  };
  return table;
}

void PopPanel_DiceSlots::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "PopPanel_DiceSlots");
    img_L = bind.Get<engine::Image>("img_L");
    img_M = bind.Get<engine::Image>("img_M");
    img_R = bind.Get<engine::Image>("img_R");
    btn_Spin = bind.Get<engine::Button>("btn_Spin");
    go_Adicon = bind.Node("go_Adicon");
    btn_Nothanks = bind.Get<engine::Button>("btn_Nothanks");
  }
  if (btn_Spin) btn_Spin->AddListener([this] { OnSpinButtonClick(); });
  if (btn_Nothanks) btn_Nothanks->AddListener([this] { OnNothanksClick(); });
}

engine::Routine PopPanel_DiceSlots::OnEnter() {
  clickTime = 0;
  needAd = false;
  showReward = false;
  isSpining = false;
  CustomExpand::Hide(go_Adicon);
  CustomExpand::Hide(btn_Nothanks);
  claim.Open(StatePopUp::DiceSlotsPanel, 0, 0);
  // Offered again after a restart with the free spin already used: the same choices as then.
  const std::optional<PendingReward> stored = claim.Stored();
  if (stored && stored->stage == RewardStage::FreeSpinUsed) {
    needAd = true;
    CustomExpand::Show(go_Adicon);
    CustomExpand::Show(btn_Nothanks);
  }
  for (engine::Image* reel : {img_L, img_M, img_R}) SetReelOffset(reel, kSevenOffset);
  co_await StartRoutine(PopFadeIn(nullptr));
}

void PopPanel_DiceSlots::OnSpinButtonClick() {
  TavrinManager::Play_ButtonClick();
  if (isSpining) return;
  if (needAd) {
    ++clickTime;
    TavrinManager::ShowRV([this] { OnSpinAdCallback(); }, clickTime, "dice slots extra spin");
    return;
  }
  // Stays true until the panel is entered again, so a showing gives the free spin once.
  needAd = true;
  CustomExpand::Show(go_Adicon);
  DrawAndSpin();
}

void PopPanel_DiceSlots::OnSpinAdCallback() {
  clickTime = 0;
  // An ad answer that arrives while a spin is still running must not start a second one over it.
  if (isSpining) return;
  DrawAndSpin();
}

void PopPanel_DiceSlots::DrawAndSpin() {
  // Set before the draw, so that no tap or ad answer replaces panelData while StartSpin still
  // reads it.
  isSpining = true;
  panelData = TavrinManager::Instance->GetRandomDiceSlotsReward(rewardIsGold);
  // The drawn line is stored before the reels turn: a run killed meanwhile pays it, never draws again.
  claim.Advance({StatePopUp::DiceSlotsPanel, static_cast<int>(panelData._rewardType), panelData._rewardNum,
                 panelData._rewardMutiple, RewardStage::SpinDrawn});
  StartRoutine(StartSpin(), "StartSpin");
}

engine::Routine PopPanel_DiceSlots::StartSpin() {
  const auto& symbols = dic_name_offsetY();
  std::array<float, 3> endOffsets{};
  // An amount of 0 is how the draw reports a miss.
  const bool miss = panelData._rewardNum == 0;
  if (miss) {
    const std::array<int, 3> line = DrawDiceSlotsMissLine(static_cast<int>(symbols.size()));
    // Each drawn index picks a table row: 0, 4 and 9 would stop the reels on Cash250, Cash500 and
    // 7, at 0.045, 0.445 and 0.94.
    for (std::size_t k = 0; k < line.size(); ++k) endOffsets[k] = symbols[static_cast<std::size_t>(line[k])].second;
  } else {
    // A win of 500 gold becomes Gold500, whose offset 0.145 then goes to all three reels.
    const std::string key = std::string(rewardIsGold ? "Gold" : "Cash") + std::to_string(panelData._rewardNum);
    const auto found =
        std::find_if(symbols.begin(), symbols.end(), [&key](const auto& entry) { return entry.first == key; });
    if (found == symbols.end()) {
      engine::Log::Error("Get DiceSlotsRewardOffsetY Error : key is not exist in dict. key : " + key);
      // No symbol can show this prize, so the stored draw gives way to an empty one and the lock
      // is released; the reels do not move.
      claim.Advance({StatePopUp::DiceSlotsPanel, 0, 0, 1.0f, RewardStage::FreeSpinUsed});
      isSpining = false;
      co_return;
    }
    endOffsets.fill(found->second);
  }

  co_await StartRoutine(SpinReels({img_L, img_M, img_R}, endOffsets, finalOffsetX));
  co_await engine::WaitSeconds{0.5f * engine::Time::TimeScale()};
  // Has to be cleared before the close below, because OnExit asks for a gift only when isSpining
  // is false.
  isSpining = false;
  if (!miss) {
    // OnExit reads this flag to hand the win on; a close without it counts as giving up.
    showReward = true;
    UIManager::Instance->ClosePopPanelAsync(PopPanelType::DiceSlotsPanel);
    co_return;
  }
  claim.Advance({StatePopUp::DiceSlotsPanel, 0, 0, 1.0f, RewardStage::FreeSpinUsed});
  co_await engine::WaitSeconds{0.5f};
  // The spin button already works during this half second, so another spin may be running when
  // this one appears; OnNothanksClick ignores taps until it ends.
  CustomExpand::Show(btn_Nothanks);
}

void PopPanel_DiceSlots::OnNothanksClick() {
  if (isSpining) return;
  TavrinManager::ShowIV([this] { OnPopAdCallback(); }, "dice slots nothanks");
}

void PopPanel_DiceSlots::OnPopAdCallback() {
  claim.Settle();
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::DiceSlotsPanel);
  if (!TavrinManager::Instance->Get_Save_PackB()) return;
  // Needs a day's roll count of exactly 10, so 9 or 11 rolls open nothing. The flag is set before
  // the panel is shown, which keeps the tip from coming back.
  if (LD_Save::PhoneTaskTip2() == 0 && LD_Save::Get_LD_Data().todayPlayDiceTime == 10 && APPSaver::HasRateus()) {
    TavrinManager::Instance->Ledger().Set(Flag::PhoneTaskTip2, true);
    UIManager::Instance->ShowPopPanelAsync(PopPanelType::PhonePanel);
  }
}

engine::Routine PopPanel_DiceSlots::OnExit() {
  co_await StartRoutine(PopFadeOut(nullptr));
  TavrinManager& manager = *TavrinManager::Instance;
  // The win moves on to its reward pop-up in the same save that lets the slots go.
  claim.Settle(showReward ? RewardEnd::HandedOn : RewardEnd::GivenUp);
  if (showReward) manager.OfferReward(PendingReward::DiceReward(panelData));
  // The short circuit leaves the gift untaken if the panel closes during a spin. When no gift is
  // shown, changing games is allowed again.
  if (!isSpining && manager.TakeGift()) {
    manager.Show_DiceOrExtraReward(PopRewardPanel_RewardType::Extra);
  } else {
    manager.SetCanChangeGame(true);
  }
}

}  // namespace tavrin
