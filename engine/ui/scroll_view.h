#pragma once
// A scroll view: a viewport that clips its content node, which the pointer drags vertically and/or
// horizontally. The content is held inside its bounds: it never leaves a gap at an edge, and
// content smaller than the viewport rests where its pivot puts it (top for a pivot at the top). A
// released drag glides on and slows down. A press that moves past the input router's drag
// threshold becomes this view's drag, so buttons in the content do not click.
#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Node;

class ScrollView : public Component, public DragHandler {
 public:
  // The content must be a node inside the viewport; the viewport defaults to the view's own node
  // and gets a RectMask at creation if it has none.
  Node* content = nullptr;
  Node* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // The share of the glide speed left after one second.
  float decelerationRate = 0.135f;

  // (0, 0) shows the content's bottom-left corner, (1, 1) its top-right; an axis on which the
  // content fits inside the viewport reads 0.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  Vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  bool AcceptsDrag() const override { return IsEnabled() && content && viewport; }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Rect ContentBounds() const;  // in viewport space
  Vec2 PointerInViewport(Vec2 world) const;
  // The move that brings the content back inside its bounds, in viewport space.
  Vec2 ClampOffset() const;
  void MoveContent(Vec2 viewportDelta);
  // Applies ClampOffset; returns it.
  Vec2 Clamp();

  Vec2 pointerStart_{};
  Vec2 contentStart_{};
  Vec2 velocity_{};
  Vec2 previousPosition_{};
  bool dragging_ = false;
};

}  // namespace engine
