/*
 * Runs the slot machine one spin at a time, from the tap through the reels to the reward pop-up,
 * and holds play back while a lock is on. A tap or a finished ad leads to StartSpinWith, which
 * counts the spin, draws the outcome and stores its reward; the StartSpin routine then shows that
 * outcome on the reels and offers the reward. Afterwards CheckIsLock decides from the saved play
 * count whether the machine closes. isSpining, isLocked and needAd steer what the next tap does.
 */
#include "game/games/slots/game_panel_slots.h"

#include <utility>

#include <algorithm>
#include <string>

#include "engine/platform/log.h"
#include "engine/time/frame_time.h"
#include "engine/time/random.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/balance_math.h"
#include "game/core/custom_expand.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/slots_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/dice_slots_reel.h"
#include "game/ui/lock_countdown.h"
#include "game/core/savers/ld_save.h"
#include "game/ui/menu_panel.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

constexpr int kSpinsPerLock = 5;
constexpr int kLockSeconds = 60;
constexpr float kFruitCounterDelay = 1.5f;

// A win is an outcome with a symbol of its own in the table, so SSS counts as one here and stops
// on three sevens.
bool IsWin(Slots_RewardType outcome) {
  return outcome != Slots_RewardType::Null && outcome != Slots_RewardType::SS_Other &&
         GamePanelSlots::dic_type_offsetY().end() !=
             std::find_if(GamePanelSlots::dic_type_offsetY().begin(), GamePanelSlots::dic_type_offsetY().end(),
                          [outcome](const auto& entry) { return entry.first == outcome; });
}

float OffsetOf(Slots_RewardType outcome) {
  for (const auto& [type, offset] : GamePanelSlots::dic_type_offsetY()) {
    if (type == outcome) return offset;
  }
  return GamePanelSlots::kSevenOffset;
}

// Called for paid spins alone; a spin by ad does not add to the lucky draw record. The record is
// read afresh, so its other fields are saved back as they were.
void CountSlotsSpin() {
  LD_Data record = LD_Save::Get_LD_Data();
  record.slotsCount = SaturatingAdd(record.slotsCount, 1);
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
}

}  // namespace

// The position of an entry matters: StopOffsets uses drawn numbers as indexes into this list, so
// moving an entry changes which symbol a number stands for.
const std::vector<std::pair<Slots_RewardType, float>>& GamePanelSlots::dic_type_offsetY() {
  static const std::vector<std::pair<Slots_RewardType, float>> table = {
      {Slots_RewardType::Gift, 0.04f},   {Slots_RewardType::Cash, 0.176f},      {Slots_RewardType::Cherry, 0.29f},
      {Slots_RewardType::Diamond, 0.423f}, {Slots_RewardType::Orange, 0.55f},   {Slots_RewardType::Gold, 0.68f},
      {Slots_RewardType::Watermalen, 0.8f}, {Slots_RewardType::SSS, kSevenOffset},
  };
  return table;
}

std::array<float, 3> GamePanelSlots::StopOffsets(Slots_RewardType outcome) {
  const auto& symbols = dic_type_offsetY();
  const int count = static_cast<int>(symbols.size());
  if (IsWin(outcome)) {
    const float offset = OffsetOf(outcome);
    return {offset, offset, offset};
  }
  if (outcome == Slots_RewardType::SS_Other) {
    // Starting at the seven makes the loop draw at least once, and it repeats until another symbol
    // comes up. The exact float comparison works because the table stores this same constant.
    float right = kSevenOffset;
    while (right == kSevenOffset) right = symbols[static_cast<std::size_t>(engine::Random::Range(0, count))].second;
    return {kSevenOffset, kSevenOffset, right};
  }
  // Null lands here. The numbers drawn are table indexes: 0, 0, 3 would stop the reels at 0.04,
  // 0.04 and 0.423.
  const std::array<int, 3> line = DrawDiceSlotsMissLine(count);
  return {symbols[static_cast<std::size_t>(line[0])].second, symbols[static_cast<std::size_t>(line[1])].second,
          symbols[static_cast<std::size_t>(line[2])].second};
}

