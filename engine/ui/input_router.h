#pragma once
// Routes the pointer to widgets. The window (or a script) reports presses, moves and releases in
// world design units; they queue up and are delivered in the scene's input phase, so handlers
// always run at the same point of the frame.
//
// Rules: the front-most raycast target under the pointer is hit (see hit_test.h). The press goes
// to the nearest handler of down or click from the hit node upwards, the drag to the nearest
// drag handler that accepts it. A press that moves past kDragThreshold becomes a drag: if the drag
// belongs to another handler (a scroll view under a button) the pressed handler gets its up at
// once and no click follows. A click is a release over the same handler that took the press.
// One pointer: a second press before the release ends the first one where it was.
#include <memory>
#include <vector>

#include "engine/scene/math.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Component;
class Node;
class Scene;
struct WindowEvent;

class InputRouter {
 public:
  static constexpr float kDragThreshold = 16;  // design units

  // Hooks itself into the scene's input phase; lives no longer than the scene.
  explicit InputRouter(Scene& scene);
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  // Takes the window's pointer events; while one pointer is down, other fingers are ignored.
  void HandleWindowEvent(const WindowEvent& event);

  void PointerDown(Vec2 position) { queue_.push_back({EventKind::Down, position}); }
  void PointerMove(Vec2 position) { queue_.push_back({EventKind::Move, position}); }
  void PointerUp(Vec2 position) { queue_.push_back({EventKind::Up, position}); }

  // Automation: a real press and release at a point, delivered in the next input phase.
  void Tap(Vec2 position);
  // Automation: a press at `from`, moves towards `to` on each following frame over `seconds` of
  // real time, and the release at `to`. Replaces a scripted drag still running.
  void Drag(Vec2 from, Vec2 to, float seconds);
  bool IsScriptedDragRunning() const { return gesture_.active; }

  // A pointer at the node's centre would reach it or a node below it (nothing in front takes it),
  // and the button or toggle that would take the press there, if any, is interactable.
  bool IsReachable(const Node& node) const;
  // IsReachable of each node, with one hit walk for them all.
  std::vector<bool> AreReachable(const std::vector<const Node*>& nodes) const;
  // The node a pointer at `position` hits now, or nullptr.
  Node* HitTest(Vec2 position) const;
  bool IsPressed() const { return pressed_; }

  // Delivers the queued events and steps a scripted drag. The scene's input phase calls this.
  void Dispatch();

 private:
  enum class EventKind { Down, Move, Up };
  struct QueuedEvent {
    EventKind kind;
    Vec2 position;
  };
  // A handler held between events; `node` is cleared when the node is freed, and the component
  // is looked up again before use in case it was destroyed alone.
  struct Target {
    Node* node = nullptr;
    Component* component = nullptr;
  };
  struct Gesture {
    bool active = false;
    bool started = false;
    Vec2 from, to;
    float seconds = 0, elapsed = 0;
  };

  void Down(Vec2 position);
  void Move(Vec2 position);
  void Up(Vec2 position);
  void StepGesture();
  void Forget(const Node* node);
  template <typename T>
  T* Live(const Target& target) const;

  Scene& scene_;
  std::shared_ptr<InputRouter*> self_;  // lets the scene's hooks outlive this router harmlessly
  std::vector<QueuedEvent> queue_;
  std::vector<QueuedEvent> delivering_;
  Gesture gesture_;
  bool pressed_ = false;
  bool dragging_ = false;
  Vec2 pressPosition_{};
  Vec2 lastPosition_{};
  Target press_;
  Target drag_;
  int windowPointer_ = -1;  // the window pointer that is down, as the events arrive
};

}  // namespace engine
