#pragma once
// An outlined text as one image: the text in its rim's colour stamped round its place in eight
// directions, the text itself on top. Composed once when the text is rendered, so an outlined
// label is drawn with one copy instead of nine blended ones.
#include <cstdint>
#include <vector>

namespace engine {

// RGBA32 pixels, straight (not premultiplied) alpha, rows of `width` pixels.
struct RgbaPixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
};

// Pixels the composed image reaches past the text on every side for a rim `rimPixels` wide.
int OutlineMargin(float rimPixels);

// `fill` and `rim` are the same text in its own colours and in the rim's (same size). The stamps
// sit `rimPixels` away along the axes and the diagonals, sampled between pixels as a renderer
// draws a copy at a fractional place, and compose as blending them one after another would.
RgbaPixels ComposeOutlined(const RgbaPixels& fill, const RgbaPixels& rim, float rimPixels);

}  // namespace engine
