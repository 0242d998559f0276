#pragma once
// A sequence: tweens and callbacks laid out on one timeline and played as a single tween, with its
// own delay, loops, ease (Linear by default) and completion. Tweens handed to it stop playing on
// their own; their delays and loops (finite) still hold inside it. A part whose target node is
// destroyed drops out while the rest plays on.
//
//   Sequence fly = Sequence::Create(scene).SetTarget(*overlay);   // callbacks die with the overlay
//   fly.Append(TweenScale(*icon, {1, 1, 1}, 0.2f))
//      .Join(TweenMove(*icon, spread, 0.2f))
//      .AppendInterval(0.5f)
//      .AppendCallback([] { Log::Info("spread"); });
#include <functional>
#include <memory>

#include "engine/tween/tween.h"

namespace engine {

class Node;
class Scene;

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create(Scene& scene);

  // After everything so far.
  Sequence& Append(const Tween& tween);
  // At the start of the tween added last.
  Sequence& Join(const Tween& tween);
  // At `seconds` from the start of the sequence.
  Sequence& Insert(float seconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float seconds, std::function<void()> callback);
  // As Tween::SetTarget, returning the sequence for further building.
  Sequence& SetTarget(Node& node);
};

}  // namespace engine
