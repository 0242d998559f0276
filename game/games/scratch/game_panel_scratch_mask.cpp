#include "game/games/scratch/game_panel_scratch_mask.h"

#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "game/games/scratch/game_panel_scratch.h"

namespace tavrin {

namespace {

engine::Vec3 At(const engine::PointerEvent& event) { return {event.position.x, event.position.y, 0}; }

}  // namespace

void GamePanelScratch_Mask::OnCreate() {
  for (engine::Node* node = GetNode()->Parent(); node && !parent; node = node->Parent()) {
    parent = node->GetComponent<GamePanelScratch>();
  }
  if (!parent) engine::Log::Error("GamePanelScratch_Mask Error : no GamePanelScratch above the cover.");
}

void GamePanelScratch_Mask::OnPointerDown(const engine::PointerEvent& event) {
  if (parent) parent->StartBrush(At(event));
}

void GamePanelScratch_Mask::OnPointerUp(const engine::PointerEvent& event) {
  if (parent) parent->EndBrush(At(event));
}

// The drag starts once the finger has moved past the input threshold; that first stretch is a
// stroke like any other.
void GamePanelScratch_Mask::OnBeginDrag(const engine::PointerEvent& event) { OnDrag(event); }

void GamePanelScratch_Mask::OnDrag(const engine::PointerEvent& event) {
  if (parent) parent->SetBrushPos(At(event));
}

}  // namespace tavrin
