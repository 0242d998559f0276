#pragma once
// Frame time as the game reads it. The frame loop is the only writer (BeginFrame); everything else
// reads. Scaled time follows the time scale; unscaled ("real") time does not.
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
  static float DeltaTime() { return state_.delta; }
  static float UnscaledDeltaTime() { return state_.unscaledDelta; }
  static float TimeScale() { return state_.timeScale; }
  static void SetTimeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
  static constexpr float FixedDeltaTime() { return kFixedStep; }
  // Scaled seconds since start-up.
  static double Seconds() { return state_.seconds; }
  // Unscaled seconds since start-up.
  static double RealtimeSinceStartup() { return state_.realSeconds; }
  static std::int64_t FrameCount() { return state_.frame; }
  // Fixed steps taken so far (one per 0.02 scaled seconds).
  static std::int64_t FixedStepCount() { return state_.fixedSteps; }
  static int TargetFrameRate() { return state_.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { state_.targetFrameRate = fps; }

  // Frame loop: start a frame that lasted `unscaledDelta` real seconds. Returns the number of fixed
  // steps that fall into it.
  static int BeginFrame(float unscaledDelta);
  // Back to start-up values (tests, a new run).
  static void Reset() { state_ = detail::FrameTimeState{}; }

  static constexpr float kFixedStep = 0.02f;

 private:
  static inline detail::FrameTimeState state_{};
};

}  // namespace engine
