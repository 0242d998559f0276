/*
 * Answers the screen size from settings in the current Runtime: an attached window comes first,
 * then a fixed size with both sides above zero, then the design canvas. No size is kept here, so
 * each call asks afresh.
 */
#include "engine/render/screen.h"

#include "engine/render/letterbox.h"
#include "engine/render/window.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {

bool HasFixedSize(const Runtime& runtime) { return runtime.fixedScreenWidth > 0 && runtime.fixedScreenHeight > 0; }

}  // namespace

int Screen::Width() {
  const Runtime& runtime = Runtime::Current();
  if (runtime.window) return runtime.window->PixelWidth();
  return HasFixedSize(runtime) ? runtime.fixedScreenWidth : static_cast<int>(Letterbox::kDesignWidth);
}

int Screen::Height() {
  const Runtime& runtime = Runtime::Current();
  if (runtime.window) return runtime.window->PixelHeight();
  return HasFixedSize(runtime) ? runtime.fixedScreenHeight : static_cast<int>(Letterbox::kDesignHeight);
}

// A 1080x2400 screen fits at scale 1 and gives 2400; 1080x3000 is held to 2520.
float Screen::CanvasHeight() { return Letterbox::Fit(Width(), Height()).canvasHeight; }

void Screen::Attach(const Window* window) { Runtime::Current().window = window; }

void Screen::SetFixedSize(int width, int height) {
  Runtime::Current().fixedScreenWidth = width;
  Runtime::Current().fixedScreenHeight = height;
}

}  // namespace engine
