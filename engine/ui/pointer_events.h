#pragma once
// What a widget implements to take pointer input. The input router finds each handler on the node
// that was hit or on its nearest ancestor that implements it, so a label on a button lets the
// button take the tap. Positions are world design units (y up).
#include "engine/scene/math.h"

namespace engine {

struct PointerEvent {
  Vec2 position;       // where the pointer is now
  Vec2 pressPosition;  // where it went down
  Vec2 delta;          // movement since the previous event of this press
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Sent to the handler that took the down, when the press ends or turns into someone else's drag.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// A down and an up over the same handler, with no drag taken by another handler between them.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // A handler that declines lets the drag go on to the next ancestor that handles drags, so a
  // progress bar inside a scroll view does not stop the page from scrolling.
  virtual bool AcceptsDrag() const { return true; }
  virtual void OnBeginDrag(const PointerEvent& event) { (void)event; }
  virtual void OnDrag(const PointerEvent& event) = 0;
  virtual void OnEndDrag(const PointerEvent& event) { (void)event; }
};

}  // namespace engine
