/*
 * Plays the clips of a controller on a node and its descendants. Each Advance takes the
 * transitions that are ready, moves the clip time on, emits the events passed and writes the
 * tracks' values. Parameters of every type are floats in values_, written by Set and by used-up
 * triggers, and read by the conditions. clip_ points into the clips that controller_ owns, so the
 * two have to change together. Enter starts every state but writes no pose: the new clip shows
 * once ApplyPose next runs.
 */
#include "engine/ui/animation/animator.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "engine/time/frame_time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

// Transitions that may follow one another in a single frame; more would be a cycle.
constexpr int kMaxTransitionsPerFrame = 4;

// May be null when nothing is found at the path, so both callers test the result.
Node* TrackNode(Node& self, const AnimationTrack& track) {
  return track.path.empty() ? &self : self.Find(track.path);
}

void ApplyTrack(Node& node, const AnimationTrack& track, float time) {
  if (track.property == AnimatedProperty::Sprite) {
    auto* image = node.GetComponent<Image>();
    // The frame shown is the last one that has begun.
    auto after = std::upper_bound(track.frames.begin(), track.frames.end(), time,
                                  [](float t, const SpriteFrame& frame) { return t < frame.time; });
    // With frames at 0 and 0.1, time 0.05 finds the second and steps back to the first; time 0.1
    // finds the end and shows the second. Before the first frame's time the image keeps its
    // present sprite.
    if (image && after != track.frames.begin()) image->sprite = std::prev(after)->sprite;
    return;
  }
  const float value = track.curve.Evaluate(time);
  RectTransform& rect = node.rect;
  switch (track.property) {
    case AnimatedProperty::X: rect.anchoredPosition.x = value; break;
    case AnimatedProperty::Y: rect.anchoredPosition.y = value; break;
    case AnimatedProperty::ScaleX: rect.localScale.x = value; break;
    case AnimatedProperty::ScaleY: rect.localScale.y = value; break;
    case AnimatedProperty::Scale: rect.localScale.x = rect.localScale.y = value; break;
    case AnimatedProperty::Rotation: rect.rotation = value; break;
    case AnimatedProperty::Alpha:
      // A Group takes precedence: the colour of a graphic on the same node is then left alone.
      if (auto* group = node.GetComponent<Group>()) {
        group->alpha = value;
      } else if (auto* graphic = node.GetComponent<Graphic>()) {
        graphic->color.a = value;
      }
      break;
    case AnimatedProperty::Sprite: break;
  }
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  // The old pointer led into the previous controller, which the assignment above may have freed.
  // Listeners are kept across the change.
  clip_ = nullptr;
  if (!controller_) return;
  // 0 reads as false and as an unset trigger. Set accepts only the names added here.
  for (const auto& [name, type] : controller_->parameters) values_.emplace(name, 0.0f);
  // If the default state names no clip, clip_ stays null and Advance does nothing, transitions
  // included, until Play starts a state.
  if (const AnimationClip* first = controller_->FindClip(controller_->defaultState)) Enter(*first);
}

void Animator::OnCreate() { CheckTrackPaths(); }

// Only warns. ApplyPose looks the paths up again each frame, so a node added later is still
// animated.
void Animator::CheckTrackPaths() const {
  if (!controller_) return;
  for (const AnimationClip& clip : controller_->clips) {
    for (const AnimationTrack& track : clip.tracks) {
      if (!TrackNode(*GetNode(), track)) {
        Log::Warning("Animator Error : clip \"" + clip.name + "\" animates \"" + track.path + "\", not found below " +
                     GetNode()->Path() + ".");
      }
    }
  }
}

void Animator::Set(std::string_view name, float value) {
  auto it = values_.find(name);
  if (it == values_.end()) {
    Log::Warning("Animator Error : parameter \"" + std::string(name) + "\" does not exist.");
    return;
  }
  it->second = value;
}

float Animator::Get(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) {
    Log::Warning("Animator Error : parameter \"" + std::string(name) + "\" does not exist.");
    return 0;
  }
  return it->second;
}

void Animator::AddEventListener(std::string eventName, std::function<void()> listener) {
  // An empty function is dropped here, since calling one would throw when the event fires.
  if (listener) listeners_[std::move(eventName)].Add(std::move(listener));
}

// Ignores conditions and exit times, and restarts the state if it is already playing. An unknown
// name leaves the current state running.
void Animator::Play(std::string_view state) {
  const AnimationClip* clip = controller_ ? controller_->FindClip(state) : nullptr;
  if (!clip) {
    Log::Warning("Animator Error : state \"" + std::string(state) + "\" does not exist.");
    return;
  }
  Enter(*clip);
}

const std::string& Animator::CurrentState() const {
  static const std::string kNone;
  return clip_ ? clip_->name : kNone;
}

