#pragma once
// Advances the tweens of one scene in the frame's tween phase, by scaled frame time (or real time
// for unscaled tweens), and kills the tweens of nodes as they are destroyed. It lives as a
// component on the scene root, added by the first tween of the scene, so it goes with its scene.
//
// Completion callbacks may start and kill tweens, this one included: a tween started during the
// phase is first advanced in the next frame's phase; a killed one is dropped at the end of it.
#include <cstddef>
#include <memory>

#include "engine/scene/component.h"
#include "engine/tween/tween_core.h"

namespace engine {

class Node;
class Scene;

class TweenManager final : public Component {
 public:
  TweenManager();
  // The scene's manager, installed on first use.
  static TweenManager& Of(Scene& scene);

  void Add(std::shared_ptr<detail::TweenCore> tween);
  void KillTweensOf(const Node& node, bool complete);
  void KillAll(bool complete = false);
  // Free-standing tweens that are playing or waiting out their delay (sequence parts not counted).
  std::size_t ActiveCount() const;

  struct State;

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
