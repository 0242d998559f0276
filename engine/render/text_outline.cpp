/*
 * Builds an outlined picture from two straight-alpha RGBA images by stamping the rim image in
 * eight directions around a centre and laying the fill on top. Each output pixel is gathered by
 * reading the sources back at shifted positions, blended in premultiplied form, then converted to
 * straight alpha bytes. The margin function sets both the canvas growth and the fill's offset, so
 * a caller placing the result must shift it by that same margin.
 */
#include "engine/render/text_outline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

struct Premultiplied {
  float r = 0, g = 0, b = 0, a = 0;
};

Premultiplied At(const RgbaPixels& image, int x, int y) {
  // Outside the image counts as transparent, so filtering across an edge fades out instead of
  // repeating the border.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {};
  const std::uint8_t* p = &image.bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                         static_cast<std::size_t>(x)) * 4];
  const float a = p[3] / 255.0f;
  return {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
}

// Linear filtering of `image` drawn with its top-left at (left, top), at the pixel centre (x, y).
Premultiplied Sample(const RgbaPixels& image, float left, float top, int x, int y) {
  const float u = static_cast<float>(x) - left, v = static_cast<float>(y) - top;
  // Floor, not a cast, because u goes negative left of the image: left 4.5 and x 4 give u -0.5, so
  // i is -1 and fu 0.5, half transparent and half column 0.
  const float u0 = std::floor(u), v0 = std::floor(v);
  const float fu = u - u0, fv = v - v0;
  const int i = static_cast<int>(u0), j = static_cast<int>(v0);
  const Premultiplied p00 = At(image, i, j), p10 = At(image, i + 1, j), p01 = At(image, i, j + 1),
                      p11 = At(image, i + 1, j + 1);
  const auto mix = [&](float a, float b, float c, float d) {
    return (a * (1 - fu) + b * fu) * (1 - fv) + (c * (1 - fu) + d * fu) * fv;
  };
  return {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b),
          mix(p00.a, p10.a, p01.a, p11.a)};
}

// `over` laid on `under`.
Premultiplied Over(const Premultiplied& over, const Premultiplied& under) {
  const float keep = 1 - over.a;
  return {over.r + under.r * keep, over.g + under.g * keep, over.b + under.b * keep, over.a + under.a * keep};
}

std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

}  // namespace

// The extra pixel holds the filtered edge of a fractional shift: a rim of 1.5 gives 2 + 1 = 3.
int OutlineMargin(float rimPixels) { return static_cast<int>(std::ceil(std::max(rimPixels, 0.0f))) + 1; }

RgbaPixels ComposeOutlined(const RgbaPixels& fill, const RgbaPixels& rim, float rimPixels) {
  const int margin = OutlineMargin(rimPixels);
  RgbaPixels out;
  // Sized from the fill alone; a larger rim image is cut off at the right and bottom.
  out.width = fill.width + 2 * margin;
  out.height = fill.height + 2 * margin;
  out.bytes.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
  // About 1/√2, so diagonal stamps move as far as straight ones.
  constexpr float kDiagonal = 0.7071f;
  constexpr std::array<std::array<float, 2>, 8> kDirections{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kDiagonal, kDiagonal},
                                                             {-kDiagonal, kDiagonal}, {kDiagonal, -kDiagonal},
                                                             {-kDiagonal, -kDiagonal}}};
  const float origin = static_cast<float>(margin);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      Premultiplied pixel;
      for (const auto& direction : kDirections) {
        pixel = Over(Sample(rim, origin + direction[0] * rimPixels, origin + direction[1] * rimPixels, x, y), pixel);
      }
      // A whole-pixel offset needs no filtering, which keeps the fill sharp.
      pixel = Over(At(fill, x - margin, y - margin), pixel);
      // Skipped pixels stay zero from the assign, and the divisions below never see a zero alpha.
      if (!(pixel.a > 0)) continue;
      std::uint8_t* p = &out.bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                                    static_cast<std::size_t>(x)) * 4];
      p[0] = Byte(pixel.r / pixel.a);
      p[1] = Byte(pixel.g / pixel.a);
      p[2] = Byte(pixel.b / pixel.a);
      p[3] = Byte(pixel.a);
    }
  }
  return out;
}

}  // namespace engine
