#include <csignal>

#include "app/frame_loop.h"
#include "engine/render/frame_pacer.h"
#include "engine/time/frame_time.h"

namespace tavrin::app {

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) { g_stopRequested = 1; }

}  // namespace

LoopTraits PlatformLoopTraits() { return {}; }

int DriveFrames(std::unique_ptr<FrameSource> run) {
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  engine::FramePacer pacer(60);
  // A headless run with a fixed step has no one watching: it runs as fast as frames come.
  if (!run->Paced()) pacer.SetTargetFrameRate(0);
  float frameSeconds = run->FixedFrameSeconds() > 0 ? run->FixedFrameSeconds() : 1.0f / 60;
  for (;;) {
    if (g_stopRequested) run->Stop();
    if (!run->Frame(frameSeconds)) break;
    // The game sets its own target frame rate (60); a paced loop follows whatever it asks for.
    if (run->Paced()) pacer.SetTargetFrameRate(engine::Time::TargetFrameRate());
    const double measured = pacer.EndFrame();
    if (run->FixedFrameSeconds() <= 0) frameSeconds = static_cast<float>(measured);
  }
  return run->Finish();
}

}  // namespace tavrin::app
