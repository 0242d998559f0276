#include "engine/tween/tween_core.h"

#include <cmath>

namespace engine::detail {

float TweenCore::TotalDuration() const { return loops < 0 ? -1.0f : delay + Duration() * static_cast<float>(loops); }

void TweenCore::RenderLoop(int loopIndex, float fraction) {
  if (loopIndex != lastLoop_) {
    lastLoop_ = loopIndex;
    OnLoop(loopIndex);
  }
  if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) fraction = 1 - fraction;
  Apply(EaseValue(ease, fraction));
}

bool TweenCore::Goto(double position) {
  if (position < delay) {
    completed_ = false;
    return false;
  }
  if (!started_) {
    started_ = true;
    Start();
  }
  const double length = Duration();
  const double local = position - delay;
  const bool atEnd = loops >= 0 && local >= length * loops;
  int loopIndex = 0;
  float fraction = 1;
  if (atEnd) {
    loopIndex = loops > 0 ? loops - 1 : 0;
  } else if (length > 0) {
    loopIndex = static_cast<int>(std::floor(local / length));
    fraction = static_cast<float>((local - loopIndex * length) / length);
  }
  // A frame that steps over a loop boundary still shows the end of the loop it leaves, so a
  // sequence's callbacks at the end of a loop are not skipped.
  if (lastLoop_ >= 0 && loopIndex > lastLoop_) RenderLoop(lastLoop_, 1);
  if (!active) return true;
  RenderLoop(loopIndex, fraction);
  if (!atEnd) {
    completed_ = false;
    return false;
  }
  if (!completed_) {
    completed_ = true;
    if (onComplete) {
      // Copied: the callback may replace or clear it through its own handle.
      auto callback = onComplete;
      callback();
    }
  }
  return true;
}

void TweenCore::Kill(bool complete) {
  if (!active) return;
  if (complete) {
    // An endless tween completes as if this were its only loop: it ends on its end value.
    if (loops < 0) loops = 1;
    Goto(TotalDuration());
  }
  active = false;
  OnKilled();
}

void TweenCore::Rewind() {
  if (!started_) return;
  Apply(EaseValue(ease, 0));
  lastLoop_ = -1;
  completed_ = false;
}

void TweenCore::KillTargeting(const Node& node, bool complete) {
  if (target == &node) Kill(complete);
}

}  // namespace engine::detail
