#pragma once
// The slot machine: a bet of whole thousands of gold on three reels. The outcome is drawn when the
// bet is paid, the reels are then run to show it and a win is handed to the pop-up that pays it.
// A player short of the smallest bet spins once per rewarded ad; every fifth spin locks the machine
// for a minute unless an ad unlocks it.
#include <array>
#include <map>
#include <optional>

#include "engine/routine/routine.h"
#include "engine/scene/signal.h"
#include "game/core/pending_reward.h"
#include "game/core/tavrin_config.h"
#include "game/ui/ui_base.h"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace tavrin {

class GamePanelSlots : public UIBase {
 public:
  static constexpr const char* mat_mainTex_Key = "_MainTex";
  static constexpr int baseNum = 1000;
  static constexpr std::array<int, 6> mutiples = {1, 5, 10, 20, 50, 100};
  static constexpr float kSevenOffset = 0.915f;

  // The vertical reel offset that centres each symbol, in the order the no-win faces index them.
  static const std::vector<std::pair<Slots_RewardType, float>>& dic_type_offsetY();
  // The three stop offsets (left, middle, right) that show `outcome`: three of a kind for a win,
  // "777", "777" and another symbol for SS_Other, and never three of a kind for Null.
  static std::array<float, 3> StopOffsets(Slots_RewardType outcome);

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  // Adapts the multiple and the spin button to `gold`; also run on every gold change of the ledger
  // while this panel is the game in front.
  void UpdateSpinButtonState(int gold);
  void ShowFruitCounter();
  void OnSpinButtonClick();
  void OnMutipleButtonClick();
  void OnNoGoldAdCallback();
  void OnUnlockAdCallback();
  void CheckIsLock();
  // The reward pop-up that pays a spin's outcome (gold and diamonds rounded down to tens); none for a
  // no-win.
  static std::optional<PendingReward> Presentation(Slots_RewardType outcome, int amount);

  // For tests and the automation dump.
  bool IsSpining() const { return isSpining; }
  bool IsLocked() const { return isLocked; }
  bool NeedAd() const { return needAd; }
  int Bet() const { return mutiples[static_cast<std::size_t>(mutiplesIndex)] * baseNum; }
  Slots_RewardType RewardType() const { return rewardType; }
  int RewardNum() const { return rewardNum; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void SetSpinControlsLive(bool live);
  engine::Routine StartSpin();
  // Counts the spin, draws its outcome for `bet` and starts the reels; `paid` only tells the log.
  void StartSpinWith(int bet, bool paid);
  void ShowMutiple();
  // Stops the countdown routine, "WaitForUnlock", and starts it again from `seconds`.
  void RestartCountdown(int seconds);

  engine::TextLabel* text_FruitNum = nullptr;
  engine::Image* img_Left = nullptr;
  engine::Image* img_Middle = nullptr;
  engine::Image* img_Right = nullptr;
  engine::Button* btn_Mutiple = nullptr;
  engine::TextLabel* text_Mutiple = nullptr;
  engine::TextLabel* text_CostGoldNum = nullptr;
  engine::Node* go_Lock = nullptr;
  engine::TextLabel* text_Locktime = nullptr;
  engine::Button* btn_Spin = nullptr;
  engine::Node* go_AdIcon = nullptr;
  engine::Node* SpeedObj = nullptr;
  engine::Node* SpinObj = nullptr;

  int mutiplesIndex = 0;
  float finalOffsetX = 0;
  bool isSpining = false;
  Slots_RewardType rewardType = Slots_RewardType::Null;
  int rewardNum = 0;
  // The stored reward of the spin under way, offered when the reels stop.
  std::optional<int> spinReward;
  bool isLocked = false;
  bool needAd = false;
  int clickTime = 0;
  float time1 = 0;
  engine::Connection onBalanceChanged_;
  engine::Connection onPackageB_;
};

}  // namespace tavrin
