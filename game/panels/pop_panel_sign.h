#pragma once
// The daily sign-in: a week of seven day cards and one sign-in per calendar day. Signing with a
// rewarded ad pays the day's reward times its multiplier, the no-thanks button pays it plain. The
// first seven sign-ins of an installation pay the gold and cash of the table; every later one pays
// sign-in scratch tickets (5 with the ad, 1 without).
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "game/core/reward_types.h"
#include "game/ui/ui_base.h"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace tavrin {

enum class SignDayState : int { None = 0, CanGet = 1, HaveGot = 2 };

struct SignRewardConfig {
  PopRewardPanel_RewardType rewardType = PopRewardPanel_RewardType::SignGold;
  int rewardNum = 0;
  float mutiple = 1;
};

// One day card.
class PopPanel_Sign_Day : public engine::Component {
 public:
  void SetSignDayInfo(int day, engine::SpritePtr rewardSprite, const std::string& rewardNum);
  void SetSignDayState(SignDayState state);

  engine::Node* go_Mask = nullptr;
  engine::Node* go_Get = nullptr;
  engine::Image* img_RewardIcon = nullptr;
  engine::TextLabel* text_RewardNum = nullptr;
  engine::TextLabel* text_DayNum = nullptr;

 protected:
  void OnCreate() override;
};

class PopPanel_Sign : public UIBase {
 public:
  // The week's rewards when the template gives none.
  static std::vector<SignRewardConfig> BuiltInRewards();
  // The gold amount of a card signed with the ad: the product as a real number's text.
  static std::string RealText(float value);

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnSignButtonClick();
  void OnAdCallback();
  void OnNothanksClick();

  std::vector<SignRewardConfig> SignRewardConfigs;
  std::vector<PopPanel_Sign_Day*> Days;

 protected:
  void OnCreate() override;

 private:
  void InitSignRewardConfigs();
  void ShowDays();
  // Closes the pop-up with the "SignedTips" tip: there is nothing to sign today.
  void CloseSigned();
  // Signs today in and asks for the reward pop-up; `withAd` picks the multiplied reward.
  void SignIn(bool withAd);

  engine::Button* btn_Sign = nullptr;
  engine::Button* btn_Nothanks = nullptr;
  engine::SpritePtr sp_gold;
  engine::SpritePtr sp_cash;
  engine::SpritePtr sp_signScratchTicket;
  int clickTime = 0;
};

}  // namespace tavrin
