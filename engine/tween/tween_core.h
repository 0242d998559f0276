#pragma once
// The shared state behind a Tween handle. A tween is a pure function of its position (seconds since
// it was started, delay included): Goto renders the value at a position, so a sequence can drive
// its children by time and a manager by accumulated frame time, with the same arithmetic.
#include <functional>

#include "engine/tween/easing.h"

namespace engine {

class Node;
enum class LoopType { Restart, Yoyo };

namespace detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Renders the tween at `position`. Returns true once the position is at or past the end (never
  // for endless loops); the completion callback runs the first time the end is reached.
  bool Goto(double position);
  // Ends the tween now; with `complete` it first jumps to its end value and runs its callback.
  void Kill(bool complete);
  // Kills this tween (or the parts of a sequence) if it animates `node`.
  virtual void KillTargeting(const Node& node, bool complete);
  // Back to the start value, ready to play again (a restarting sequence rewinds its children).
  void Rewind();

  // Delay plus every loop; negative when the loops never end.
  float TotalDuration() const;
  // The duration of one loop.
  virtual float Duration() const { return duration; }

  Node* target = nullptr;
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool relative = false;
  std::function<void()> onComplete;

  bool active = true;
  bool ownedBySequence = false;
  double elapsed = 0;  // the manager's clock for a free-standing tween (double: endless loops run for hours)

 protected:
  // Reads the start values, once, when the delay has passed.
  virtual void Start() {}
  // Sets the animated property for the eased progress (0: start, 1: end; may overshoot).
  virtual void Apply(float eased) = 0;
  // Loop `loopIndex` (from 0) begins.
  virtual void OnLoop(int /*loopIndex*/) {}
  // The tween has ended, completed or killed.
  virtual void OnKilled() {}
  bool started_ = false;

 private:
  void RenderLoop(int loopIndex, float fraction);
  int lastLoop_ = -1;
  bool completed_ = false;
};

}  // namespace detail
}  // namespace engine
