#pragma once
// The prize wheel: twelve prize slots round a spin button. A spin costs one wheel ticket; the slot
// is drawn first, then a highlight runs twice round the ring, slows onto it and blinks, and the
// prize goes to the pop-up that pays it. Every third spin locks the wheel for a minute unless an ad
// unlocks it; without tickets the lock counts down to the next full hour.
#include <map>
#include <optional>
#include <vector>

#include "engine/render/sprite.h"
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

class GamePanelWheel : public UIBase {
 public:
  static constexpr int round = 2;
  static constexpr int kSlotCount = 12;

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnSpinClick();
  void AdCallback();
  void ShowCurrentSelect(int index);
  void OnIntersititialCallback();
  // The reward pop-up that pays the prize of `slot` as the ring shows it; none (logged) off the ring.
  std::optional<PendingReward> Presentation(int slot) const;
  // The ticket count; run on entering, whenever the ledger spends tickets and when flown tickets land.
  void UpdateWheelTicketShow();
  void CheckLock();

  // For tests and the automation dump.
  bool IsRotating() const { return isRotating; }
  bool IsAdLock() const { return isAdLock; }
  int RewardIndex() const { return rewardIndex; }

 protected:
  void OnCreate() override;

 private:
  // Spends a ticket on a drawn slot and starts the highlight run.
  void Spin();
  engine::Routine WaitRoateEnd();
  void RestartCountdown(int seconds);
  void ShowLayout();

  std::vector<engine::Image*> img_AllIcons;
  std::vector<engine::TextLabel*> text_AllTexts;
  engine::Node* tran_Selects = nullptr;
  std::vector<engine::Image*> img_Selects;
  engine::Node* go_lock = nullptr;
  engine::TextLabel* text_locktime = nullptr;
  engine::TextLabel* text_wheelticket = nullptr;
  engine::Button* btn_Speedup = nullptr;
  engine::Node* img_spin = nullptr;
  engine::Node* img_speed = nullptr;
  std::vector<engine::SpritePtr> rewardIcons;

  std::map<int, engine::SpritePtr> dic_typeSprite;
  std::vector<Wheel_RewardType> _Wheel_RewardTypes;
  std::vector<int> _Wheel_RewardNums;
  bool isRotating = false;
  int rewardIndex = -1;
  // The stored prize of the spin under way, offered once the highlight has stopped.
  std::optional<int> spinReward;
  int clickTime = 0;
  bool isAdLock = false;
  // The lock shows because the tickets ran out, not because of a third spin.
  bool lockedForTickets = false;
  engine::Connection onBalanceChanged_;
  engine::Connection onTicketLanded_;
};

}  // namespace tavrin
