// The first-play guides of the menu: the overlay, the highlighted display and the one-second locks.
#include "game/ui/menu_panel.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/core/utils.h"
#include "game/ui/pop_fly_reward.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

// The child of `ancestor` that holds `node` (the node itself when it is a direct child).
engine::Node* ChildHolding(engine::Node* ancestor, engine::Node* node) {
  while (node && node->Parent() != ancestor) node = node->Parent();
  return node;
}

}  // namespace

void MenuPanel::CheckGuide() {
  TavrinManager* manager = TavrinManager::Instance;
  if (!manager || !manager->IsGuide()) return;
  // The panel manager holds every pop-up but the rewards while a guide runs: one that cannot run
  // here lets them go and stays pending, and so does one that a reward still waits in front of (it
  // runs when the menu is back on top with every reward answered).
  if (!packB || !bound_ || manager->HasRewardWaiting()) {
    manager->HaltGuide();
    return;
  }
  switch (manager->NextGuide()) {
    case GuideType::DiceGuide:
      OpenGuideOverlay();
      HighlightForGuide(btn_Cash, Guide_Blue1);
      manager->Ledger().Set(Flag::GuideDice, true);
      StartRoutine(WaitForClickDiceGuide(), "WaitForClickDiceGuide");
      break;
    case GuideType::ScratchGuide:
      OpenGuideOverlay();
      HighlightForGuide(btn_SpecialToken, Guide_Blue2);
      manager->Ledger().Set(Flag::GuideScratch, true);
      StartRoutine(WaitForClickScratchGuide(), "WaitForClickScratchGuide");
      break;
    case GuideType::SlotsGuide:
      OpenGuideOverlay();
      HighlightForGuide(btn_SpecialToken, Guide_Green);
      manager->Ledger().Set(Flag::GuideSlots, true);
      StartRoutine(WaitForClickScratchGuide(), "WaitForClickScratchGuide");
      break;
    case GuideType::Null:
      break;
  }
}

void MenuPanel::MoveGuideMaskUnder(engine::Node* parent) {
  // The mask covers the whole screen wherever it hangs, so it keeps its place in the world.
  const engine::Vec3 world = trans_guideMask->WorldPosition();
  trans_guideMask->SetParent(parent);
  trans_guideMask->SetWorldPosition(world);
}

void MenuPanel::OpenGuideOverlay() {
  trans_guideMask->SetShown(true);
  MoveGuideMaskUnder(rect_Top);
  trans_guideMask->SetAsLastSibling();
}

void MenuPanel::HighlightForGuide(engine::Button* button, std::string_view spriteName) {
  // The button may sit inside a display group; what goes above the mask is the bar's child holding it.
  if (engine::Node* raised = ChildHolding(rect_Top, button->GetNode())) raised->SetAsLastSibling();
  guideExplained = button;
  trans_guideBase->SetLocalScale({1, 1, 1});
  if (!img_guideImage) return;
  std::shared_ptr<engine::SpriteAtlas> atlas =
      UIManager::Instance ? UIManager::Instance->GetLocalizationAtlas() : nullptr;
  img_guideImage->sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
  img_guideImage->SetNativeSize();
  PlaceBubbleUnder(*button->GetNode());
}

void MenuPanel::PlaceBubbleUnder(const engine::Node& control) {
  // The bubbles' arrows point up from their top edge: the bubble hangs from the control's bottom
  // edge, wherever the top bar sits on this screen (the notch rule, a taller canvas), keeping the
  // height the screen's shape gave it only while no control is explained.
  const engine::Rect bounds = control.WorldBounds();
  const engine::Vec2 bottom = trans_guideMask->LocalToWorld().Inverse().Apply({bounds.Center().x, bounds.y});
  const float halfHeight = trans_guideBase->Size().y * trans_guideBase->LocalScale().y * 0.5f;
  trans_guideBase->SetLocalPosition({trans_guideBase->LocalPosition().x, bottom.y - halfHeight, 0});
}

void MenuPanel::CloseGuide() {
  MoveGuideMaskUnder(GetNode());
  trans_guideMask->SetShown(false);
  guideExplained = nullptr;
  if (TavrinManager* manager = TavrinManager::Instance) {
    manager->FinishGuide();
  }
}

std::optional<MenuPanel::GuideStep> MenuPanel::ShownGuideStep() const {
  if (!bound_ || !guideExplained || !trans_guideMask->IsShownInHierarchy()) return std::nullopt;
  return GuideStep{trans_guideMask, guideExplained->GetNode(), trans_guideBase};
}

engine::Routine MenuPanel::LockGuideStep() {
  hasClickGuide = false;
  canClickButton = false;
  co_await engine::WaitSeconds{engine::Time::TimeScale()};
  canClickButton = true;
}

engine::Routine MenuPanel::WaitForClickScratchGuide() {
  co_await StartRoutine(LockGuideStep());
  co_await engine::WaitUntil([this] { return hasClickGuide; });
  CloseGuide();
}

engine::Routine MenuPanel::WaitForClickDiceGuide() {
  co_await StartRoutine(LockGuideStep());
  co_await engine::WaitUntil([this] { return hasClickGuide; });
  trans_guideMask->SetAsLastSibling();
  HighlightForGuide(btn_SpecialToken, Guide_Orange);
  co_await StartRoutine(LockGuideStep());
  co_await engine::NextFrame{};
  co_await engine::WaitUntil([this] { return hasClickGuide; });
  CloseGuide();
}

}  // namespace tavrin