void GamePanelSlots::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "GamePanelSlots");
    text_FruitNum = bind.Get<engine::TextLabel>("text_FruitNum");
    img_Left = bind.Get<engine::Image>("img_Left");
    img_Middle = bind.Get<engine::Image>("img_Middle");
    img_Right = bind.Get<engine::Image>("img_Right");
    btn_Mutiple = bind.Get<engine::Button>("btn_Mutiple");
    text_Mutiple = bind.Get<engine::TextLabel>("text_Mutiple");
    text_CostGoldNum = bind.Get<engine::TextLabel>("text_CostGoldNum");
    go_Lock = bind.Node("go_Lock");
    text_Locktime = bind.Get<engine::TextLabel>("text_Locktime");
    btn_Spin = bind.Get<engine::Button>("btn_Spin");
    go_AdIcon = bind.Node("go_AdIcon");
    SpeedObj = bind.Node("SpeedObj");
    SpinObj = bind.Node("SpinObj");
  }
  mutiplesIndex = 0;
  finalOffsetX = 0;
  MenuPanel* menu = UIManager::Instance ? UIManager::Instance->menuPanel : nullptr;
  if (menu && text_FruitNum) {
    for (MenuFlyTarget fruit : {MenuFlyTarget::Cherry, MenuFlyTarget::Orange, MenuFlyTarget::Watermalen}) {
      menu->dic_flytarget_transform[static_cast<int>(fruit)] = text_FruitNum->GetNode();
    }
  }
  if (text_FruitNum) text_FruitNum->SetText(std::to_string(RewardSaver::SpecialToken_Fruits()));
  ShowFruitCounter();
  UpdateSpinButtonState(RewardSaver::Gold());
  ShowMutiple();
  if (btn_Spin) btn_Spin->AddListener([this] { OnSpinButtonClick(); });
  if (btn_Mutiple) btn_Mutiple->AddListener([this] { OnMutipleButtonClick(); });
  if (TavrinManager::Instance) {
    onPackageB_ = TavrinManager::Instance->Events().packageBStarted.Connect([this] { ShowFruitCounter(); });
    onBalanceChanged_ = TavrinManager::Instance->Events().balanceChanged.Connect([this](const BalanceChange& change) {
      // Gold changes made while another game is in front are skipped; OnEnter and the next tap
      // read the balance again.
      if (change.balance == Balance::Gold && UIManager::Instance && UIManager::Instance->CurrentGamePanel() == this) {
        UpdateSpinButtonState(change.after);
      }
    });
  }
}

engine::Routine GamePanelSlots::OnEnter() {
  if (canvasGroup) {
    canvasGroup->alpha = 1;
    canvasGroup->blocksInput = true;
  }
  for (engine::Image* reel : {img_Left, img_Middle, img_Right}) {
    if (reel) reel->material.textureOffset = {finalOffsetX, kSevenOffset};
  }
  // The lock is settled first, because UpdateSpinButtonState returns early while isLocked is set.
  CheckIsLock();
  UpdateSpinButtonState(RewardSaver::Gold());
  co_await engine::NextFrame{};
  clickTime = 0;
}

engine::Routine GamePanelSlots::OnExit() {
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    canvasGroup->blocksInput = false;
  }
  co_await engine::NextFrame{};
}

void GamePanelSlots::ShowMutiple() {
  if (text_Mutiple) text_Mutiple->SetText("x" + std::to_string(mutiples[static_cast<std::size_t>(mutiplesIndex)]));
}

// A bet the gold no longer covers drops to the smallest multiple, not to the next one down: at x20
// with 12000 gold, the bet of 20000 becomes 1000. Below 1000 gold the button offers a spin by ad
// instead.
void GamePanelSlots::UpdateSpinButtonState(int gold) {
  if (isLocked) return;
  if (gold < Bet()) mutiplesIndex = 0;
  ShowMutiple();
  if (gold < baseNum) {
    // The ad icon's visibility tells which of the two looks is on, so these objects are switched
    // when the look changes and not on every call.
    if (!CustomExpand::IsShow(go_AdIcon)) {
      CustomExpand::Show(go_AdIcon);
      CustomExpand::Show(SpeedObj);
      CustomExpand::Hide(SpinObj);
    }
    needAd = true;
  } else {
    if (CustomExpand::IsShow(go_AdIcon)) {
      CustomExpand::Hide(go_AdIcon);
      CustomExpand::Hide(SpeedObj);
      CustomExpand::Show(SpinObj);
    }
    CustomExpand::Show(text_CostGoldNum);
    needAd = false;
  }
}

