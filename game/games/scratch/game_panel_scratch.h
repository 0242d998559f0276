#pragma once
// The scratch card: nine cells under a silver cover, a target symbol and a big-prize figure. The
// reward is drawn when the card is dealt; the player rubs the cover away (or lets the automatic
// brush do it) and once no more than two cells are covered the cover fades, the reward pop-up
// follows, a ticket is spent and the next card is dealt. Every fifth card rests the panel for a
// minute unless the player watches an ad; without tickets an ad gives one.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/math.h"
#include "game/games/scratch/scratch_card.h"
#include "game/ui/ui_base.h"

namespace engine {
class Button;
class EraseMask;
class Image;
class TextLabel;
}  // namespace engine

namespace tavrin {

class GamePanelScratch : public UIBase {
 public:
  static constexpr const char* Mat_Alpha_Key = "_Alpha";
  static constexpr int CardSpriteCount = kScratchSymbolCount;

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnSpeedButtonClick();
  void OnTicketAdCallback();
  void OnLockAdCallback();
  void OnScratchButtonClick();

  // A stroke of the finger, in world design units: begin, move, end.
  void StartBrush(engine::Vec3 pos);
  void SetBrushPos(engine::Vec3 pos);
  void EndBrush(engine::Vec3 pos);

  // The state a test or a tool reads.
  const std::array<int, kScratchCellCount>& CardsIndex() const { return cardsIndex; }
  int RewardNum() const { return rewardNum; }
  int RewardType() const { return rewardType; }
  int CoveredCount() const { return static_cast<int>(trans_UnShow.size()); }
  bool IsLock() const { return isLock; }
  bool IsNoTicket() const { return isNoTicket; }
  bool IsClearing() const { return isClearing; }
  bool NotTouch() const { return notTouch; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void StartAwake();
  engine::SpritePtr GetTargetSprite(int index);
  engine::SpritePtr GetNormalSprite(int index);
  // Shows cell `cell` as its code says (the cell-code table of scratch_card.h).
  void ShowCell(int cell);
  void RefillUnShow();
  bool CheckAllCardShow(engine::Vec3 pos);
  void OnPopAdCallback();
  engine::Routine WaitForClearScratchCard();
  void OnRefresh();
  void RandomCards();
  void ClearBrush();
  void CheckWehtherLock();
  void StartUnlockCountdown(int seconds);
  void CheckWetherNoTickets();
  void StartGuideHand();
  void StopGuideHand();
  engine::Routine AutoMoveHandle();
  engine::Routine AutoBrush();
  void PresentReward();

  // Template references.
  std::array<engine::Image*, kScratchCellCount> img_Cards{};
  engine::Node* go_SpecialRewardCard = nullptr;
  engine::Image* img_SpecialRewardIcon = nullptr;
  engine::TextLabel* text_SpecialRewardNum = nullptr;
  engine::Image* img_TargetCard = nullptr;
  engine::TextLabel* text_WinNum = nullptr;
  engine::EraseMask* img_Mask = nullptr;
  engine::Node* trans_brush = nullptr;
  engine::Node* trans_Handle = nullptr;
  engine::Node* go_Lock = nullptr;
  engine::TextLabel* text_LockTime = nullptr;
  engine::Button* btn_Scratch = nullptr;
  engine::TextLabel* text_TicketNum = nullptr;
  engine::Button* btn_Speed = nullptr;
  engine::Node* go_SPEED = nullptr;
  engine::Node* go_FREE = nullptr;
  engine::Node* go_AddToken = nullptr;
  engine::Node* tran_AutoBrushPoints = nullptr;
  std::vector<engine::Node*> AutoBrushPoints;
  engine::Node* tran_AutoBrushHandle = nullptr;

  std::array<engine::Node*, kScratchCellCount> trans_Cards{};
  std::map<int, engine::SpritePtr> dic_index_TargetCard;
  std::map<int, engine::SpritePtr> dic_index_NormalCard;
  std::array<int, kScratchCellCount> cardsIndex{};
  std::shared_ptr<engine::SpriteAtlas> scratchAtlas;
  engine::SpritePtr sp_sss, sp_gold, sp_cash;
  int rewardNum = 0;
  int rewardType = 0;
  int clickTime = 0;
  bool isLock = false;
  bool isNoTicket = false;
  engine::Vec3 lastPos{};
  engine::RoutineHandle cor_guidHandle;
  bool isClearing = false;
  std::vector<engine::Node*> trans_UnShow;
  bool notTouch = true;
  // A stroke began on the card now shown: a finger still moving from the card before, which
  // resolved under it, must not rub the new one.
  bool strokeOnCard = false;
  int shownTickets = -1;
};

}  // namespace tavrin
