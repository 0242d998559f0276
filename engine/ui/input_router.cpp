/*
 * Turns pointer events and scripted gestures into calls on the handler components under the
 * pointer. Events queue up until Dispatch replays them through Down, Move and Up, and StepGesture
 * then feeds a scripted drag into the same three. Down hit-tests and stores the press and drag
 * targets; Move and Up work from those, looking them up again with Live because a component may
 * have gone since. The reachability queries share the hit test and the press-handler search but
 * leave the press state alone.
 */
#include "engine/ui/input_router.h"

#include <algorithm>

#include "engine/render/window_event.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {
// The nearest enabled component from `node` upwards that `accepts`.
template <typename Accepts>
Component* FindUpwards(Node* node, Accepts&& accepts) {
  // The innermost node wins, and on one node the first accepted component does. A null `node`
  // gives nullptr, so callers can pass on a missed hit unchecked.
  for (Node* n = node; n; n = n->Parent()) {
    for (const auto& component : n->Components()) {
      if (component->IsEnabled() && accepts(*component)) return component.get();
    }
  }
  return nullptr;
}

Component* FindPressHandler(Node* hit) {
  return FindUpwards(hit, [](Component& c) {
    return dynamic_cast<PointerDownHandler*>(&c) != nullptr || dynamic_cast<PointerClickHandler*>(&c) != nullptr;
  });
}

Component* FindDragHandler(Node* hit) {
  return FindUpwards(hit, [](Component& c) {
    auto* handler = dynamic_cast<DragHandler*>(&c);
    // A handler that declines is passed over, and the search goes on to its ancestors.
    return handler && handler->AcceptsDrag();
  });
}
}  // namespace

InputRouter::InputRouter(Scene& scene) : scene_(scene), self_(std::make_shared<InputRouter*>(this)) {
  // The hooks must hold a weak pointer: a shared one would keep the cell alive after the router is
  // gone, and lock would then yield a dangling address.
  std::weak_ptr<InputRouter*> weak = self_;
  scene.AddPhaseHook(FramePhase::Input, [weak] {
    if (auto self = weak.lock()) (*self)->Dispatch();
  });
  scene.AddDestroyListener([weak](Node* node) {
    if (auto self = weak.lock()) (*self)->Forget(node);
  });
}

// Compares the stored address with the node's present components before using it, so a component
// destroyed alone is not dereferenced. Also nullptr when the component is not a T: a click-only
// handler gets no down.
template <typename T>
T* InputRouter::Live(const Target& target) const {
  if (!target.node) return nullptr;
  for (const auto& component : target.node->Components()) {
    if (component.get() == target.component) return dynamic_cast<T*>(component.get());
  }
  return nullptr;
}

// Leaves `pressed_` and `dragging_` as they are: the gesture runs on without a target until its
// release.
void InputRouter::Forget(const Node* node) {
  if (press_.node == node) press_ = {};
  if (drag_.node == node) drag_ = {};
}

Node* InputRouter::HitTest(Vec2 position) const { return engine::HitTest(scene_.Root(), position); }

void InputRouter::HandleWindowEvent(const WindowEvent& event) {
  switch (event.type) {
    case WindowEventType::PointerDown:
      // Ownership is settled as events arrive, ahead of their delivery. The first finger keeps it
      // until its own release; -1 means none is down.
      if (windowPointer_ >= 0) return;
      windowPointer_ = event.pointerId;
      PointerDown(event.position);
      break;
    case WindowEventType::PointerMove:
      if (event.pointerId == windowPointer_) PointerMove(event.position);
      break;
    case WindowEventType::PointerUp:
      if (event.pointerId != windowPointer_) return;
      windowPointer_ = -1;
      PointerUp(event.position);
      break;
    default:
      break;
  }
}

void InputRouter::Tap(Vec2 position) {
  PointerDown(position);
  PointerUp(position);
}

void InputRouter::Drag(Vec2 from, Vec2 to, float seconds) {
  // A press the replaced drag left held is not ended here; the next Down does that. Zero or
  // negative `seconds` runs press, move and release in one frame.
  gesture_ = {true, false, from, to, seconds > 0 ? seconds : 0, 0};
}

void InputRouter::Dispatch() {
  // Events a handler reports while this runs wait for the next frame.
  delivering_.swap(queue_);
  for (const QueuedEvent& event : delivering_) {
    switch (event.kind) {
      case EventKind::Down: Down(event.position); break;
      case EventKind::Move: Move(event.position); break;
      case EventKind::Up: Up(event.position); break;
    }
  }
  // Must be empty before the next swap, or events already delivered would return to `queue_`.
  delivering_.clear();
  StepGesture();
}