// Steps up while the gold can pay the next multiple, otherwise returns to x1. With 7000 gold, x1
// goes to x5 (5000); the next tap would need 10000 and so goes back to x1.
void GamePanelSlots::OnMutipleButtonClick() {
  TavrinManager::Play_ButtonClick();
  const std::size_t next = static_cast<std::size_t>(mutiplesIndex) + 1;
  if (next < mutiples.size() && RewardSaver::Gold() >= mutiples[next] * baseNum) {
    mutiplesIndex = static_cast<int>(next);
  } else {
    mutiplesIndex = 0;
  }
  ShowMutiple();
}

void GamePanelSlots::OnSpinButtonClick() {
  TavrinManager::Play_ButtonClick();
  if (isSpining) return;
  if (isLocked) {
    ++clickTime;
    TavrinManager::ShowRV([this] { OnUnlockAdCallback(); }, clickTime, "slots unlock");
    return;
  }
  // The gold may have changed while another game was in front: the bet must never exceed it.
  UpdateSpinButtonState(RewardSaver::Gold());
  if (needAd) {
    ++clickTime;
    TavrinManager::ShowRV([this] { OnNoGoldAdCallback(); }, clickTime, "slots adSpin");
    return;
  }
  // One value serves both the draw and the charge. Taking the gold can lower the multiple through
  // balanceChanged: with 6000 gold at x5, paying 5000 leaves 1000, and Bet() then gives 1000.
  const int bet = Bet();
  StartSpinWith(bet, true);
  TavrinManager::Instance->Add_Save_Gold(-bet);
  CountSlotsSpin();
}

void GamePanelSlots::OnNoGoldAdCallback() {
  clickTime = 0;
  // An ad answer that arrives while a spin runs must not start a second one over it.
  if (isSpining) return;
  StartSpinWith(mutiples[0] * baseNum, false);
  UpdateSpinButtonState(RewardSaver::Gold());
}

void GamePanelSlots::StartSpinWith(int bet, bool paid) {
  isSpining = true;
  // While the reels turn the spin and the bet take no tap, and grey to say so, as the wheel's does.
  SetSpinControlsLive(false);
  // Counted before the draw, which compares the spin number with the forced spins and expects this
  // spin to be included. CheckIsLock later reads the same count.
  TavrinManager::Instance->Ledger().CountSlotsSpin();
  rewardType = TavrinManager::Instance->Random_SlotsReward(bet, rewardNum);
  // The outcome is stored with the bet it costs, before the reels turn.
  spinReward.reset();
  if (const std::optional<PendingReward> reward = Presentation(rewardType, rewardNum)) {
    spinReward = TavrinManager::Instance->HoldReward(*reward);
  }
  engine::Log::Info("Slots spin " + std::to_string(SlotsSaver::SlotsTotalPlayTimes()) + " : bet " +
                    std::to_string(bet) + (paid ? " paid" : " by ad") + ", outcome " + ToString(rewardType) + " " +
                    std::to_string(rewardNum));
  StartRoutine(StartSpin(), "StartSpin");
}

engine::Routine GamePanelSlots::StartSpin() {
  TavrinManager& manager = *TavrinManager::Instance;
  manager.SendSlotsEvent();
  manager.SetCanChangeGame(false);
  co_await StartRoutine(SpinReels({img_Left, img_Middle, img_Right}, StopOffsets(rewardType), finalOffsetX));
  co_await engine::WaitSeconds{0.5f * engine::Time::TimeScale()};
  // The exchange empties spinReward before the pop-up is asked for, so a stored reward is handed
  // over once.
  if (spinReward) manager.PresentReward(*std::exchange(spinReward, std::nullopt));
  co_await engine::NextFrame{};
  // The spin just played may have been the fifth. The lock is settled before isSpining is cleared,
  // so the next accepted tap already sees it.
  CheckIsLock();
  UpdateSpinButtonState(RewardSaver::Gold());
  isSpining = false;
  SetSpinControlsLive(true);
  manager.SetCanChangeGame(true);
}

void GamePanelSlots::SetSpinControlsLive(bool live) {
  for (engine::Button* control : {btn_Spin, btn_Mutiple}) {
    if (control) control->interactable = live;
  }
}

