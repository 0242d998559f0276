#pragma once
// The mapping between the design canvas (1080 units wide, origin at the centre, y up) and a
// window's pixels (origin top-left, y down). The canvas is 1920 units high on a 9:16 screen; on a
// taller one (a phone of 9:20) it keeps its width and grows to the screen's height, up to 9:21, so
// a tall phone is filled, not boxed in black. A wider screen gets the 9:16 canvas, scaled to fit
// and centred; the bars left over on two sides are not canvas.
#include "engine/scene/math.h"

namespace engine {

struct Letterbox {
  static constexpr float kDesignWidth = 1080.0f;
  static constexpr float kDesignHeight = 1920.0f;
  static constexpr float kTallestHeight = kDesignWidth * 21.0f / 9.0f;

  int pixelWidth = 0;
  int pixelHeight = 0;
  float scale = 0;  // pixels per design unit
  float canvasHeight = kDesignHeight;  // design units

  static Letterbox Fit(int pixelWidth, int pixelHeight) {
    Letterbox box{pixelWidth, pixelHeight, 0};
    if (pixelWidth > 0 && pixelHeight > 0) {
      box.scale = std::fmin(pixelWidth / kDesignWidth, pixelHeight / kDesignHeight);
      box.canvasHeight = std::fmin(pixelHeight / box.scale, kTallestHeight);
    }
    return box;
  }

  Vec2 ToPixels(Vec2 design) const {
    return {pixelWidth * 0.5f + design.x * scale, pixelHeight * 0.5f - design.y * scale};
  }
  // A window without area maps every pixel to the canvas centre.
  Vec2 ToDesign(Vec2 pixel) const {
    if (scale <= 0) return {};
    return {(pixel.x - pixelWidth * 0.5f) / scale, (pixelHeight * 0.5f - pixel.y) / scale};
  }
  // The canvas area in pixels: x, y of its top-left corner, then its size.
  Rect Viewport() const {
    const float width = kDesignWidth * scale, height = canvasHeight * scale;
    return {(pixelWidth - width) * 0.5f, (pixelHeight - height) * 0.5f, width, height};
  }
};

}  // namespace engine
