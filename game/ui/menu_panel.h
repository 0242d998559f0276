#pragma once
// The frame above the game panels: the currency bar, the game tabs, the sign-in, settings and
// phone-prize buttons, the fly-effect landing points and the first-play guides. Package A (fixed at
// creation) hides every cash entry and runs no guides.
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/sprite.h"
#include "engine/scene/math.h"
#include "engine/scene/signal.h"
#include "engine/tween/tween.h"
#include "game/core/reward_types.h"
#include "game/core/state_events.h"
#include "game/ui/screen_types.h"
#include "game/ui/ui_base.h"

namespace engine {
class Button;
class Image;
class TextLabel;
class Toggle;
}  // namespace engine

namespace tavrin {

class MenuPanel : public UIBase {
 public:
  static constexpr std::string_view Guide_Blue1 = "Guide_Blue1";
  static constexpr std::string_view Guide_Blue2 = "Guide_Blue2";
  static constexpr std::string_view Guide_Green = "Guide_Green";
  static constexpr std::string_view Guide_Orange = "Guide_Orange";

  // MenuFlyTarget value -> landing node of the fly effect; the wheel panel adds WheelTicket itself.
  std::map<int, engine::Node*> dic_flytarget_transform;
  // A flown wheel ticket has landed on the wheel's own counter (which is not a menu display).
  engine::Signal<> wheelTicketLanded;

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override;
  engine::Routine OnExit() override;

  void FlyToTarget(engine::Vec3 startPos, MenuFlyTarget flyTarget, int num);
  // World position of the landing node; the origin when the target has none.
  engine::Vec3 GetFlyTargetPos(MenuFlyTarget flyTarget) const;
  void FlyToTargetCallback(MenuFlyTarget flyTarget);

  void UpdateAllContent();
  void UpdateGoldText();
  void UpdateCashText();
  void UpdateSpecialTokenText();
  void UpdateScratchTicketText();
  void UpdateWheelRedPoint();
  void UpdateSignRedPoint();
  void SetSpecialToken(SpecialTokenType type);
  void ShowGameToggleOn(GamePanelType type);
  void StopBigPrizeShake(bool isStop);
  void CheckGuide();

  // For tests and the automation dump.
  float GuideY() const { return f_guidY; }
  bool IsShaking() const { return shake.IsActive(); }
  // The guide step on screen, for the layout check: the mask over everything, the control the step
  // explains (raised above the mask) and the bubble that points at it.
  struct GuideStep {
    engine::Node* mask = nullptr;
    engine::Node* explained = nullptr;
    engine::Node* bubble = nullptr;
  };
  std::optional<GuideStep> ShownGuideStep() const;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void AdaptToScreen();
  bool BindWidgets();
  // Spending shows at once; gains wait for the fly effect's icons to land.
  void OnBalanceChanged(const BalanceChange& change);
  void StartShake();

  void SwitchGame(GamePanelType panel, SpecialTokenType token);
  void OnCashButtonClick();
  void OnSpecialButtonClick();
  void OnGoldButtonClick();
  void OnMaskButtonClick();
  void OnSettingButtonClick();
  void OnSignButtonClick();
  void OnPhoneClick();
  void ShowPopIfGameIdle(PopPanelType type);
  void NoteGuideTap();

  engine::Routine ExpandTarget(MenuFlyTarget _flyTarget);
  void RefreshFlyTarget(MenuFlyTarget target);
  void StopExpand(MenuFlyTarget next);
  engine::Node* FlyTargetNode(MenuFlyTarget target) const;

  void OpenGuideOverlay();
  void HighlightForGuide(engine::Button* button, std::string_view spriteName);
  void PlaceBubbleUnder(const engine::Node& control);
  void CloseGuide();
  void MoveGuideMaskUnder(engine::Node* parent);
  engine::Routine WaitForClickScratchGuide();
  engine::Routine WaitForClickDiceGuide();
  engine::Routine LockGuideStep();

  engine::Button* btn_Cash = nullptr;
  engine::Button* btn_Gold = nullptr;
  engine::Button* btn_SpecialToken = nullptr;
  engine::TextLabel* text_Cash = nullptr;
  engine::TextLabel* text_Gold = nullptr;
  engine::TextLabel* text_SpecialToken = nullptr;
  engine::Node* go_wheelRP = nullptr;
  engine::Node* go_signRP = nullptr;
  engine::TextLabel* scratchNum = nullptr;
  engine::TextLabel* diceNum = nullptr;
  engine::TextLabel* slotNum = nullptr;
  engine::TextLabel* wheelNum = nullptr;
  engine::Node* go_SpecialToken = nullptr;
  engine::Image* img_SpecialToken = nullptr;
  engine::Button* btn_Setting = nullptr;
  engine::Button* btn_Phone = nullptr;
  engine::Button* btn_Sign = nullptr;
  engine::Node* go_scratchRedPoint = nullptr;
  // Each game's tab (a game of the table of games with a panel), bound by the tab's name.
  std::map<GamePanelType, engine::Toggle*> gameTogglesDic;
  bool packB = false;
  std::shared_ptr<engine::SpriteAtlas> menuAtlas;
  engine::SpritePtr token_Amazon;
  engine::SpritePtr token_777;
  engine::SpritePtr token_Diamond;
  engine::Tween shake;
  engine::Node* rect_Top = nullptr;
  engine::Node* trans_guideMask = nullptr;
  engine::Node* trans_guideBase = nullptr;
  engine::Image* img_guideImage = nullptr;
  engine::Button* guideExplained = nullptr;  // the control the shown guide step explains
  float f_guidY = 520;
  // False when the template lacks a widget: the menu then only shows what it has and runs no guide.
  bool bound_ = false;
  bool hasClickGuide = false;
  bool canClickButton = false;
  engine::Connection onBalanceChanged_;
  engine::Connection onGuideCheckDue_;
  engine::Connection onSignedIn_;

  // The running landing pulse: its routine, its target and whether it has refreshed the display yet.
  engine::RoutineHandle cor_expand;
  MenuFlyTarget expandTarget = MenuFlyTarget::Gold;
  bool expandRefreshed = false;
};

}  // namespace tavrin