float Animator::NormalizedTime() const {
  if (!clip_) return 0;
  // A clip without length counts as finished, which avoids the division and meets an exit time of
  // 1 at once.
  if (clip_->length <= 0) return 1;
  // Two loops done and 0.3 s into a 0.6 s clip give 2.5. An exit time of 1 on a looping clip is
  // thus met from the end of the first loop on.
  return static_cast<float>(loopsDone_) + time_ / clip_->length;
}

void Animator::Enter(const AnimationClip& clip) {
  // Keeps the address, so the clip must be one stored in the controller, not a copy.
  clip_ = &clip;
  time_ = 0;
  loopsDone_ = 0;
  fresh_ = true;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
  auto it = values_.find(condition.parameter);
  // An undeclared parameter counts as 0 without a warning, so False holds for it.
  const float value = it == values_.end() ? 0 : it->second;
  switch (condition.mode) {
    case ConditionMode::True: return value != 0;
    case ConditionMode::False: return value == 0;
    case ConditionMode::Equals: return value == condition.value;
    case ConditionMode::NotEquals: return value != condition.value;
    case ConditionMode::Greater: return value > condition.value;
    case ConditionMode::Less: return value < condition.value;
  }
  return false;
}

const AnimatorTransition* Animator::FindTransition() const {
  const auto ready = [&](const AnimatorTransition& transition) {
    if (transition.exitTime && NormalizedTime() < *transition.exitTime) return false;
    // Without conditions this is true, so the exit time alone decides.
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [&](const AnimatorCondition& condition) { return Holds(condition); });
  };
  for (const AnimatorTransition& transition : controller_->transitions) {
    if (transition.from == clip_->name && ready(transition)) return &transition;
  }
  // From any state, but never into the state already playing: that would restart it every frame.
  for (const AnimatorTransition& transition : controller_->transitions) {
    if (transition.from == "*" && transition.to != clip_->name && ready(transition)) return &transition;
  }
  return nullptr;
}

void Animator::FireEvents(float after, float upTo, bool includeStart) {
  // Copied: a listener may swap the controller or play another state.
  const std::vector<AnimationEvent> events = clip_->events;
  for (const AnimationEvent& event : events) {
    // The span excludes its start and includes its end, so an event exactly on a frame boundary
    // fires in the earlier frame and not again in the next. includeStart admits events at the very
    // start, which no earlier span could have covered.
    const bool due = (event.time > after || (includeStart && event.time == after)) && event.time <= upTo;
    if (!due) continue;
    if (auto it = listeners_.find(event.name); it != listeners_.end()) it->second.Emit();
  }
}

void Animator::Advance(float seconds) {
  if (!controller_ || !clip_) return;
  // Listeners may swap the controller; the clips played below stay alive until the frame is done.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  for (int hop = 0; hop < kMaxTransitionsPerFrame; ++hop) {
    const AnimatorTransition* transition = FindTransition();
    if (!transition) break;
    // Triggers are cleared before the next hop looks for a transition, so one SetTrigger cannot
    // drive two in a chain. Bools and numbers keep their values.
    for (const AnimatorCondition& condition : transition->conditions) {
      auto type = controller_->parameters.find(condition.parameter);
      if (type != controller_->parameters.end() && type->second == ParameterType::Trigger) values_[condition.parameter] = 0;
    }
    Enter(*controller_->FindClip(transition->to));
  }
  const AnimationClip* clip = clip_;
  const float before = time_;
  const bool includeStart = fresh_;
  // Cleared before any event fires: a listener that calls Play sets it again, and the new state's
  // events at time 0 stay due.
  fresh_ = false;
  // Time does not run backwards: a negative speed holds the clip still.
  time_ += std::max(0.0f, seconds * clip->speed);
  if (clip->loop && clip->length > 0) {
    float from = before;
    bool start = includeStart;
    // One long frame may pass several ends. With length 0.6, going from 0.5 to 1.3 fires the
    // events after 0.5 up to 0.6, then 0 to 0.6, then 0 to 0.1, and adds two loops.
    while (time_ >= clip->length && clip_ == clip) {
      FireEvents(from, clip->length, start);
      time_ -= clip->length;
      ++loopsDone_;
      from = 0;
      start = true;
    }
    if (clip_ == clip) FireEvents(from, time_, start);
  } else {
    // At the end the time stays at length, so later spans are empty and an event placed there
    // fires once. Looping clips of zero length come here too, as the loop above could not end for
    // them.
    time_ = std::min(time_, clip->length);
    FireEvents(before, time_, includeStart);
  }
  ApplyPose();
}

void Animator::ApplyPose() const {
  if (!clip_) return;
  // Tracks apply in order, so the last one on a property wins. Properties the clip has no track
  // for keep what an earlier clip left.
  for (const AnimationTrack& track : clip_->tracks) {
    if (Node* node = TrackNode(*GetNode(), track)) ApplyTrack(*node, track, time_);
  }
}

void Animator::OnUpdate() {
  if (controller_) Advance(controller_->updateUnscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

}  // namespace engine
