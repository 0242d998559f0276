#pragma once
// Tweens: a property of a node (or any float behind a getter and a setter) animated from its value
// when the tween starts to an end value over a duration, eased, looped, delayed. Creating one starts
// it; the scene's TweenManager advances it in the frame's tween phase, after the routines.
//
//   TweenScale(*icon, {1.2f, 1.2f, 1}, 0.3f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
//   Tween fade = TweenFloat([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, 0, 0.2f)
//                    .SetTarget(*g->GetNode());
//   co_await fade;  // in a routine: resumes once the tween has ended
//
// A tween with a target node dies with that node. A float tween has no node unless SetTarget gives
// it one: give it the node of whatever the setter writes to, or the setter outlives its widget.
// Start values are read when the delay has passed, so chained tweens of one property follow on.
// Handles are cheap to copy; an empty (default) handle ignores every call.
#include <functional>
#include <memory>

#include "engine/routine/routine.h"
#include "engine/scene/math.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_core.h"

namespace engine {

class Node;
class Scene;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // Playing, or waiting out its delay. False once completed or killed.
  bool IsActive() const { return core_ && core_->active; }
  // One loop (without the delay).
  float Duration() const { return core_ ? core_->Duration() : 0; }

  // The default ease is OutQuad; sequences default to Linear.
  Tween& SetEase(Ease ease);
  // `count` loops in all (-1: endless); a yoyo loop runs back to the start.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Seconds before the first loop; start values are read when it has passed.
  Tween& SetDelay(float seconds);
  // Runs once, when the last loop ends or on Kill(true); never for a plain Kill.
  Tween& OnComplete(std::function<void()> callback);
  // Advance by real time, ignoring the time scale.
  Tween& SetUpdateUnscaled(bool unscaled = true);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Dies with `node`, and KillTweensOf(node) reaches it.
  Tween& SetTarget(Node& node);
  // Stops now; with `complete`, jumps to the end value and runs the completion callback first.
  void Kill(bool complete = false);

  const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

// In a routine: `co_await tween;` resumes once the tween has ended (at once if it has).
detail::ConditionAwaiter operator co_await(const Tween& tween);

// World position.
Tween TweenMove(Node& node, Vec3 to, float duration);
// Position relative to the anchors (anchoredPosition).
Tween TweenLocalMove(Node& node, Vec3 to, float duration);
Tween TweenLocalMoveX(Node& node, float x, float duration);
Tween TweenScale(Node& node, Vec3 to, float duration);
// Rotation about z, degrees counter-clockwise; not wrapped, so 0 -> -360 turns once.
Tween TweenRotate(Node& node, float toDegrees, float duration);
// Shakes the rotation by `punch.z` degrees and back to where it was: `vibrato` swings per second,
// each smaller than the last; `elasticity` (0..1) is how far a swing goes past the rest angle.
Tween TweenPunchRotation(Node& node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Any float: alpha of a group, image or text, a material property. Runs in Scene::Current().
Tween TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);

// Kills every tween that animates `node` (its own; not those of its children).
void KillTweensOf(Node& node, bool complete = false);

}  // namespace engine
