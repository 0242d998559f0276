/*
 * Runs the dice board panel: the track of platforms, the reward icons above them, the bee, and the
 * energy and gift labels. OnCreate binds the nodes, restores the saved layout or deals a new one,
 * draws the board and starts the one-second clock. Position, energy and gift countdown are read
 * from DiceSaver whenever they are drawn, while changes go through TavrinManager and its ledger.
 * The layout itself is held in stepRewards, which the landing draw, the platforms and the icons
 * share.
 */
#include "game/games/dice/game_panel_dice.h"

#include <cstdio>
#include <vector>

#include "engine/platform/log.h"
#include "engine/res/template.h"
#include "engine/scene/node.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/animation/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "game/core/constants.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/games/dice/dice_board_motion.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

std::shared_ptr<engine::SpriteAtlas> Atlas(SpriteAtlasType type) {
  return UIManager::Instance ? UIManager::Instance->GetSpriteAtlas(type) : nullptr;
}

// A missing atlas gives null without a message, whereas a sprite missing from a present atlas is
// logged by name. Callers store the null as it is.
engine::SpritePtr SpriteOf(const std::shared_ptr<engine::SpriteAtlas>& atlas, const std::string& name) {
  if (!atlas) return nullptr;
  engine::SpritePtr sprite = atlas->GetSprite(name);
  if (!sprite) engine::Log::Error("GamePanelDice Error : sprite \"" + name + "\" is missing from its atlas.");
  return sprite;
}

// A restored layout is checked only for its length in OnCreate, so a single value may still lie
// outside the step types.
bool IsStepType(int value) { return value >= 0 && value < kDiceStepTypeCount; }

}  // namespace

void GamePanelDice::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "GamePanelDice");
    for (int i = 0; i < kDiceTrackLength; ++i) {
      Img_Platforms[static_cast<std::size_t>(i)] = bind.Get<engine::Image>("Platform" + std::to_string(i));
    }
    CurrentStep = bind.Node("CurrentStep");
    BtnRoll = bind.Get<engine::Button>("BtnRoll");
    text_RollNum = bind.Get<engine::TextLabel>("text_RollNum");
    slider_RollProgress = bind.Get<engine::Slider>("slider_RollProgress");
    text_GiftNum = bind.Get<engine::TextLabel>("text_GiftNum");
    RewardsParent = bind.Node("RewardsParent");
    diceImg = bind.Get<engine::Image>("diceImg");
    if (auto* caption = bind.Get<engine::TextLabel>("text_Roll")) caption->SetText(Localizations::GetTXT("GO"));
  }
  if (BtnRoll) BtnRoll->AddListener([this] { OnBtnRollClick(); });
  if (TavrinManager::Instance) {
    // Only a change of DiceLife redraws the labels; the other balances are ignored here.
    onBalanceChanged_ = TavrinManager::Instance->Events().balanceChanged.Connect([this](const BalanceChange& change) {
      if (change.balance == Balance::DiceLife) UpdateDiceLifeAndGiftStepText();
    });
  }

  characterTrans = CurrentStep ? CurrentStep->Find("Sprite") : nullptr;
  characterAnimator = characterTrans ? characterTrans->GetComponent<engine::Animator>() : nullptr;
  characterAtlas = Atlas(SpriteAtlasType::Bee);
  diceStepsAtlas = Atlas(SpriteAtlasType::DiceStep);
  // Has to be filled before RandomStepRewards can run below, since a deal without records leaves
  // the whole track empty.
  if (TavrinManager::Instance) dic_DiceConfig = TavrinManager::Instance->GetConfig_Dice();
  diceAnimator = diceImg ? diceImg->GetNode()->GetComponent<engine::Animator>() : nullptr;
  diceAtlas = Atlas(SpriteAtlasType::Dice);

  // Needs the step atlas fetched above, and must come before SetStepsSprite, which looks its
  // sprites up in the map filled here.
  InitStepTypesSprite();
  const std::optional<std::vector<int>> saved = DiceSaver::DiceRewardEveryStep();
  // A saved layout of any other length cannot fit the track, so it is dropped and a new one is
  // dealt.
  if (saved && saved->size() == stepRewards.size()) {
    for (std::size_t i = 0; i < stepRewards.size(); ++i) stepRewards[i] = (*saved)[i];
  } else {
    RandomStepRewards();
  }
  SetStepsSprite();
  InitDiceSprites();
  FinishUnfinishedRoll();

  // The full interval stands only when there is no manager. Otherwise the call credits the energy
  // earned while away and sets the seconds left: 150 seconds since the last refill give 2 units,
  // and the clock starts at 30.
  int next = Constants::RevertDiceLifeTimePer;
  if (TavrinManager::Instance) TavrinManager::Instance->Get_OfflineDiceLifeAndNextRevertTime(next);
  StartRoutine(TimeClock(next), "TimeClock");
}