std::optional<PendingReward> GamePanelSlots::Presentation(Slots_RewardType outcome, int amount) {
  switch (outcome) {
    // Integer division drops the last digit: 1239 gives 1230, and an amount below 10 gives 0.
    case Slots_RewardType::Gold: return PendingReward::Double(PopDoublePanel_RewardType::Gold, amount / 10 * 10);
    case Slots_RewardType::Diamond: return PendingReward::Double(PopDoublePanel_RewardType::Diamond, amount / 10 * 10);
    case Slots_RewardType::Cash: return PendingReward::Cashout(amount);
    case Slots_RewardType::Gift: return PendingReward::UndrawnExtraReward();
    case Slots_RewardType::Cherry: return PendingReward::Double(PopDoublePanel_RewardType::Cherry, amount);
    case Slots_RewardType::Orange: return PendingReward::Double(PopDoublePanel_RewardType::Orange, amount);
    case Slots_RewardType::Watermalen: return PendingReward::Double(PopDoublePanel_RewardType::Watermalen, amount);
    default: return std::nullopt;
  }
}

// Works out the lock from the saved play count n, the count l of the last lock and its date. At n
// = 5 with l = 0 a new lock of 60 seconds starts; a later check with l = 5 uses the seconds still
// left; the spin that makes n = 6 finds no lock.
void GamePanelSlots::CheckIsLock() {
  const int n = SlotsSaver::SlotsTotalPlayTimes();
  const int l = SlotsSaver::SlotsLockPlayTimeIndex();
  const engine::DateTime now = engine::WallClock::CurrentNow();
  if (n <= 0 || n % kSpinsPerLock != 0) {
    isLocked = false;
  } else if (l < n) {
    isLocked = true;
    TavrinManager::Instance->Ledger().Lock(SideGame::Slots, n, now);
    RestartCountdown(kLockSeconds);
  } else if (l == n) {
    const int left = LockSecondsLeft(SlotsSaver::SlotsLockDate(), now, kLockSeconds, SideGame::Slots);
    isLocked = left > 0;
    if (isLocked) RestartCountdown(left);
  }
  if (isLocked) {
    CustomExpand::Show(go_Lock);
    CustomExpand::Show(SpeedObj);
    CustomExpand::Hide(SpinObj);
    CustomExpand::Hide(go_AdIcon);
    return;
  }
  CustomExpand::Hide(go_Lock);
  CustomExpand::Hide(SpeedObj);
  // Sets the look of a paid spin first. The UpdateSpinButtonState call below sees this icon hidden
  // and switches to the ad look if the gold is under 1000.
  CustomExpand::Hide(go_AdIcon);
  CustomExpand::Show(SpinObj);
  CustomExpand::Show(text_CostGoldNum);
  UpdateSpinButtonState(RewardSaver::Gold());
}

void GamePanelSlots::RestartCountdown(int seconds) {
  // CheckIsLock can run again while a countdown ticks, for example from OnEnter; without the stop,
  // two routines would write the same label.
  StopRoutine("WaitForUnlock");
  StartRoutine(LockCountdown(text_Locktime, seconds, [this] { CheckIsLock(); }), "WaitForUnlock");
}

void GamePanelSlots::OnUnlockAdCallback() {
  clickTime = 0;
  isLocked = false;
  CustomExpand::Show(go_AdIcon);
  CustomExpand::Show(SpeedObj);
  CustomExpand::Hide(SpinObj);
  // Dating the lock 3601 seconds back puts it well past its 60, so CheckIsLock finds no time left
  // and opens the machine while the play count stays as it is.
  TavrinManager::Instance->Ledger().StampLock(SideGame::Slots,
                                              engine::WallClock::CurrentNow().AddSeconds(-3601));
  CheckIsLock();
  UpdateSpinButtonState(RewardSaver::Gold());
}

void GamePanelSlots::OnUpdate() {
  if (!text_FruitNum) return;
  const std::string count = std::to_string(RewardSaver::SpecialToken_Fruits());
  if (text_FruitNum->Text() == count) return;
  // Time adds up in frames where the label and the saved count differ; at 1.5 seconds the label
  // jumps to the current count in one step.
  time1 += engine::Time::DeltaTime();
  if (time1 < kFruitCounterDelay) return;
  text_FruitNum->SetText(count);
  time1 = 0;
}

// Fruit is won only in package B: package A shows no counter of it.
void GamePanelSlots::ShowFruitCounter() {
  if (!text_FruitNum || !TavrinManager::Instance) return;
  engine::Node* counter = text_FruitNum->GetNode()->Parent();
  CustomExpand::SetShown(counter ? counter : text_FruitNum->GetNode(), TavrinManager::Instance->Get_Save_PackB());
}

}  // namespace tavrin
