#pragma once
// The reward of a cash or gold step (and of a dice slots win): the base amount and the multiplier
// marquee, which a rewarded ad spins onto the multiplier drawn beforehand. Without the ad gold is
// paid at its base amount and cash is forfeited.
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/pending_reward.h"
#include "game/core/reward_types.h"
#include "game/ui/ui_base.h"

namespace tavrin {

class PopPanel_DiceReward : public UIBase {
 public:
  // The strip's x offset that shows `multiple` under the frame; `fallback` for a multiple the strip
  // does not carry.
  static float MarqueeTarget(float multiple, float fallback);

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnSpinButtonClick();
  void OnCloseButtonClick();
  void OnSpinAdCallback();
  void OnCloseCallback();

  bool IsSpining() const { return isSpining; }
  float Target() const { return target; }

 protected:
  void OnCreate() override;

 private:
  engine::Routine SpinStart();
  engine::Routine DelayShowClose();
  engine::Routine DelayShowGiveUp();
  // Credits `amount` of cash (Cash) or gold (any other target) once a showing and flies it there.
  void Pay(MenuFlyTarget flyTarget, int amount);

  engine::Node* panel_Gold = nullptr;
  engine::Image* rewardIcon_gold = nullptr;
  engine::TextLabel* rewardNum_gold = nullptr;
  engine::Node* panel_Cash = nullptr;
  engine::TextLabel* rewardNum_cash = nullptr;
  engine::Node* go_des2 = nullptr;
  engine::Image* img_currentSelect = nullptr;
  engine::Image* Multiples = nullptr;
  engine::Button* btn_Close = nullptr;
  engine::Button* btn_Spin = nullptr;
  engine::Button* btn_GiveUp = nullptr;
  int clickTime = 0;
  bool isSpining = false;
  // Settled by the first answer of a showing: a second one (a repeated tap, a late ad callback) must
  // not pay the reward twice.
  RewardClaim claim;
  float target = 0;
  float m_offset = 0;
  float m_speed = 3;
  PopRewardPanel_RewardType _rewardType = PopRewardPanel_RewardType::Cash;
  int _rewardNum = 0;
  float _rewardMutiple = 1;
  engine::Tween currentSelectFalshAnim;
};

}  // namespace tavrin
