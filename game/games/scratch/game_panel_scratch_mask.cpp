#include "game/games/scratch/game_panel_scratch_mask.h"

#include <algorithm>
#include <optional>

#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "game/games/scratch/game_panel_scratch.h"

namespace tavrin {

namespace {

engine::Vec3 At(engine::Vec2 point) { return {point.x, point.y, 0}; }

// The card the catcher belongs to: its parent node's rect, in world units.
engine::Rect CardBounds(const engine::Node& catcher) {
  return catcher.Parent() ? catcher.Parent()->WorldBounds() : catcher.WorldBounds();
}

// The first point of the segment from `a` to `b` that lies in `rect`, if any.
std::optional<engine::Vec2> FirstPointInside(engine::Vec2 a, engine::Vec2 b, const engine::Rect& rect) {
  // Clips the segment's parameter t in [0, 1] against each side in turn.
  float enter = 0, leave = 1;
  const float delta[2] = {b.x - a.x, b.y - a.y};
  const float start[2] = {a.x, a.y};
  const float low[2] = {rect.x, rect.y}, high[2] = {rect.x + rect.width, rect.y + rect.height};
  for (int axis = 0; axis < 2; ++axis) {
    if (delta[axis] == 0) {
      if (start[axis] < low[axis] || start[axis] > high[axis]) return std::nullopt;
      continue;
    }
    float t0 = (low[axis] - start[axis]) / delta[axis], t1 = (high[axis] - start[axis]) / delta[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  return engine::Vec2{a.x + delta[0] * enter, a.y + delta[1] * enter};
}

}  // namespace

void GamePanelScratch_Mask::OnCreate() {
  for (engine::Node* node = GetNode()->Parent(); node && !parent; node = node->Parent()) {
    parent = node->GetComponent<GamePanelScratch>();
  }
  if (!parent) engine::Log::Error("GamePanelScratch_Mask Error : no GamePanelScratch above the cover.");
}

void GamePanelScratch_Mask::OnPointerDown(const engine::PointerEvent& event) {
  finger = event.position;
  onCard = CardBounds(*GetNode()).Contains(finger);
  if (parent && onCard) parent->StartBrush(At(finger));
}

void GamePanelScratch_Mask::OnPointerUp(const engine::PointerEvent& event) {
  MoveFinger(event.position);
  if (parent && onCard) parent->EndBrush(At(event.position));
  onCard = false;
}

// The drag starts once the finger has moved past the input threshold; that first stretch is a
// stroke like any other.
void GamePanelScratch_Mask::OnBeginDrag(const engine::PointerEvent& event) { OnDrag(event); }

void GamePanelScratch_Mask::OnDrag(const engine::PointerEvent& event) {
  MoveFinger(event.position);
  if (parent && onCard) parent->SetBrushPos(At(event.position));
}

void GamePanelScratch_Mask::MoveFinger(engine::Vec2 to) {
  if (!onCard) {
    if (const auto entry = FirstPointInside(finger, to, CardBounds(*GetNode()))) {
      onCard = true;
      if (parent) parent->StartBrush(At(*entry));
    }
  }
  finger = to;
}

}  // namespace tavrin
