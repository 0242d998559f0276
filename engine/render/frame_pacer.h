#pragma once
// Holds the frame loop to a target rate when vsync does not (no display, vsync refused, a
// compositor that returns at once). A frame that vsync or its own work already made long enough is
// not slept on, so pacing never fights a working vsync; a late frame resets the schedule rather
// than rushing the next ones to catch up.
#include <functional>

namespace engine {

class FramePacer {
 public:
  using Clock = std::function<double()>;         // monotonic seconds
  using Sleeper = std::function<void(double)>;   // sleeps for seconds

  explicit FramePacer(int targetFrameRate = 60);
  FramePacer(int targetFrameRate, Clock clock, Sleeper sleeper);

  // Zero or less: run as fast as frames come.
  void SetTargetFrameRate(int fps) { period_ = fps > 0 ? 1.0 / fps : 0; }
  double TargetPeriod() const { return period_; }

  // Ends a frame: sleeps out the rest of its slot if needed and returns the real seconds since the
  // previous EndFrame (since construction for the first).
  double EndFrame();

 private:
  Clock clock_;
  Sleeper sleeper_;
  double period_ = 0;
  double slotStart_ = 0;  // where the current frame's slot began
  double lastEnd_ = 0;
};

}  // namespace engine
