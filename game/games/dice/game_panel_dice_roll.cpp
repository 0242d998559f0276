// The roll: the tap, the end of the die's animation, the hops and what the landing pays.
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "engine/time/frame_time.h"
#include "engine/ui/animation/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/balance_math.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/games/dice/dice_board_motion.h"
#include "game/games/dice/game_panel_dice.h"
#include "game/core/savers/ld_save.h"
#include "game/ui/menu_panel.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

void SetRollLocked(engine::Button* button, bool locked) {
  if (button) button->interactable = !locked;
  if (TavrinManager::Instance) TavrinManager::Instance->SetCanChangeGame(!locked);
}

}  // namespace

void GamePanelDice::OnBtnRollClick() {
  TavrinManager* manager = TavrinManager::Instance;
  if (!manager || !manager->CanChangeGame()) return;
  if (DiceSaver::DiceLife() <= 0) {
    engine::Log::Info("没有骰子次数了，显示购买能量界面");
    if (UIManager::Instance) UIManager::Instance->ShowPopPanelAsync(PopPanelType::BuyDiceEnergy);
    return;
  }
  // The landing is drawn before anything is spent or animated: a draw that finds no step calls the
  // roll off whole, so the energy, the play count and the gift countdown stay as they were and the
  // button and the game tabs never lock without a move to release them.
  nextStep = RandomStep();
  engine::Log::Info("nextStep = " + std::to_string(nextStep));
  engine::Log::Info(std::string("_moveOverReward = ") + ToString(_moveOverReward));
  if (nextStep <= 0) {
    engine::Log::Error("Roll Dice Error : no landing step ahead, the roll is called off and its energy kept.");
    return;
  }
  TavrinManager::Play_SpinDice();
  if (diceAnimator) {
    diceAnimator->SetEnabled(true);
    diceAnimator->SetBool("RollStart", true);
  }
  // A roll never passes the start square: it ends there, a lap.
  rollFrom = DiceSaver::DiceCurrentStep();
  if (rollFrom + nextStep > kDiceTrackLength) nextStep = kDiceTrackLength - rollFrom;
  manager->Add_Save_DiceLife(-1);
  // The landing is stored with the energy it costs, and the roll is kept as under way until its
  // landing has paid: a run killed during the roll or the hops ends it on that landing and pays it.
  manager->Ledger().MoveBoardStep((rollFrom + nextStep) % kDiceTrackLength);
  manager->HoldRoll(rollFrom);
  CountRoll();
  if (APPSaver::TodayExtraRewardTimes() > 0) manager->Ledger().SetGiftCountdown(DiceSaver::DiceNextGiftTime() - 1);
  // The energy refresh above showed the count before it dropped.
  SetGiftNumText();
  SetRollLocked(BtnRoll, true);
  manager->SendDiceEvent();
}

void GamePanelDice::RollEnd() {
  engine::Log::Info("骰子动画结束");
  if (diceAnimator) {
    diceAnimator->SetBool("RollStart", false);
    diceAnimator->SetEnabled(false);
  }
  if (nextStep <= 0) return;
  if (diceImg) diceImg->sprite = sp_DiceResults[static_cast<std::size_t>((nextStep - 1) % 6)];
  StartRoutine(WaitMoveStep(), "WaitMoveStep");
}

void GamePanelDice::MarkPassed(int step) {
  if (step <= 0 || step >= kDiceTrackLength) return;
  if (engine::Image* platform = Img_Platforms[static_cast<std::size_t>(step)]) platform->sprite = sp_StepInvalid;
  if (auto icon = loadedRewardIconsDic.find(step); icon != loadedRewardIconsDic.end()) {
    icon->second->Destroy();
    loadedRewardIconsDic.erase(icon);
  }
}

// The lucky draw counts the roll in the save that pays for it.
void GamePanelDice::CountRoll() {
  LD_Data record = LD_Save::Get_LD_Data();
  record.todayPlayDiceTime = SaturatingAdd(record.todayPlayDiceTime, 1);
  engine::Log::Info("dice" + std::to_string(record.todayPlayDiceTime));
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
}

