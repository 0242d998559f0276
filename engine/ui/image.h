#pragma once
// An image: a sprite drawn over the node's rect, tinted by its colour. Without a sprite it fills
// the rect with its colour (backdrops, dimmers). A filled image shows only `fillAmount` of itself,
// cut horizontally, vertically or as a clock sweep, for progress fills and countdowns.
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/material.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };
// Where the fill starts: Left/Right for horizontal fills, Bottom/Top for vertical ones, and for a
// radial fill the side of the rect the sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
 public:
  SpritePtr sprite;
  // Shown instead of `sprite` while set: a button's sprite transition uses it, so the sprite the
  // game assigns stays the image's own.
  SpritePtr overrideSprite;
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  Material material;

  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  const SpritePtr& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
  // Sizes the node's rect to the sprite's native size; nothing without a sprite.
  void SetNativeSize();

  void Draw(Canvas2D& canvas, float alpha) const override;

 private:
  void DrawPart(Canvas2D& canvas, const Affine& world, const Rect& full, const Rect& part, Color tint) const;
  void DrawRadial(Canvas2D& canvas, const Affine& world, const Rect& full, Color tint) const;

  float fillAmount_ = 1;
};

}  // namespace engine
