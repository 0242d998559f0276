/*
 * Implements the tween handles and the factories that animate node properties or a float. A
 * factory builds a core, and Launch gives it a target and duration and registers it with the
 * scene's manager; the returned handle shares that core, so chained setters still configure it.
 * During play, Goto calls Start once the delay has passed, then Apply with the eased progress.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace {

// A value read from a getter at start and written through a setter; T needs +, - and * float.
template <typename T>
class ValueTween final : public detail::TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), endValue_(endValue) {}

 protected:
  // The relative flag is read here, so setting it after the start changes nothing. Starting from 3
  // with an end value of 2, to_ is 5 when relative and 2 otherwise.
  void Start() override {
    from_ = getter_();
    to_ = relative ? from_ + endValue_ : endValue_;
  }
  // At exactly 1 the end value is written as given: from + (to - from) may round off by a bit.
  void Apply(float eased) override { setter_(eased == 1 ? to_ : from_ + (to_ - from_) * eased); }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T endValue_;
  T from_{};
  T to_{};
};

// Swings about the start angle: key angles of alternating sign and shrinking size, the last one the
// rest angle itself. Later swings take longer, so the shake settles instead of stopping short.
class PunchRotationTween final : public detail::TweenCore {
 public:
  PunchRotationTween(Node& node, float punch, int vibrato, float elasticity, float length) : node_(node) {
    // A vibrato of 10 over 0.5 s gives 5 swings; the minimum of 2 leaves one real swing before the
    // final return to rest.
    const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * length));
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    float weightSum = 0;
    for (int i = 0; i < swings; ++i) {
      // A punch of 30 with 5 swings and elasticity 1 gives the keys 30, -24, 18, -12 and 0.
      const float size = punch * (1 - static_cast<float>(i) / static_cast<float>(swings));
      keys_.push_back(i == swings - 1 ? 0.0f : i % 2 == 0 ? size : -size * elasticity);
      weightSum += static_cast<float>(i + 1);
      ends_.push_back(weightSum);
    }
    // For 5 swings the weights 1 to 5 add up to 15, so the swings end at 1/15, 3/15, 6/15, 10/15
    // and 1.
    for (float& end : ends_) end /= weightSum;
  }

 protected:
  void Start() override { rest_ = node_.rect.rotation; }
  void Apply(float eased) override { node_.rect.rotation = rest_ + Offset(eased); }

 private:
  float Offset(float t) const {
    if (t >= 1) return 0;
    // Moves linearly between neighbouring keys: from 30 at 1/15 to -24 at 3/15, t = 2/15 gives 3.
    float begin = 0, previous = 0;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (t <= ends_[i]) return previous + (keys_[i] - previous) * (t - begin) / (ends_[i] - begin);
      begin = ends_[i];
      previous = keys_[i];
    }
    return 0;
  }

  Node& node_;
  std::vector<float> keys_;
  std::vector<float> ends_;  // each swing's end, as a fraction of the duration
  float rest_ = 0;
};

Tween Launch(Scene& scene, std::shared_ptr<detail::TweenCore> core, Node* target, float duration) {
  core->target = target;
  // With finite loops, a zero duration puts Goto at the end as soon as the delay has passed.
  core->duration = std::max(0.0f, duration);
  TweenManager::Of(scene).Add(core);
  return Tween(std::move(core));
}

template <typename T>
Tween LaunchValue(Node& node, std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
  return Launch(*node.GetScene(), std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to), &node,
                duration);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (core_) {
    // A count of -5 becomes -1 (endless) and 0 becomes 1, so TotalDuration can tell endless loops
    // by the sign.
    core_->loops = count < 0 ? -1 : std::max(1, count);
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (core_) core_->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (core_) core_->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetUpdateUnscaled(bool unscaled) {
  if (core_) core_->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (core_) core_->relative = relative;
  return *this;
}

Tween& Tween::SetTarget(Node& node) {
  // Changes which node the tween is tied to, not what it animates: a getter and setter keep the
  // node they were made with.
  if (core_) core_->target = &node;
  return *this;
}

void Tween::Kill(bool complete) {
  if (core_) core_->Kill(complete);
}

detail::ConditionAwaiter operator co_await(const Tween& tween) {
  // The shared core is copied into the condition, so a temporary handle can be awaited; an empty
  // handle counts as ended.
  return {[core = tween.Core()] { return !core || !core->active; }};
}

Tween TweenMove(Node& node, Vec3 to, float duration) {
  Node* n = &node;
  return LaunchValue<Vec3>(node, [n] { return n->WorldPosition(); }, [n](Vec3 v) { n->SetWorldPosition(v); }, to,
                           duration);
}

Tween TweenLocalMove(Node& node, Vec3 to, float duration) {
  Node* n = &node;
  return LaunchValue<Vec3>(node, [n] { return n->LocalPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }, to,
                           duration);
}

Tween TweenLocalMoveX(Node& node, float x, float duration) {
  Node* n = &node;
  return LaunchValue<float>(
      node, [n] { return n->rect.anchoredPosition.x; }, [n](float v) { n->rect.anchoredPosition.x = v; }, x, duration);
}

Tween TweenScale(Node& node, Vec3 to, float duration) {
  Node* n = &node;
  return LaunchValue<Vec3>(node, [n] { return n->LocalScale(); }, [n](Vec3 v) { n->SetLocalScale(v); }, to, duration);
}

Tween TweenRotate(Node& node, float toDegrees, float duration) {
  Node* n = &node;
  return LaunchValue<float>(
      node, [n] { return n->rect.rotation; }, [n](float v) { n->rect.rotation = v; }, toDegrees, duration);
}

Tween TweenPunchRotation(Node& node, Vec3 punch, float duration, int vibrato, float elasticity) {
  // The duration is clamped here as well as in Launch because the constructor already computes the
  // swing count from it.
  auto core = std::make_shared<PunchRotationTween>(node, punch.z, vibrato, elasticity, std::max(0.0f, duration));
  return Launch(*node.GetScene(), std::move(core), &node, duration);
}

Tween TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  Scene* scene = Scene::Current();
  // On failure the caller gets an empty handle, which ignores chained calls such as SetEase.
  if (!scene || !getter || !setter) {
    Log::Error(scene ? "Tween Error : float tween without a getter or a setter." : "Tween Error : no current scene.");
    return {};
  }
  // There is no target yet, so KillTargeting cannot match this tween until SetTarget names a node.
  return Launch(*scene, std::make_shared<ValueTween<float>>(std::move(getter), std::move(setter), to), nullptr,
                duration);
}

void KillTweensOf(Node& node, bool complete) { TweenManager::Of(*node.GetScene()).KillTweensOf(node, complete); }

}  // namespace engine
