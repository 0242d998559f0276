/*
 * Keeps a number within a range and mirrors it in the anchors of two optional nodes. Setters,
 * range changes and pointer input all end in Set, which clamps, moves the visuals and only then
 * tells listeners. A pointer position is first turned into a fraction of the track.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace engine {

void Slider::OnCreate() {
  Selectable::OnCreate();
  UpdateVisuals();
}

float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

void Slider::SetRange(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) return;
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  // Clamps the old value again: 8 under a new 0..5 becomes 5 and notifies, while 3 only moves the
  // visuals.
  Set(value_, true);
}

void Slider::Set(float value, bool notify) {
  // std::clamp would let NaN through, so NaN becomes the minimum.
  const float clamped = std::isnan(value) ? min_ : std::clamp(value, min_, max_);
  const bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();
  if (notify && changed) onValueChanged_.Emit(value_);
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (fill) {
    fill->rect.anchorMin.x = 0;
    fill->rect.anchorMax.x = t;
  }
  if (handle) handle->rect.anchorMin.x = handle->rect.anchorMax.x = t;
}

void Slider::SetFromPointer(Vec2 worldPoint) {
  // The track is the rect the fill (or handle) stretches in: its parent, else the slider itself.
  const Node* track = fill ? fill->Parent() : handle ? handle->Parent() : GetNode();
  if (!track) track = GetNode();
  const Vec2 local = track->LocalToWorld().Inverse().Apply(worldPoint);
  const Rect rect = track->LocalRect();
  if (rect.width <= 0) return;
  // On a track starting at -100 and 200 wide, a hit at 50 gives 0.75, so 7.5 in 0..10.
  const float t = std::clamp((local.x - rect.x) / rect.width, 0.0f, 1.0f);
  SetValue(min_ + t * (max_ - min_));
}

void Slider::OnPointerDown(const PointerEvent& event) {
  if (!IsInteractable()) return;
  SetPressed(true);
  SetFromPointer(event.position);
}

void Slider::OnPointerUp(const PointerEvent&) { SetPressed(false); }

void Slider::OnDrag(const PointerEvent& event) {
  if (IsInteractable()) SetFromPointer(event.position);
}

}  // namespace engine
