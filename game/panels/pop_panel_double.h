#pragma once
// The double-reward offer every game uses to pay a win. Ordinary rewards: the main button doubles
// the win after a rewarded ad, the close button takes the plain amount. Special tokens (fruits,
// "777", gift cards): the amount falls with every claim of that token, the main button claims it
// and the close button gives it up.
#include <map>
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/pending_reward.h"
#include "game/core/reward_types.h"
#include "game/ui/ui_base.h"

namespace tavrin {

class TavrinManager;

class PopPanel_Double : public UIBase {
 public:
  // A special token's amount after `times` earlier claims: 3, then 2 twice, then 1.
  static int GetSpecialRewardByTimes(int times);
  // The main button's caption: the "Get" text, with "  x" and `add` unless `add` is 0.
  static std::string GET(int add);

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnRandomButtonClick();
  void OnAdCallback();
  void OnCloseButtonClick();
  void OnCloseAdCallback();

  int RewardNum() const { return rewardNum; }
  bool NeedAd() const { return needAd; }

 protected:
  void OnCreate() override;

 private:
  void SetSpecialShowTextButton(int times);
  // Sets up the main button for an ordinary reward (`needsAd`) with the caption GET(`add`).
  void SetPlainShowTextButton(bool needsAd, int add);
  // Credits `amount` through the ledger operation `credit` (once a showing), flies it from the icon
  // to `flyTarget` and closes the pop-up.
  void Settle(void (TavrinManager::*credit)(int), MenuFlyTarget flyTarget, int amount);
  void Close(RewardEnd end = RewardEnd::GivenUp);

  engine::Image* img_RewardIcon = nullptr;
  engine::TextLabel* text_ReawrdNum = nullptr;
  engine::Button* btn_Random = nullptr;
  engine::TextLabel* text_RandomDes = nullptr;
  engine::Node* go_AdIcon = nullptr;
  engine::Button* btn_Close = nullptr;
  engine::TextLabel* text_Close = nullptr;
  std::shared_ptr<engine::SpriteAtlas> PanelRewardAtlas;
  std::map<int, engine::SpritePtr> dic_type_sp;
  int rewardNum = 0;
  PopDoublePanel_RewardType rewardType = PopDoublePanel_RewardType::Gold;
  bool needAd = false;
  int clickTime = 0;
  // Set by the first credit or give-up of a showing: a repeated tap or a late ad answer must not
  // pay the reward a second time.
  RewardClaim claim;
};

}  // namespace tavrin
