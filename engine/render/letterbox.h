#pragma once
// The mapping between the design canvas (1080 x 1920 units, origin at the centre, y up) and a
// window's pixels (origin top-left, y down): the canvas is scaled to fit and centred, and the
// bars left over on two sides are not canvas.
#include "engine/scene/math.h"

namespace engine {

struct Letterbox {
  static constexpr float kDesignWidth = 1080.0f;
  static constexpr float kDesignHeight = 1920.0f;

  int pixelWidth = 0;
  int pixelHeight = 0;
  float scale = 0;  // pixels per design unit

  static Letterbox Fit(int pixelWidth, int pixelHeight) {
    Letterbox box{pixelWidth, pixelHeight, 0};
    if (pixelWidth > 0 && pixelHeight > 0) {
      box.scale = std::fmin(pixelWidth / kDesignWidth, pixelHeight / kDesignHeight);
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
    const float width = kDesignWidth * scale, height = kDesignHeight * scale;
    return {(pixelWidth - width) * 0.5f, (pixelHeight - height) * 0.5f, width, height};
  }
};

}  // namespace engine
