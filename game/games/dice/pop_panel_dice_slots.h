#pragma once
// The dice slots bonus of a Slots step: three reels, the first spin free and every further one paid
// by a rewarded ad. The result is drawn before the reels move; a win hands over to the dice-step
// reward pop-up once this one has closed, a miss offers the way out.
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/reward_types.h"
#include "game/ui/dice_slots_reel.h"
#include "game/core/pending_reward.h"
#include "game/ui/ui_base.h"

namespace tavrin {

class PopPanel_DiceSlots : public UIBase {
 public:
  static constexpr const char* mat_mainTex_Key = "_MainTex";
  static constexpr float finalOffsetX = 0;

  // The reel symbols and the vertical texture offsets that centre them, in the order the miss draw
  // indexes them.
  static const std::vector<std::pair<std::string, float>>& dic_name_offsetY();

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnSpinButtonClick();
  void OnNothanksClick();
  void OnSpinAdCallback();
  void OnPopAdCallback();

  bool IsSpining() const { return isSpining; }
  bool IsBusy() const override { return isSpining; }
  const PopRewardPanelData& PanelData() const { return panelData; }

 protected:
  void OnCreate() override;

 private:
  engine::Routine StartSpin();
  void DrawAndSpin();

  engine::Image* img_L = nullptr;
  engine::Image* img_M = nullptr;
  engine::Image* img_R = nullptr;
  engine::Button* btn_Spin = nullptr;
  engine::Node* go_Adicon = nullptr;
  engine::Button* btn_Nothanks = nullptr;
  PopRewardPanelData panelData;
  bool rewardIsGold = false;
  bool showReward = false;
  bool isSpining = false;
  int clickTime = 0;
  bool needAd = false;
  RewardClaim claim;
};

}  // namespace tavrin
