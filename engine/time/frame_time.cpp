#include "engine/time/frame_time.h"

namespace engine {

int Time::BeginFrame(float unscaledDelta) {
  // A stall (debugger, window drag) must not turn into one enormous step.
  constexpr float kMaxDelta = 0.25f;
  if (unscaledDelta < 0) unscaledDelta = 0;
  if (unscaledDelta > kMaxDelta) unscaledDelta = kMaxDelta;
  state_.unscaledDelta = unscaledDelta;
  state_.delta = unscaledDelta * state_.timeScale;
  state_.seconds += state_.delta;
  state_.realSeconds += unscaledDelta;
  ++state_.frame;
  state_.fixedAccumulator += state_.delta;
  int steps = 0;
  while (state_.fixedAccumulator >= kFixedStep) {
    state_.fixedAccumulator -= kFixedStep;
    ++state_.fixedSteps;
    ++steps;
  }
  return steps;
}

}  // namespace engine
