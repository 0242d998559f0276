#include "engine/render/screen.h"

#include "engine/render/letterbox.h"
#include "engine/render/window.h"

namespace engine {

namespace {

const Window* attached = nullptr;
int fixedWidth = 0;
int fixedHeight = 0;

bool HasFixedSize() { return fixedWidth > 0 && fixedHeight > 0; }

}  // namespace

int Screen::Width() {
  if (attached) return attached->PixelWidth();
  return HasFixedSize() ? fixedWidth : static_cast<int>(Letterbox::kDesignWidth);
}

int Screen::Height() {
  if (attached) return attached->PixelHeight();
  return HasFixedSize() ? fixedHeight : static_cast<int>(Letterbox::kDesignHeight);
}

float Screen::CanvasHeight() { return Letterbox::Fit(Width(), Height()).canvasHeight; }

void Screen::Attach(const Window* window) { attached = window; }

void Screen::SetFixedSize(int width, int height) {
  fixedWidth = width;
  fixedHeight = height;
}

}  // namespace engine
