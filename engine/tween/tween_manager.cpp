#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"

namespace engine {

struct TweenManager::State {
  std::vector<std::shared_ptr<detail::TweenCore>> tweens;

  void Advance() {
    // Index loop over the tweens present when the phase began: callbacks may append to the list.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<detail::TweenCore> tween = tweens[i];
      if (!tween->active || tween->ownedBySequence) continue;
      tween->elapsed += tween->unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
      if (tween->Goto(tween->elapsed)) tween->Kill(false);
    }
    std::erase_if(tweens, [](const auto& tween) { return !tween->active || tween->ownedBySequence; });
  }

  void KillTargeting(const Node& node, bool complete) {
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<detail::TweenCore> tween = tweens[i];
      if (tween->active && !tween->ownedBySequence) tween->KillTargeting(node, complete);
    }
  }
};

TweenManager::TweenManager() : state_(std::make_shared<State>()) {}

TweenManager& TweenManager::Of(Scene& scene) {
  if (auto* manager = scene.Root().GetComponent<TweenManager>()) return *manager;
  auto* manager = scene.Root().AddComponent<TweenManager>();
  // The hooks cannot be removed from the scene; they fall silent if the manager goes first.
  std::weak_ptr<State> state = manager->state_;
  scene.AddPhaseHook(FramePhase::Tweens, [state] {
    if (auto live = state.lock()) live->Advance();
  });
  scene.AddDestroyListener([state](Node* node) {
    if (auto live = state.lock()) live->KillTargeting(*node, false);
  });
  return *manager;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
  if (tween) state_->tweens.push_back(std::move(tween));
}

void TweenManager::KillTweensOf(const Node& node, bool complete) { state_->KillTargeting(node, complete); }

void TweenManager::KillAll(bool complete) {
  const std::size_t count = state_->tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::TweenCore> tween = state_->tweens[i];
    if (!tween->ownedBySequence) tween->Kill(complete);
  }
}

std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(state_->tweens.begin(), state_->tweens.end(), [](const auto& tween) {
    return tween->active && !tween->ownedBySequence;
  }));
}

void TweenManager::OnDestroy() {
  // Nothing is advanced any more; end the tweens so routines waiting on them go on.
  KillAll(false);
  state_.reset();
}

}  // namespace engine
