#pragma once
// Reading a canvas's kept frame and telling two frames apart, for the tests that hold a frame
// built by partial redraws against the same scene drawn whole.
#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "engine/render/canvas.h"
#include "engine/render/sdl_canvas.h"

namespace tavrin::test_support {

inline engine::PixelImage ReadCanvasFrame(engine::SdlCanvas& canvas) {
  engine::PixelImage image;
  image.width = canvas.Mapping().pixelWidth;
  image.height = canvas.Mapping().pixelHeight;
  image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);
  if (!canvas.ReadFrame(image.rgba.data(), image.width * 4)) image.rgba.clear();
  return image;
}

struct FrameDifference {
  int pixels = 0;  // pixels whose colour differs by more than the tolerance
  int firstX = -1, firstY = -1;
  int worst = 0;   // the largest difference in one channel
};

inline std::ostream& operator<<(std::ostream& os, const FrameDifference& d) {
  return os << d.pixels << " pixels differ, first at (" << d.firstX << ", " << d.firstY << "), by up to " << d.worst;
}

// Colour channels only: the kept frame's alpha is whatever blending left there.
inline FrameDifference CompareFrames(const engine::PixelImage& a, const engine::PixelImage& b, int tolerance) {
  FrameDifference d;
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty()) {
    d.pixels = -1;
    return d;
  }
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
    if (worst <= tolerance) continue;
    if (d.pixels++ == 0) {
      d.firstX = static_cast<int>((i / 4) % static_cast<std::size_t>(a.width));
      d.firstY = static_cast<int>((i / 4) / static_cast<std::size_t>(a.width));
    }
    d.worst = std::max(d.worst, worst);
  }
  return d;
}

}  // namespace tavrin::test_support