engine::Routine GamePanelDice::WaitMoveStep() {
  const int cur = rollFrom;
  for (int i = 0; i < nextStep; ++i) {
    TavrinManager::Play_ButtonClick();
    if (i == 0 && cur == 0) UpdateCharacterState(1);
    const int to = (cur + i + 1) % kDiceTrackLength;
    const engine::Vec3 start = CharacterPositionOn(cur + i);
    const engine::Vec3 end = CharacterPositionOn(to);
    float progress = 0;
    while (progress < 1) {
      co_await engine::NextFrame{};
      progress += kHopSpeed * engine::Time::DeltaTime();
      if (CurrentStep) CurrentStep->SetLocalPosition(HopPosition(start, end, progress, upMaxY));
    }
    MarkPassed(to);
    UpdateCharacterState(to);
  }
  Land(cur, nextStep);
  SetRollLocked(BtnRoll, false);
}

void GamePanelDice::Land(int from, int steps) {
  TavrinManager* manager = TavrinManager::Instance;
  if (manager) manager->BeginLandingPrize((from + steps) % kDiceTrackLength);
  if (from + steps == kDiceTrackLength) {
    LD_Data lap = LD_Save::Get_LD_Data();
    lap.todayPlayDiceCircle = SaturatingAdd(lap.todayPlayDiceCircle, 1);
    TavrinManager::Instance->Ledger().SaveLuckyDraw(lap);
    RandomStepRewards();
    SetStepsSprite();
    ShowExtraReward();
  } else {
    PayLanding();
  }
  if (manager) {
    manager->EndLandingPrize();
    manager->FinishRoll();
  }
}

void GamePanelDice::FinishUnfinishedRoll() {
  TavrinManager* manager = TavrinManager::Instance;
  const std::optional<int> from = manager ? manager->UnfinishedRoll() : std::nullopt;
  if (!from) return;
  const int landing = DiceSaver::DiceCurrentStep();
  const int steps = landing == 0 ? kDiceTrackLength - *from : landing - *from;
  if (*from < 0 || *from >= kDiceTrackLength || steps <= 0 || steps > kDiceTrackLength) {
    engine::Log::Error("Resume Roll Error : a roll from step " + std::to_string(*from) + " cannot have landed on " +
                       std::to_string(landing) + "; it is dropped.");
    manager->FinishRoll();
    return;
  }
  _moveOverReward = landing == 0 ? Dice_StepType::Empty
                                 : static_cast<Dice_StepType>(stepRewards[static_cast<std::size_t>(landing)]);
  engine::Log::Info("Resume Roll : the roll from step " + std::to_string(*from) + " ends on step " +
                    std::to_string(landing) + " and pays it.");
  Land(*from, steps);
}

void GamePanelDice::PayLanding() {
  TavrinManager* manager = TavrinManager::Instance;
  if (!manager) return;
  switch (_moveOverReward) {
    case Dice_StepType::Cash:
      engine::Log::Info("获得现金奖励");
      manager->Show_DiceOrExtraReward(PopRewardPanel_RewardType::Cash);
      break;
    case Dice_StepType::Gold:
      engine::Log::Info("获得金币奖励");
      manager->Show_DiceOrExtraReward(PopRewardPanel_RewardType::Gold);
      break;
    case Dice_StepType::Slots:
      engine::Log::Info("获得老虎机奖励");
      manager->OfferReward(PendingReward::DiceSlots());
      break;
    case Dice_StepType::Scratch:
      engine::Log::Info("获得刮刮乐奖励");
      manager->Show_PopDoublePanel_Reward(PopDoublePanel_RewardType::ScratchTicket, 1);
      break;
    case Dice_StepType::Amazon:
      engine::Log::Info("获得亚马逊兑换卡奖励");
      manager->Show_PopDoublePanel_Reward(PopDoublePanel_RewardType::Amazon, 1);
      break;
    case Dice_StepType::Empty:
      if (manager->TakeGift()) {
        manager->Show_DiceOrExtraReward(PopRewardPanel_RewardType::Extra);
      } else if (UIManager::Instance && UIManager::Instance->GetMenuPanel()) {
        UIManager::Instance->GetMenuPanel()->CheckGuide();
      }
      break;
  }
}

void GamePanelDice::ShowExtraReward() {
  TavrinManager* manager = TavrinManager::Instance;
  if (!manager) return;
  const bool askRating = !APPSaver::HasRateus() && manager->Get_Save_PackB();
  if (APPSaver::TodayExtraRewardTimes() > 0) {
    manager->Show_DiceOrExtraReward(PopRewardPanel_RewardType::Extra);
    if (askRating) manager->RaiseRateus();
  } else if (askRating && UIManager::Instance) {
    UIManager::Instance->ShowPopPanelAsync(PopPanelType::Rateus);
  }
}

}  // namespace tavrin
