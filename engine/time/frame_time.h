#pragma once
// Frame time as the game reads it, each runtime its own. The frame loop is the only writer
// (BeginFrame); everything else reads. Scaled time follows the time scale; unscaled ("real") time
// does not.
#include <cstdint>

namespace engine {

namespace detail {
struct FrameTimeState {
  float delta = 0;
  float unscaledDelta = 0;
  float timeScale = 1;
  double seconds = 0;
  double realSeconds = 0;
  double fixedAccumulator = 0;
  std::int64_t frame = 0;
  std::int64_t fixedSteps = 0;
  int targetFrameRate = -1;
};
}  // namespace detail

class Time {
 public:
  static float DeltaTime() { return State().delta; }
  static float UnscaledDeltaTime() { return State().unscaledDelta; }
  static float TimeScale() { return State().timeScale; }
  static void SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
  static constexpr float FixedDeltaTime() { return kFixedStep; }
  // Scaled seconds since start-up.
  static double Seconds() { return State().seconds; }
  // Unscaled seconds since start-up.
  static double RealtimeSinceStartup() { return State().realSeconds; }
  static std::int64_t FrameCount() { return State().frame; }
  // Fixed steps taken so far (one per 0.02 scaled seconds).
  static std::int64_t FixedStepCount() { return State().fixedSteps; }
  static int TargetFrameRate() { return State().targetFrameRate; }
  static void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

  // Frame loop: start a frame that lasted `unscaledDelta` real seconds. Returns the number of fixed
  // steps that fall into it.
  static int BeginFrame(float unscaledDelta);
  // Back to start-up values (tests, a new run).
  static void Reset() { State() = detail::FrameTimeState{}; }

  static constexpr float kFixedStep = 0.02f;

 private:
  // The frame time of the runtime on this thread.
  static detail::FrameTimeState& State();
};

}  // namespace engine
