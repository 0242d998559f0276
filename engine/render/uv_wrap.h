#pragma once
// A scrolled texture (uvOffset/uvScale) samples outside [0, 1] and wraps. Renderers clamp texture
// coordinates, so the drawn rect is cut where the sampled range crosses a whole number, and each
// piece samples inside one copy of the texture.
#include <cmath>
#include <vector>

namespace engine {

struct UvSpan {
  float localStart, localEnd;  // share of the drawn rect, 0..1 (decreasing for a mirrored scale)
  float texStart, texEnd;      // texture coordinate inside one copy, 0..1
};

// The span of the rect that samples [start, start + length]. A huge tiling count is cut at
// `maxPieces` so a bad material value cannot flood the renderer; a zero or non-finite range draws
// nothing.
inline std::vector<UvSpan> SplitWrapped(float start, float length, int maxPieces = 32) {
  std::vector<UvSpan> spans;
  if (!std::isfinite(start) || !std::isfinite(length) || std::fabs(length) < 1e-6f) return spans;
  const double lo = std::fmin(start, start + length);
  const double hi = std::fmin(std::fmax(start, start + length), lo + maxPieces);
  double at = lo;
  while (at < hi && static_cast<int>(spans.size()) < maxPieces) {
    const double cell = std::floor(at);
    const double end = std::fmin(cell + 1, hi);
    spans.push_back({static_cast<float>((at - start) / length), static_cast<float>((end - start) / length),
                     static_cast<float>(at - cell), static_cast<float>(end - cell)});
    at = end;
  }
  return spans;
}

}  // namespace engine
