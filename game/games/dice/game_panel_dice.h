#pragma once
// The dice board: 26 platforms with their reward icons, the bee that hops along them, the die and
// its roll button, the energy bar with its one-a-minute clock and the gift line. A roll spends one
// energy, draws the landing step before the die animates, hops the bee there and turns the landing
// into a reward request queued with the panel manager.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/math.h"
#include "engine/scene/signal.h"
#include "game/games/dice/dice_rules.h"
#include "game/ui/ui_base.h"

namespace engine {
class Animator;
class Button;
class Image;
class Slider;
class TextLabel;
}  // namespace engine

namespace tavrin {

class GamePanelDice : public UIBase {
 public:
  static constexpr const char* RewardIconPrefab = "Prefabs/GamePanels/DiceRewardIcon";

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  // Refreshes the energy and gift displays; run on entering and after every energy change of the ledger.
  void UpdateDiceLifeAndGiftStepText();
  void OnBtnRollClick();
  // The die's roll animation has ended (DiceAnimation relays its end event).
  void RollEnd();

  // The layout deal and the landing draw over this board's copy of the layout (see dice_rules.h).
  void RandomStepRewards();
  int RandomStep();

  // Template references, bound by node name at creation ("Img_Platforms" holds "Platform0".."Platform25").
  std::array<engine::Image*, kDiceTrackLength> Img_Platforms{};
  engine::Node* CurrentStep = nullptr;
  engine::Button* BtnRoll = nullptr;
  engine::TextLabel* text_RollNum = nullptr;
  engine::Slider* slider_RollProgress = nullptr;
  engine::TextLabel* text_GiftNum = nullptr;
  engine::Node* RewardsParent = nullptr;
  engine::Image* diceImg = nullptr;

  bool noGift = false;
  DiceLayout stepRewards{};
  std::map<int, engine::Node*> loadedRewardIconsDic;
  engine::Node* characterTrans = nullptr;
  engine::Animator* characterAnimator = nullptr;
  int nextStep = 0;
  int rollFrom = 0;  // the step the current roll started from
  Dice_StepType _moveOverReward = Dice_StepType::Empty;
  DiceConfigMap dic_DiceConfig;
  engine::Animator* diceAnimator = nullptr;

  static constexpr float upMaxY = 60.0f;
  static constexpr engine::Vec3 CharacterUpOffset{0, 40, 0};
  static constexpr engine::Vec3 rewardIconUpOffset{0, 50, 0};

 protected:
  void OnCreate() override;

 private:
  void InitStepTypesSprite();
  void SetStepsSprite();
  void UpdateRewardIcons();
  void InitDiceSprites();
  void UpdateCharacterState(int stepIndex);
  void SetGiftNumText();
  void ShowEnergy(int energy);
  void ShowExtraReward();
  void PayLanding();
  void CountRoll();
  // The landing of a roll of `steps` from `from`: the lap or the step's reward; the roll is then done.
  void Land(int from, int steps);
  // A roll the last run left under way ends on its stored landing and pays it.
  void FinishUnfinishedRoll();
  void MarkPassed(int step);
  engine::Vec3 CharacterPositionOn(int step) const;
  engine::Routine TimeClock(int nextEnergyTime);
  engine::Routine WaitMoveStep();

  std::map<int, engine::SpritePtr> stepSpriteTypes;
  std::shared_ptr<engine::SpriteAtlas> diceStepsAtlas;
  engine::SpritePtr sp_StepInvalid;
  std::map<int, engine::SpritePtr> rewardSpritesDic;
  std::shared_ptr<engine::SpriteAtlas> characterAtlas;
  std::shared_ptr<engine::SpriteAtlas> diceAtlas;
  std::array<engine::SpritePtr, 6> sp_DiceResults{};
  engine::Connection onBalanceChanged_;
};

// The time left until midnight as "hh:mm:ss" (at 22:58:50 it is "01:01:09").
std::string GetStringTime();

}  // namespace tavrin
