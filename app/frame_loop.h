#pragma once
// The frames of a run, as each platform drives them: the desktop with a loop of our own
// (desktop/desktop_loop.cpp), the browser with its animation frames (web/web_loop.cpp). The build
// takes the one of the platform it targets; the run's wiring (game_runner.cpp) is the same for both.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace tavrin::app {

// A run taken a frame at a time.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // One frame of `frameSeconds`; false when the run is over (quit, script ended, frames spent).
  virtual bool Frame(float frameSeconds) = 0;
  // Ends the run: the last screenshot, the session closed, the outbox delivered; the exit code.
  virtual int Finish() = 0;
  // The platform asks the run to end (a signal): the next frame is its last.
  virtual void Stop() = 0;
  // Frames follow the game's target frame rate (a window, or real frame time); otherwise they come
  // as fast as they can.
  virtual bool Paced() const = 0;
  // The fixed frame step; 0: frames last as long as they really take.
  virtual float FixedFrameSeconds() const = 0;
  virtual std::int64_t FrameCount() const = 0;
};

// What a run does differently on the platform that drives it.
struct LoopTraits {
  // A page is not a process: when its script is done the game stays in front of the tester.
  bool scriptEndLeavesGameRunning = false;
  // In the background the desktop's loop sleeps until the next window event; a browser sends no
  // frames to a hidden page at all.
  bool waitsForEventsWhilePaused = true;
  // Told of every "dump" of a script and of how the script ended (the page shows both).
  std::function<void(const nlohmann::json& state)> dumped;
  std::function<void(bool ok, const std::string& failure)> scriptEnded;
};

LoopTraits PlatformLoopTraits();

// Runs `run` (started) until it ends; the exit code. A page returns at once and runs on.
int DriveFrames(std::unique_ptr<FrameSource> run);

}  // namespace tavrin::app
