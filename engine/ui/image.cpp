#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace engine {

namespace {
// Partial quarter of a radial fill is drawn as this many strips; enough for a countdown ring to
// read as a smooth sweep without a polygon primitive in the canvas.
constexpr int kRadialStrips = 16;

Rect FitAspect(const Rect& rect, Vec2 spriteSize, Vec2 pivot) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  const float spriteRatio = spriteSize.x / spriteSize.y;
  Rect fitted = rect;
  if (spriteRatio > rect.width / rect.height) {
    fitted.height = rect.width / spriteRatio;
    fitted.y += (rect.height - fitted.height) * pivot.y;
  } else {
    fitted.width = rect.height * spriteRatio;
    fitted.x += (rect.width - fitted.width) * pivot.x;
  }
  return fitted;
}

Rect SpanOf(Vec2 a, Vec2 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}
}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (const SpritePtr& shown = ActiveSprite()) GetNode()->rect.sizeDelta = shown->size;
}

void Image::DrawPart(Canvas2D& canvas, const Affine& world, const Rect& full, const Rect& part, Color tint) const {
  const SpritePtr& shown = ActiveSprite();
  if (!shown) {
    canvas.FillRect(world, part, tint);
    return;
  }
  // The part's place inside the full rect, in texture coordinates, then through the material.
  const Vec2 partOffset{full.width > 0 ? (part.x - full.x) / full.width : 0,
                        full.height > 0 ? (part.y - full.y) / full.height : 0};
  const Vec2 partScale{full.width > 0 ? part.width / full.width : 1, full.height > 0 ? part.height / full.height : 1};
  const Vec2 scale = material.textureScale;
  canvas.DrawSprite(*shown, world, part, tint,
                    {material.textureOffset.x + partOffset.x * scale.x, material.textureOffset.y + partOffset.y * scale.y},
                    {partScale.x * scale.x, partScale.y * scale.y});
}

void Image::Draw(Canvas2D& canvas, float alpha) const {
  const Color tint = DrawColor(alpha);
  if (tint.a <= 0) return;
  const Node& node = *GetNode();
  const Affine world = node.LocalToWorld();
  Rect full = node.LocalRect();
  if (preserveAspect && ActiveSprite()) full = FitAspect(full, ActiveSprite()->size, node.rect.pivot);

  if (type == ImageType::Simple || fillAmount_ >= 1) {
    DrawPart(canvas, world, full, full, tint);
    return;
  }
  if (fillAmount_ <= 0) return;
  Rect part = full;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      part.width = full.width * fillAmount_;
      if (fillOrigin == FillOrigin::Right) part.x = full.x + full.width - part.width;
      break;
    case FillMethod::Vertical:
      part.height = full.height * fillAmount_;
      if (fillOrigin == FillOrigin::Top) part.y = full.y + full.height - part.height;
      break;
    case FillMethod::Radial:
      DrawRadial(canvas, world, full, tint);
      return;
  }
  DrawPart(canvas, world, full, part, tint);
}

void Image::DrawRadial(Canvas2D& canvas, const Affine& world, const Rect& full, Color tint) const {
  // The sweep starts at the centre of the origin side and turns through the four quarters; each
  // quarter spans from one axis direction to the next, with its own extent along each.
  const Vec2 centre = full.Center();
  const float sideX = fillClockwise ? 1.0f : -1.0f;
  const Vec2 clockwise[4] = {{0, 1}, {sideX, 0}, {0, -1}, {-sideX, 0}};  // from the top
  int first = 0;
  switch (fillOrigin) {
    case FillOrigin::Top: first = 0; break;
    case FillOrigin::Bottom: first = 2; break;
    case FillOrigin::Right: first = fillClockwise ? 1 : 3; break;
    case FillOrigin::Left: first = fillClockwise ? 3 : 1; break;
  }
  auto extent = [&](Vec2 dir) { return dir.x != 0 ? full.width * 0.5f : full.height * 0.5f; };

  float remaining = fillAmount_ * 4;  // in quarters
  for (int q = 0; q < 4 && remaining > 0; ++q, remaining -= 1) {
    const Vec2 start = clockwise[(first + q) % 4];
    const Vec2 sweep = clockwise[(first + q + 1) % 4];
    const float u = extent(start), v = extent(sweep);
    if (remaining >= 1) {
      DrawPart(canvas, world, full, SpanOf(centre, centre + start * u + sweep * v), tint);
      continue;
    }
    // Points at angle <= a from the start axis: v' <= u' tan(a), cut into strips along the start axis.
    const float slope = std::tan(remaining * 1.5707963f);
    for (int s = 0; s < kRadialStrips; ++s) {
      const float u0 = u * s / kRadialStrips, u1 = u * (s + 1) / kRadialStrips;
      const float reach = std::min(v, (u0 + u1) * 0.5f * slope);
      if (reach <= 0) continue;
      DrawPart(canvas, world, full, SpanOf(centre + start * u0, centre + start * u1 + sweep * reach), tint);
    }
  }
}

}  // namespace engine
