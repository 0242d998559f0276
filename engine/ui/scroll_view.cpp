#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/time/frame_time.h"
#include "engine/ui/rect_mask.h"

namespace engine {

namespace {
// Below this speed (units per second) a glide stops.
constexpr float kStopSpeed = 1.0f;

// The move along one axis that keeps [cMin, cMax] covering [vMin, vMax]; content shorter than the
// view is first widened to the view's size around its pivot, so it rests by its pivot.
float AxisOffset(float cMin, float cMax, float vMin, float vMax, float pivot) {
  const float excess = (vMax - vMin) - (cMax - cMin);
  if (excess > 0) {
    cMin -= excess * pivot;
    cMax += excess * (1 - pivot);
  }
  if (cMin > vMin + 0.001f) return vMin - cMin;
  if (cMax < vMax - 0.001f) return vMax - cMax;
  return 0;
}

Vec2 LinearApply(const Affine& m, Vec2 v) { return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y}; }
}  // namespace

void ScrollView::OnCreate() {
  if (!viewport) viewport = GetNode();
  if (!viewport->GetComponent<RectMask>()) viewport->AddComponent<RectMask>();
  if (content) previousPosition_ = content->rect.anchoredPosition;
}

Rect ScrollView::ContentBounds() const {
  return TransformedBounds(viewport->LocalToWorld().Inverse() * content->LocalToWorld(), content->LocalRect());
}

Vec2 ScrollView::PointerInViewport(Vec2 world) const { return viewport->LocalToWorld().Inverse().Apply(world); }

Vec2 ScrollView::ClampOffset() const {
  const Rect c = ContentBounds();
  const Rect v = viewport->LocalRect();
  const Vec2 pivot = content->rect.pivot;
  return {horizontal ? AxisOffset(c.x, c.x + c.width, v.x, v.x + v.width, pivot.x) : 0,
          vertical ? AxisOffset(c.y, c.y + c.height, v.y, v.y + v.height, pivot.y) : 0};
}

void ScrollView::MoveContent(Vec2 viewportDelta) {
  if (viewportDelta.x == 0 && viewportDelta.y == 0) return;
  const Node* parent = content->Parent();
  const Affine parentFromView =
      parent ? parent->LocalToWorld().Inverse() * viewport->LocalToWorld() : viewport->LocalToWorld();
  content->rect.anchoredPosition = content->rect.anchoredPosition + LinearApply(parentFromView, viewportDelta);
}

Vec2 ScrollView::Clamp() {
  const Vec2 offset = ClampOffset();
  MoveContent(offset);
  return offset;
}

Vec2 ScrollView::NormalizedPosition() const {
  if (!content || !viewport) return {};
  const Rect c = ContentBounds();
  const Rect v = viewport->LocalRect();
  auto axis = [](float cMin, float cSize, float vMin, float vSize) {
    return cSize > vSize ? std::clamp((vMin - cMin) / (cSize - vSize), 0.0f, 1.0f) : 0.0f;
  };
  return {axis(c.x, c.width, v.x, v.width), axis(c.y, c.height, v.y, v.height)};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  if (!content || !viewport) return;
  const Rect c = ContentBounds();
  const Rect v = viewport->LocalRect();
  auto axis = [](float target, float cMin, float cSize, float vMin, float vSize) {
    if (cSize <= vSize || std::isnan(target)) return 0.0f;
    return (vMin - std::clamp(target, 0.0f, 1.0f) * (cSize - vSize)) - cMin;
  };
  MoveContent({axis(position.x, c.x, c.width, v.x, v.width), axis(position.y, c.y, c.height, v.y, v.height)});
  velocity_ = {};
  previousPosition_ = content->rect.anchoredPosition;
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  if (!AcceptsDrag()) return;
  dragging_ = true;
  velocity_ = {};
  // From where the press began, so the content follows the finger exactly despite the threshold.
  pointerStart_ = PointerInViewport(event.pressPosition);
  contentStart_ = content->rect.anchoredPosition;
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (!dragging_ || !AcceptsDrag()) return;
  const Vec2 moved = PointerInViewport(event.position) - pointerStart_;
  // Back to the start, then the whole move from there: a drag held against an edge answers at
  // once when it turns back.
  content->rect.anchoredPosition = contentStart_;
  MoveContent({horizontal ? moved.x : 0, vertical ? moved.y : 0});
  Clamp();
}

void ScrollView::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnUpdate() {
  if (!content || !viewport) return;
  const float dt = Time::UnscaledDeltaTime();
  if (dt <= 0) return;
  if (dragging_) {
    if (inertia) {
      const Vec2 frameVelocity = (content->rect.anchoredPosition - previousPosition_) * (1 / dt);
      const float blend = std::min(1.0f, dt * 10);
      velocity_ = velocity_ + (frameVelocity - velocity_) * blend;
    }
  } else if (velocity_.x != 0 || velocity_.y != 0) {
    if (inertia) {
      velocity_ = velocity_ * std::pow(decelerationRate, dt);
      if (std::abs(velocity_.x) < kStopSpeed) velocity_.x = 0;
      if (std::abs(velocity_.y) < kStopSpeed) velocity_.y = 0;
      content->rect.anchoredPosition = content->rect.anchoredPosition + velocity_ * dt;
    } else {
      velocity_ = {};
    }
  }
  if (!dragging_) {
    // Also catches content that changed size under the view (a list rebuilt shorter).
    const Vec2 offset = Clamp();
    if (offset.x != 0) velocity_.x = 0;
    if (offset.y != 0) velocity_.y = 0;
  }
  previousPosition_ = content->rect.anchoredPosition;
}

}  // namespace engine
