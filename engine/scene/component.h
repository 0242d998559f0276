#pragma once
// A component: behaviour attached to a node. Its steps, in the order the frame loop runs them:
//   OnCreate      once, when the node is instantiated (after the whole template exists)
//   OnFirstFrame  once, on the first frame the node is shown and the component enabled
//   OnUpdate      every frame while the node is shown in the hierarchy and the component enabled
//   OnDestroy     once, when the node (or the component) is destroyed at the end of a frame
// Routines started by a component are stopped when it is destroyed.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/routine/routine.h"

namespace engine {

class Node;
class Scene;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node* GetNode() const { return node_; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    OnEnabledChanged();
  }

  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // Removes this component at the end of the frame.
  void Destroy();

  // Kinds a class declares for itself (bits the layer that defines the class names), so the walks
  // that ask every node of a screen what it holds (the hit test, the groups) test a bit where a
  // dynamic_cast per component was most of their time.
  bool HasKind(std::uint32_t kind) const { return (kinds_ & kind) != 0; }

 protected:
  Component() = default;
  void AddKind(std::uint32_t kind) { kinds_ |= kind; }

  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() {}
  virtual void OnDestroy() {}
  // Right after SetEnabled changed the flag: a disabled component takes no steps, so what must
  // show the change at once (a control's greyed look) does it here.
  virtual void OnEnabledChanged() {}

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool firstFrameDone_ = false;
  bool destroyed_ = false;
  bool destroyRequested_ = false;  // goes at the end of the frame; takes no more steps until then
  std::uint32_t kinds_ = 0;
};

}  // namespace engine
