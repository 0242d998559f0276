#pragma once
// The extra bonus: a closed gift box the player opens for free, revealing cash or gold that is then
// claimed (after a rewarded ad, except the very first claim of the player's life) or given up;
// claims count against a daily allowance. The sign-in opens it directly in the claim state to pay
// its reward times a multiple.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/pending_reward.h"
#include "game/core/reward_types.h"
#include "game/ui/ui_base.h"

namespace tavrin {

class PopPanel_ExtraReward : public UIBase {
 public:
  // The multiple as the sign-in shows it: "x" and the shortest decimal text of the value ("x1.5").
  static std::string MultipleText(float multiple);

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnOpenButtonClick();
  void OnOpenAdCallback();
  void OnGetButtonClick();
  void OnGetAdCallback();
  void OnGiveupButtonClick();
  void OnGiveupPopAdCallback();

 protected:
  void OnCreate() override;

 private:
  // The cash amount as shown: "$" in front in package B.
  std::string CashText(int amount) const;
  // The sign-in's claim state: only `view` (the gold or the cash view) and the claim button.
  void ShowClaimState(engine::Node* view);
  void Close(RewardEnd end = RewardEnd::GivenUp);

  engine::Node* go_Gold = nullptr;
  engine::Image* img_goldRewardIcon = nullptr;
  engine::TextLabel* text_goldRewardNum = nullptr;
  engine::TextLabel* text_goldRewardMutiple = nullptr;
  engine::Node* go_Gift = nullptr;
  engine::Node* go_PopAll = nullptr;
  engine::Node* go_popAllDes2 = nullptr;
  engine::TextLabel* text_popAllRewardNum = nullptr;
  engine::Node* go_notice = nullptr;
  engine::Button* btn_Open = nullptr;
  engine::Button* btn_Get = nullptr;
  engine::Node* go_AdIconOpen = nullptr;
  engine::Node* go_AdIconGet = nullptr;
  engine::Button* btn_Giveup = nullptr;
  engine::TextLabel* text_ADTimes = nullptr;
  bool isPackB = false;
  PopRewardPanel_RewardType _rewardType = PopRewardPanel_RewardType::ExtraCash;
  int clickTime = 0;
  int _rewardNum = 0;
  float _rewardMutiple = 1;
  // Set by the first credit or give-up of a showing: the claim button stays tappable (a rewarded ad
  // that was not ready may be asked for again), so a late or repeated answer must not pay twice.
  RewardClaim claim;
};

}  // namespace tavrin
