/*
 * Builds and plays a timeline of child tweens and callbacks behind a single tween core. The
 * builder calls turn a place into a start time, Adopt claims a child, and Add records the part and
 * stretches the length. During play, a new loop reaches OnLoop before Apply moves the play head,
 * so previous_ is already reset when callbacks are tested.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace {

class SequenceTween final : public detail::TweenCore {
 public:
  struct Part {
    float at = 0;
    std::shared_ptr<detail::TweenCore> tween;  // or
    std::function<void()> callback;
  };

  float Duration() const override { return length_; }

  void Add(float at, std::shared_ptr<detail::TweenCore> tween, std::function<void()> callback) {
    at = std::max(0.0f, at);
    float end = at;
    if (tween) {
      // Read once here, so a delay or loop count set on the child afterwards does not change the
      // sequence's length.
      end += tween->TotalDuration();
      lastStart_ = at;
    }
    parts_.push_back({at, std::move(tween), std::move(callback)});
    length_ = std::max(length_, end);
  }
  void Extend(float seconds) { length_ += std::max(0.0f, seconds); }
  float End() const { return length_; }
  float LastStart() const { return lastStart_; }

  void KillTargeting(const Node& node, bool complete) override {
    TweenCore::KillTargeting(node, complete);
    for (const Part& part : parts_) {
      if (part.tween) part.tween->KillTargeting(node, false);
    }
  }

 protected:
  void Apply(float eased) override {
    const double time = static_cast<double>(eased) * length_;
    // By index, copying what is called: a callback may add parts or kill the sequence.
    for (std::size_t i = 0; i < parts_.size() && active; ++i) {
      const float at = parts_[i].at;
      if (std::shared_ptr<detail::TweenCore> tween = parts_[i].tween) {
        // A part not yet due gets a negative position, which Goto turns away before reading start
        // values, so it starts from whatever earlier parts left.
        if (tween->active) tween->Goto(time - at);
      } else if (previous_ < at && at <= time) {
        // Moving from 0.4 to 0.6 fires a callback at 0.5 once; the next frame starts from 0.6 and
        // passes it by.
        std::function<void()> callback = parts_[i].callback;
        callback();
      }
    }
    previous_ = time;
  }

  void OnLoop(int loopIndex) override {
    // Starting from -1 lets a callback at 0 fire; starting from infinity keeps the first backward
    // frame from firing one.
    const bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    // Callbacks fire when the play head passes them going forwards only.
    previous_ = backwards ? std::numeric_limits<double>::infinity() : -1.0;
    if (loopIndex > 0 && loopType == LoopType::Restart) {
      // Latest first, so a property animated twice ends on its first start value.
      for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        if (it->tween && it->tween->active) it->tween->Rewind();
      }
    }
  }

  // A part that reached its end stays active so that a later loop can replay it. Ending the
  // sequence makes its parts inactive too, which lets a routine awaiting one resume.
  void OnKilled() override {
    for (const Part& part : parts_) {
      if (part.tween) part.tween->Kill(false);
    }
  }

 private:
  std::vector<Part> parts_;
  float length_ = 0;
  float lastStart_ = 0;
  double previous_ = -1;
};

SequenceTween* Timeline(const std::shared_ptr<detail::TweenCore>& core) {
  return static_cast<SequenceTween*>(core.get());
}

// Takes `tween` over from the manager; false (logged) when it cannot be part of a sequence.
bool Adopt(const Tween& tween, const std::shared_ptr<detail::TweenCore>& sequence) {
  const std::shared_ptr<detail::TweenCore>& core = tween.Core();
  if (!core || !core->active || core == sequence) return false;
  if (core->ownedBySequence) {
    Log::Warning("Sequence Error : tween is already part of a sequence.");
    return false;
  }
  // TotalDuration gives -1 for endless loops, so the count must be finite before Add computes the
  // part's end.
  if (core->loops < 0) {
    Log::Warning("Sequence Error : endless loops inside a sequence, playing one loop.");
    core->loops = 1;
  }
  core->ownedBySequence = true;
  return true;
}

}  // namespace

Sequence Sequence::Create(Scene& scene) {
  auto core = std::make_shared<SequenceTween>();
  core->ease = Ease::Linear;
  TweenManager::Of(scene).Add(core);
  Sequence sequence;
  sequence.core_ = std::move(core);
  return sequence;
}

Sequence& Sequence::Append(const Tween& tween) { return Insert(core_ ? Timeline(core_)->End() : 0, tween); }

// After appending a 0.2 s tween at 0 and an interval of 0.5, End is 0.7 but Join still lands at 0;
// callbacks and intervals leave LastStart alone.
Sequence& Sequence::Join(const Tween& tween) { return Insert(core_ ? Timeline(core_)->LastStart() : 0, tween); }

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  if (core_ && Adopt(tween, core_)) Timeline(core_)->Add(seconds, tween.Core(), nullptr);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (core_) Timeline(core_)->Extend(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(core_ ? Timeline(core_)->End() : 0, std::move(callback));
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  if (core_ && callback) Timeline(core_)->Add(seconds, nullptr, std::move(callback));
  return *this;
}

Sequence& Sequence::SetTarget(Node& node) {
  Tween::SetTarget(node);
  return *this;
}

}  // namespace engine