// Each reward kind has two sprites: "Step_Cash0" is the platform and "Step_Cash1" the icon
// floating above it. Empty has a platform sprite only, which is why UpdateRewardIcons skips it.
void GamePanelDice::InitStepTypesSprite() {
  static constexpr std::pair<Dice_StepType, const char*> kRewardKinds[] = {
      {Dice_StepType::Cash, "Cash"}, {Dice_StepType::Gold, "Gold"}, {Dice_StepType::Slots, "Slots"},
      {Dice_StepType::Scratch, "Scratch"}, {Dice_StepType::Amazon, "Amazon"}};
  for (const auto& [type, name] : kRewardKinds) {
    stepSpriteTypes[static_cast<int>(type)] = SpriteOf(diceStepsAtlas, std::string("Step_") + name + "0");
    rewardSpritesDic[static_cast<int>(type)] = SpriteOf(diceStepsAtlas, std::string("Step_") + name + "1");
  }
  stepSpriteTypes[static_cast<int>(Dice_StepType::Empty)] = SpriteOf(diceStepsAtlas, "Step_Empty");
  sp_StepInvalid = SpriteOf(diceStepsAtlas, "Step_Invalid");
}

void GamePanelDice::InitDiceSprites() {
  for (std::size_t i = 0; i < sp_DiceResults.size(); ++i) {
    sp_DiceResults[i] = SpriteOf(diceAtlas, "Dice" + std::to_string(i));
  }
}

void GamePanelDice::RandomStepRewards() {
  const bool packB = TavrinManager::Instance && TavrinManager::Instance->Get_Save_PackB();
  stepRewards = DealDiceLayout(dic_DiceConfig, packB);
  // The ledger receives the layout as a plain vector of ints, the same form OnCreate reads back.
  TavrinManager::Instance->Ledger().DealBoard(std::vector<int>(stepRewards.begin(), stepRewards.end()));
}

// Returns the number of steps to move, 0 when none could be drawn, and leaves the kind of the
// landing step in _moveOverReward. Both come from one draw and belong together.
int GamePanelDice::RandomStep() {
  const LandingDraw draw =
      DrawLanding(stepRewards, dic_DiceConfig, {DiceSaver::DiceCurrentStep(), RewardSaver::Cash(), RewardSaver::Amazon()});
  _moveOverReward = draw.type;
  return draw.steps;
}

void GamePanelDice::SetStepsSprite() {
  const int current = DiceSaver::DiceCurrentStep();
  // Step 0 is left out, so the start square keeps the sprite its template gave it.
  for (int i = 1; i < kDiceTrackLength; ++i) {
    engine::Image* platform = Img_Platforms[static_cast<std::size_t>(i)];
    if (!platform) continue;
    const int type = stepRewards[static_cast<std::size_t>(i)];
    // The bee's own step counts as used: at step 7, platforms 1 to 7 show the invalid sprite and 8
    // to 25 show their kinds.
    if (i <= current) {
      platform->sprite = sp_StepInvalid;
    } else if (auto sprite = stepSpriteTypes.find(type); sprite != stepSpriteTypes.end()) {
      platform->sprite = sprite->second;
    }
  }
  UpdateRewardIcons();
}

// Rebuilds all the icons from stepRewards and the saved position, so it can be called after any
// change to either. Icons stand only on the steps ahead of the bee.
void GamePanelDice::UpdateRewardIcons() {
  if (!RewardsParent) return;
  for (std::size_t i = 0; i < RewardsParent->ChildCount(); ++i) RewardsParent->Child(i)->Destroy();
  loadedRewardIconsDic.clear();
  const int current = DiceSaver::DiceCurrentStep();
  for (int i = current + 1; i < kDiceTrackLength; ++i) {
    const int type = stepRewards[static_cast<std::size_t>(i)];
    engine::Image* platform = Img_Platforms[static_cast<std::size_t>(i)];
    // This test must stay ahead of the rewardSpritesDic look-up, where indexing with an unknown
    // type would add a null entry.
    if (!platform || !IsStepType(type) || type == static_cast<int>(Dice_StepType::Empty)) continue;
    engine::Node* icon = engine::Template::Instantiate(RewardIconPrefab, *RewardsParent);
    if (!icon) continue;
    if (engine::Node* spriteNode = icon->Find("Sprite")) {
      if (auto* image = spriteNode->GetComponent<engine::Image>()) {
        image->sprite = rewardSpritesDic[type];
        image->SetNativeSize();
      }
    }
    icon->SetLocalPosition(platform->GetNode()->LocalPosition() + rewardIconUpOffset);
    icon->SetLocalScale({1, 1, 1});
    icon->SetShown(true);
    if (engine::Node* shadow = icon->Find("Shadow")) shadow->SetShown(type == static_cast<int>(Dice_StepType::Gold));
    loadedRewardIconsDic[i] = icon;
  }
}

