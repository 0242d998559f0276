#include "engine/render/frame_pacer.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A frame within this share of its slot is taken to be paced already (vsync): sleeping the
// remainder would risk missing the next vertical blank.
constexpr double kPacedShare = 0.1;

}  // namespace

FramePacer::FramePacer(int targetFrameRate) : FramePacer(targetFrameRate, SteadySeconds, SleepSeconds) {}

FramePacer::FramePacer(int targetFrameRate, Clock clock, Sleeper sleeper)
    : clock_(std::move(clock)), sleeper_(std::move(sleeper)) {
  SetTargetFrameRate(targetFrameRate);
  slotStart_ = lastEnd_ = clock_();
}

double FramePacer::EndFrame() {
  double now = clock_();
  if (period_ > 0) {
    const double slotEnd = slotStart_ + period_;
    const double remaining = slotEnd - now;
    if (remaining > period_ * kPacedShare) {
      sleeper_(remaining);
      now = clock_();
      // The next slot starts where this one was due to end, so sleep overshoot is paid back.
      slotStart_ = slotEnd;
    } else {
      slotStart_ = now;
    }
  } else {
    slotStart_ = now;
  }
  const double frameSeconds = now - lastEnd_;
  lastEnd_ = now;
  return frameSeconds;
}

}  // namespace engine
