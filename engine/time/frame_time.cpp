/*
 * Turns each frame's real duration into the runtime's scaled and unscaled clocks and counts the
 * fixed steps that the scaled time has earned.
 */
#include "engine/time/frame_time.h"

#include "engine/runtime/runtime.h"

namespace engine {

detail::FrameTimeState& Time::State() { return Runtime::Current().frameTime; }

int Time::BeginFrame(float unscaledDelta) {
  detail::FrameTimeState& state = State();
  // A stall (debugger, window drag) must not turn into one enormous step.
  constexpr float kMaxDelta = 0.25f;
  if (unscaledDelta < 0) unscaledDelta = 0;
  if (unscaledDelta > kMaxDelta) unscaledDelta = kMaxDelta;
  state.unscaledDelta = unscaledDelta;
  state.delta = unscaledDelta * state.timeScale;
  state.seconds += state.delta;
  state.realSeconds += unscaledDelta;
  ++state.frame;
  state.fixedAccumulator += state.delta;
  int steps = 0;
  // The remainder carries over: from an empty accumulator, 0.05 scaled seconds give two steps and
  // leave about 0.01 for the next frame.
  while (state.fixedAccumulator >= kFixedStep) {
    state.fixedAccumulator -= kFixedStep;
    ++state.fixedSteps;
    ++steps;
  }
  return steps;
}

}  // namespace engine