void InputRouter::StepGesture() {
  if (!gesture_.active) return;
  if (!gesture_.started) {
    gesture_.started = true;
    Down(gesture_.from);
    if (gesture_.seconds > 0) return;
  } else {
    gesture_.elapsed += Time::UnscaledDeltaTime();
  }
  // With 0.5 seconds and 0.125 elapsed, t is 0.25: a drag from x 100 to x 300 stands at 150. The
  // cap keeps a long frame from overshooting `to`.
  const float t = gesture_.seconds > 0 ? std::min(1.0f, gesture_.elapsed / gesture_.seconds) : 1.0f;
  Move(gesture_.from + (gesture_.to - gesture_.from) * t);
  if (t >= 1) {
    // Cleared before Up, so that a drag started by a release handler is not cancelled here.
    gesture_.active = false;
    Up(gesture_.to);
  }
}

void InputRouter::Down(Vec2 position) {
  if (pressed_) Up(lastPosition_);
  pressed_ = true;
  dragging_ = false;
  pressPosition_ = lastPosition_ = position;
  Node* hit = HitTest(position);
  Component* press = FindPressHandler(hit);
  Component* drag = FindDragHandler(hit);
  // Both targets are stored before the handler runs, so Forget can clear them if it frees a node.
  press_ = {press ? press->GetNode() : nullptr, press};
  drag_ = {drag ? drag->GetNode() : nullptr, drag};
  if (auto* handler = Live<PointerDownHandler>(press_)) handler->OnPointerDown({position, position, {}});
}

void InputRouter::Move(Vec2 position) {
  if (!pressed_) return;
  const PointerEvent event{position, pressPosition_, position - lastPosition_};
  lastPosition_ = position;
  // Measured straight from the press, not along the path: an offset of (10, 12) is about 15.6 and
  // still a press, (12, 12) is about 17 and a drag. Without a live drag handler the press stays a
  // press however far it moves.
  if (!dragging_ && (position - pressPosition_).Length() >= kDragThreshold) {
    if (auto* handler = Live<DragHandler>(drag_)) {
      dragging_ = true;
      if (press_.component != drag_.component) {
        if (auto* up = Live<PointerUpHandler>(press_)) up->OnPointerUp(event);
        // Emptied so that Up sends this handler neither a second up nor a click.
        press_ = {};
      }
      handler->OnBeginDrag(event);
    }
  }
  if (!dragging_) return;
  if (auto* handler = Live<DragHandler>(drag_)) handler->OnDrag(event);
}

void InputRouter::Up(Vec2 position) {
  if (!pressed_) return;
  // Lets a release far from the last move still pass the threshold and deliver its final drag
  // step.
  if (!(position == lastPosition_)) Move(position);
  const PointerEvent event{position, pressPosition_, {}};
  // Copied and reset first, so handlers called below already see the router as released.
  const Target press = press_;
  const Target drag = drag_;
  const bool wasDragging = dragging_;
  pressed_ = dragging_ = false;
  press_ = drag_ = {};
  if (auto* up = Live<PointerUpHandler>(press)) up->OnPointerUp(event);
  // The hit test is made afresh after OnPointerUp, so changes that handler made to the scene
  // count.
  if (auto* click = Live<PointerClickHandler>(press); click && FindPressHandler(HitTest(position)) == press.component) {
    click->OnPointerClick(event);
  }
  if (wasDragging) {
    if (auto* handler = Live<DragHandler>(drag)) handler->OnEndDrag(event);
  }
}

namespace {

// Shown, and neither it nor an ancestor on its way out: a node a finger could find at all.
bool CanBeReached(const Node& node) {
  if (!node.IsShownInHierarchy()) return false;
  for (const Node* n = &node; n; n = n->Parent()) {
    if (n->IsDestroyRequested()) return false;
  }
  return true;
}

Vec2 Centre(const Node& node) {
  Rect local;
  const Affine world = node.LocalToWorld(local);
  return world.Apply(local.Center());
}

// A finger at the node's centre reaching `hit` reaches the node: the hit is the node or inside it,
// and the control that would take the press is interactable.
bool ReachedBy(const Node& node, Node* hit) {
  if (!hit || !node.IsAncestorOf(hit)) return false;
  // The handler may sit above `node`: a label within a button is judged by that button.
  Component* press = FindPressHandler(hit);
  if (auto* button = dynamic_cast<Button*>(press)) return button->IsInteractable();
  if (auto* toggle = dynamic_cast<Toggle*>(press)) return toggle->IsInteractable();
  return true;
}

}  // namespace

bool InputRouter::IsReachable(const Node& node) const {
  return CanBeReached(node) && ReachedBy(node, HitTest(Centre(node)));
}

std::vector<bool> InputRouter::AreReachable(const std::vector<const Node*>& nodes) const {
  std::vector<bool> reachable(nodes.size(), false);
  std::vector<Vec2> points;
  // Maps each point back to its node: if the second of three nodes is hidden, `asked` is {0, 2}
  // and hits[1] answers for node 2. Skipped nodes stay false.
  std::vector<std::size_t> asked;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!CanBeReached(*nodes[i])) continue;
    points.push_back(Centre(*nodes[i]));
    asked.push_back(i);
  }
  const std::vector<Node*> hits = HitTestMany(scene_.Root(), points);
  for (std::size_t k = 0; k < asked.size(); ++k) reachable[asked[k]] = ReachedBy(*nodes[asked[k]], hits[k]);
  return reachable;
}

}  // namespace engine
