#include <emscripten.h>

#include <algorithm>
#include <utility>

#include "app/frame_loop.h"
#include "app/web/web_page.h"
#include "engine/time/frame_time.h"

namespace tavrin::app {

namespace {

// The run the page plays, with the time of the frame before.
struct PageRun {
  std::unique_ptr<FrameSource> run;
  double last = emscripten_get_now();
  bool first = true;
};

// The browser calls this on every animation frame. The display may refresh faster than the game's
// target rate, so a frame that comes too early is skipped rather than run short.
void BrowserFrame(void* user) {
  auto* page = static_cast<PageRun*>(user);
  const double now = emscripten_get_now();
  const int target = engine::Time::TargetFrameRate();
  // Half a millisecond of slack, so a 60 Hz display is not halved by timer jitter at a 60 fps target.
  if (!page->first && target > 0 && now - page->last < 1000.0 / target - 0.5) return;
  // A tab in the background gets no frames: the first one back is not a leap of many seconds.
  const float measured = static_cast<float>(std::min(now - page->last, 250.0) / 1000.0);
  page->last = now;
  const float fixed = page->run->FixedFrameSeconds();
  if (!page->run->Frame(fixed > 0 ? fixed : measured)) {
    emscripten_cancel_main_loop();
    page->run->Finish();
  }
  PublishFrameCount(page->run->FrameCount());
  if (std::exchange(page->first, false)) PublishFirstFrame();
}

}  // namespace

LoopTraits PlatformLoopTraits() {
  LoopTraits traits;
  traits.scriptEndLeavesGameRunning = true;
  traits.waitsForEventsWhilePaused = false;
  traits.dumped = PublishDump;
  traits.scriptEnded = PublishScriptEnd;
  return traits;
}

int DriveFrames(std::unique_ptr<FrameSource> run) {
  // The page lives on after main returns: the browser's animation frames drive the run from here.
  emscripten_set_main_loop_arg(BrowserFrame, new PageRun{std::move(run)}, 0, false);
  return 0;
}

}  // namespace tavrin::app
