#pragma once
// An animator: plays one clip of its controller at a time (the current state), moves between
// states by transitions whose conditions test the named flags, and delivers clip events to
// listeners by name (the die's roll clip ends with "RollEnd"). It runs in the per-frame step, by
// scaled frame time unless the controller says unscaled; a disabled animator holds its last pose.
//
// Each frame: first the transitions (from the current state, then from any state, in the order
// written; a few may chain in one frame), then the clip advances, its events between the last
// time and the new one fire in time order, and its tracks set their properties.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/ui/animation/animator_controller.h"

namespace engine {

class Animator : public Component {
 public:
  void SetController(std::shared_ptr<const AnimatorController> controller);

  // Flags. Setting or reading a parameter the controller does not declare is logged and ignored.
  void SetBool(std::string_view name, bool value) { Set(name, value ? 1.0f : 0.0f); }
  bool GetBool(std::string_view name) const { return Get(name) != 0; }
  void SetInteger(std::string_view name, int value) { Set(name, static_cast<float>(value)); }
  int GetInteger(std::string_view name) const { return static_cast<int>(Get(name)); }
  void SetFloat(std::string_view name, float value) { Set(name, value); }
  float GetFloat(std::string_view name) const { return Get(name); }
  // A trigger stays set until a transition that tests it fires.
  void SetTrigger(std::string_view name) { Set(name, 1); }
  void ResetTrigger(std::string_view name) { Set(name, 0); }

  // Runs `listener` whenever a clip event of that name fires.
  void AddEventListener(std::string eventName, std::function<void()> listener);

  // Jumps to `state` at the start of its clip.
  void Play(std::string_view state);
  const std::string& CurrentState() const;
  // Seconds into the current clip (within the loop, for looping clips).
  float StateTime() const { return time_; }
  // Completed loops plus the fraction of the current one; 1 at the end of a clip that does not loop.
  float NormalizedTime() const;

  // One frame of `seconds` (the per-frame step passes the frame time).
  void Advance(float seconds);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Set(std::string_view name, float value);
  float Get(std::string_view name) const;
  void Enter(const AnimationClip& clip);
  const AnimatorTransition* FindTransition() const;
  bool Holds(const AnimatorCondition& condition) const;
  void FireEvents(float after, float upTo, bool includeStart);
  void ApplyPose() const;
  void CheckTrackPaths() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, float, std::less<>> values_;
  std::map<std::string, Signal<>, std::less<>> listeners_;
  const AnimationClip* clip_ = nullptr;
  float time_ = 0;
  int loopsDone_ = 0;
  bool fresh_ = true;  // no frame of the current state has run: events at time 0 are still due
};

}  // namespace engine
