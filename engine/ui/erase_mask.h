#pragma once
// The scratch cover: a CPU-side alpha mask over the node's rect, opaque at first, cleared by a
// round brush along the player's stroke. It draws its cover art (or its colour, without art)
// wherever the mask is still opaque, through Canvas2D::DrawPixels, which streams the pixels into a
// texture: no GPU render target is needed and it works headless. The material's "_Alpha" (1 unless
// set) fades the whole cover.
#include <cstddef>
#include <memory>

#include "engine/render/canvas.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/material.h"

namespace engine {

class EraseMask : public Graphic {
 public:
  EraseMask() { raycastTarget = true; }

  // Brush radius, in the node's local units.
  float brushRadius = 40;
  // Mask resolution: local units per mask pixel.
  float unitsPerPixel = 4;
  // The cover's picture, fitted to the rect; none draws the plain colour. Read at the next Reset.
  SpritePtr sprite;
  Material material;

  // Clears the disc of the brush at a world point.
  void Stamp(Vec2 worldPoint);
  // Clears every disc along the segment, closely enough spaced to leave no gaps.
  void StampLine(Vec2 worldFrom, Vec2 worldTo);
  // The share of the cover's pixels cleared, 0..1.
  float ErasedFraction() const;
  // Opaque again, sized to the node's current rect.
  void Reset();

  // RGBA, rows from the top of the rect down: the art (or white) with the coverage in alpha.
  const PixelImage& Mask() const { return mask_; }

  void Draw(Canvas2D& canvas, float alpha) const override;

 protected:
  void OnCreate() override { Reset(); }

 private:
  void MatchNodeSize();
  void StampLocal(Vec2 local);

  PixelImage mask_;
  // The art as decoded from its file, shared by every cover that shows it for the whole run, and the
  // untouched cover it fitted to last: a reset of the same size starts from a copy of that.
  std::shared_ptr<const PixelImage> art_;
  SpritePtr artSprite_;
  PixelImage fresh_;
  std::size_t freshCovered_ = 0;
  std::size_t covered_ = 0;
  std::size_t erased_ = 0;
};

}  // namespace engine