// `step` must be a track index, 0 to 25, as it is not checked here. A platform that failed to bind
// leaves the bee at the bare offset.
engine::Vec3 GamePanelDice::CharacterPositionOn(int step) const {
  engine::Image* platform = Img_Platforms[static_cast<std::size_t>(step)];
  return (platform ? platform->GetNode()->LocalPosition() : engine::Vec3{}) + CharacterUpOffset;
}

void GamePanelDice::UpdateCharacterState(int stepIndex) {
  const BeeFacing facing = BeeFacingAt(stepIndex);
  // The sprite and the animator flag change only when the facing flips. characterTrans needs no
  // test of its own here, because the animator was found on it.
  if (characterAnimator && facing.faceLeft != characterAnimator->GetBool("FaceLeft")) {
    if (auto* image = characterTrans->GetComponent<engine::Image>()) {
      image->sprite = SpriteOf(characterAtlas, facing.faceLeft ? "Bee_idle1" : "Bee_idle2");
    }
    characterAnimator->SetBool("FaceLeft", facing.faceLeft);
  }
  // Set on every call, since the mirroring can change while FaceLeft does not: from step 3 to step
  // 4 the scale goes from -1 to 1 and the bee faces down on both.
  if (characterTrans) characterTrans->SetLocalScale({facing.xScale, 1, 1});
}

engine::Routine GamePanelDice::OnEnter() {
  if (canvasGroup) {
    canvasGroup->alpha = 1;
    canvasGroup->blocksInput = true;
  }
  // Places the bee from the saved step, so the panel opens where the store says the player stands.
  const int current = DiceSaver::DiceCurrentStep();
  if (CurrentStep) CurrentStep->SetLocalPosition(CharacterPositionOn(current));
  UpdateCharacterState(current);
  UpdateDiceLifeAndGiftStepText();
  co_await engine::NextFrame{};
}

// Hides the panel through alpha and input alone; nothing is destroyed or stopped here.
engine::Routine GamePanelDice::OnExit() {
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    canvasGroup->blocksInput = false;
  }
  co_await engine::NextFrame{};
}

void GamePanelDice::ShowEnergy(int energy) {
  if (text_RollNum) text_RollNum->SetText(std::to_string(energy) + "/" + std::to_string(Constants::DiceMaxLife));
  if (slider_RollProgress) {
    // Both sides are cast because an integer division would give 0 for any energy below the
    // maximum.
    slider_RollProgress->SetValue(static_cast<float>(energy) / static_cast<float>(Constants::DiceMaxLife));
  }
}

void GamePanelDice::UpdateDiceLifeAndGiftStepText() {
  // A countdown at 0 means a gift is due: the next countdown is set and the gift raised before
  // SetGiftNumText reads the number for the label.
  if (DiceSaver::DiceNextGiftTime() == 0 && TavrinManager::Instance) {
    TavrinManager::Instance->Ledger().SetGiftCountdown(TavrinManager::Instance->Get_Config_NextGiftStep());
    TavrinManager::Instance->RaiseGift();
  }
  ShowEnergy(DiceSaver::DiceLife());
  SetGiftNumText();
}

void GamePanelDice::SetGiftNumText() {
  // Kept up to date even when the label is missing, hence ahead of the early return.
  noGift = APPSaver::TodayExtraRewardTimes() <= 0;
  if (!text_GiftNum) return;
  const int rolls = DiceSaver::DiceNextGiftTime();
  // One roll left reads in the singular, which neither language makes from the plural's pattern.
  text_GiftNum->SetText(noGift      ? Localizations::GetTXT("AfterTime", GetStringTime())
                        : rolls == 1 ? Localizations::GetTXT("RollsTipsOne")
                                     : Localizations::GetTXT("RollsTips", std::to_string(rolls)));
}

std::string GetStringTime() {
  const engine::DateTime now = engine::WallClock::CurrentNow();
  char text[40];
  // Counts down to local midnight by the wall clock: 21:15:40 reads 02:44:19, and the last second
  // of the day reads 00:00:00.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", 23 - now.Hour(), 59 - now.Minute(), 59 - now.Second());
  return text;
}

// Real seconds: the energy refill is wall time, and a paused game (time scale 0) must not turn the
// one-second wait into a tick every frame.
engine::Routine GamePanelDice::TimeClock(int nextEnergyTime) {
  while (true) {
    co_await engine::WaitRealSeconds{1};
    // Tested before the decrement, so a start value of 3 credits on the third tick: 3 becomes 2, 2
    // becomes 1, then one unit is added and the full interval begins again.
    if (nextEnergyTime <= 1) {
      nextEnergyTime = Constants::RevertDiceLifeTimePer;
      if (TavrinManager::Instance) ShowEnergy(TavrinManager::Instance->AddEnergyNatural(1));
    } else {
      --nextEnergyTime;
    }
    // Read again every second: the midnight countdown ticks, and the allowance comes back at midnight.
    SetGiftNumText();
  }
}

}  // namespace tavrin
