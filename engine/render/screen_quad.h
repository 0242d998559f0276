#pragma once
// SDL_RenderCopyEx draws a rectangle rotated about its centre, optionally mirrored. A widget's
// affine maps its texture onto a parallelogram; this finds the rotated rectangle that matches it
// (exact for rotation, scale and mirroring; a skew, which no widget produces, is dropped).
#include "engine/scene/math.h"

namespace engine {

struct ScreenQuad {
  float x = 0, y = 0, width = 0, height = 0;  // the unrotated rectangle, pixels, top-left origin
  double angleDegrees = 0;                    // clockwise on screen, about the rectangle's centre
  bool flipVertical = false;                  // a mirror in x is a mirror in y turned half a turn
};

// `origin` is where the texture's top-left corner lands on screen; `alongWidth` and `alongHeight`
// are the screen vectors of its top edge (left to right) and left edge (top to bottom).
inline ScreenQuad DecomposeQuad(Vec2 origin, Vec2 alongWidth, Vec2 alongHeight) {
  ScreenQuad quad;
  quad.width = alongWidth.Length();
  quad.height = alongHeight.Length();
  const float angle = std::atan2(alongWidth.y, alongWidth.x);
  // The height axis of the rotated, unmirrored rectangle; the real one either matches or opposes it.
  const Vec2 down{-std::sin(angle), std::cos(angle)};
  quad.flipVertical = alongHeight.x * down.x + alongHeight.y * down.y < 0;
  quad.angleDegrees = angle * 180.0 / 3.14159265358979323846;
  const Vec2 centre = origin + (alongWidth + alongHeight) * 0.5f;
  quad.x = centre.x - quad.width * 0.5f;
  quad.y = centre.y - quad.height * 0.5f;
  return quad;
}

}  // namespace engine
