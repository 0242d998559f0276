/*
 * Holds the cover as a grid of RGBA pixels stretched over the node's rect and erases by setting
 * alpha to 0. Reset copies the mask from a cached, fitted cover. Stamp and StampLine first bring
 * the mask to the node's current size, then convert to local space and clear discs. The counts of
 * covered and erased pixels are kept up along the way, so the erased share needs no scan. Reset
 * and each disc that clears something raise the mask's revision.
 */
#include "engine/ui/erase_mask.h"

#include <mutex>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/platform/log.h"
#include "engine/render/image_file.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
// Keeps a mistyped resolution from asking for an enormous mask.
constexpr int kMaxSide = 2048;
constexpr float kDefaultUnitsPerPixel = 4;

int Side(float units, float unitsPerPixel) {
  // Written as a negation so that NaN gives 0 too; a mask with a zero side holds no pixels.
  if (!(units > 0)) return 0;
  // Rounds up: 402 units at 4 per pixel give 101 pixels.
  return std::clamp(static_cast<int>(std::ceil(units / unitsPerPixel)), 1, kMaxSide);
}

// Fits `art` to `target`'s size, averaging the art pixels under each target pixel (alpha-weighted,
// so the transparent rim of a picture does not darken its edge).
void FitArt(const PixelImage& art, PixelImage& target) {
  for (int y = 0; y < target.height; ++y) {
    // The span of art rows under row y. Shrinking 10 rows to 4, row 1 averages rows 2 to 4. When
    // enlarging, the division can give an empty span, so at least one row is taken.
    const int y0 = y * art.height / target.height, y1 = std::max(y0 + 1, (y + 1) * art.height / target.height);
    for (int x = 0; x < target.width; ++x) {
      const int x0 = x * art.width / target.width, x1 = std::max(x0 + 1, (x + 1) * art.width / target.width);
      double r = 0, g = 0, b = 0, a = 0;
      int count = 0;
      for (int sy = y0; sy < y1 && sy < art.height; ++sy) {
        for (int sx = x0; sx < x1 && sx < art.width; ++sx) {
          const std::uint8_t* p = &art.rgba[(static_cast<std::size_t>(sy) * art.width + sx) * 4];
          r += p[0] * p[3];
          g += p[1] * p[3];
          b += p[2] * p[3];
          a += p[3];
          ++count;
        }
      }
      std::uint8_t* out = &target.rgba[(static_cast<std::size_t>(y) * target.width + x) * 4];
      // Dividing by the summed alpha undoes the weighting: an opaque 200 beside a fully
      // transparent pixel stays 200, with alpha 127.
      out[0] = a > 0 ? static_cast<std::uint8_t>(r / a) : 255;
      out[1] = a > 0 ? static_cast<std::uint8_t>(g / a) : 255;
      out[2] = a > 0 ? static_cast<std::uint8_t>(b / a) : 255;
      out[3] = count > 0 ? static_cast<std::uint8_t>(a / count) : 0;
    }
  }
}
// Cover art decoded once a run, whatever number of covers (or restarted sessions) show it; null
// when the file cannot be read, which is said once.
std::shared_ptr<const PixelImage> DecodedArt(const std::filesystem::path& file, const std::string& name) {
  static std::map<std::filesystem::path, std::shared_ptr<const PixelImage>> decoded;
  static std::mutex guard;
  // Held while decoding as well, so two callers wanting the same file cannot both decode it.
  const std::lock_guard<std::mutex> lock(guard);
  if (const auto found = decoded.find(file); found != decoded.end()) return found->second;
  std::shared_ptr<const PixelImage> art;
  if (auto pixels = LoadImagePixels(file)) {
    art = std::make_shared<const PixelImage>(std::move(*pixels));
  } else {
    Log::Error("EraseMask Error : cover art " + name + " could not be read; the cover shows its colour.");
  }
  // A failed read is stored as null, so the file is not tried again.
  decoded.emplace(file, art);
  return art;
}
}  // namespace

void EraseMask::Reset() {
  const float perPixel = unitsPerPixel > 0 ? unitsPerPixel : kDefaultUnitsPerPixel;
  const Vec2 size = GetNode()->Size();
  mask_.width = Side(size.x, perPixel);
  mask_.height = Side(size.y, perPixel);
  if (sprite != artSprite_) {
    artSprite_ = sprite;
    art_ = sprite ? DecodedArt(sprite->file, sprite->name) : nullptr;
    // Emptied so that the test below rebuilds the cover even when the size is unchanged.
    fresh_ = {};
  }
  // A fresh cover depends only on the art and the size: fitted once, copied for every card after.
  if (fresh_.width != mask_.width || fresh_.height != mask_.height || fresh_.rgba.empty()) {
    fresh_.width = mask_.width;
    fresh_.height = mask_.height;
    // Opaque white, which stays when there is no art and lets the tint in Draw show as the plain
    // colour.
    fresh_.rgba.assign(static_cast<std::size_t>(mask_.width) * mask_.height * 4, 255);
    if (art_ && art_->width > 0 && art_->height > 0) FitArt(*art_, fresh_);
    freshCovered_ = 0;
    // Starts at the first alpha byte. Pixels the art leaves fully transparent do not count as
    // cover.
    for (std::size_t i = 3; i < fresh_.rgba.size(); i += 4) freshCovered_ += fresh_.rgba[i] > 0 ? 1 : 0;
  }
  mask_.rgba = fresh_.rgba;
  covered_ = freshCovered_;
  erased_ = 0;
  ++mask_.revision;
}

void EraseMask::MatchNodeSize() {
  const float perPixel = unitsPerPixel > 0 ? unitsPerPixel : kDefaultUnitsPerPixel;
  const Vec2 size = GetNode()->Size();
  // Compares pixel counts, not units: at 4 units per pixel, going from 400 to 399 keeps the mask,
  // while 404 needs 101 pixels and starts a new cover, losing what was erased.
  if (Side(size.x, perPixel) != mask_.width || Side(size.y, perPixel) != mask_.height) Reset();
}

float EraseMask::ErasedFraction() const {
  // A cover with no visible pixels reports 0, not 1.
  return covered_ == 0 ? 0.0f : static_cast<float>(erased_) / static_cast<float>(covered_);
}

void EraseMask::StampLocal(Vec2 local) {
  const Rect rect = GetNode()->LocalRect();
  if (mask_.width == 0 || mask_.height == 0 || !(brushRadius > 0)) return;
  // Each side is rounded and capped separately, so cells need not be square. Hence the two radii
  // below, and distances measured in local units.
  const float cellW = rect.width / mask_.width, cellH = rect.height / mask_.height;
  // Mask rows run from the top of the rect down.
  const float px = (local.x - rect.x) / cellW;
  const float py = (rect.y + rect.height - local.y) / cellH;
  const float rx = brushRadius / cellW, ry = brushRadius / cellH;
  // Also keeps far-off points from overflowing the integer casts below.
  if (px + rx < 0 || px - rx > mask_.width || py + ry < 0 || py - ry > mask_.height) return;
  auto cell = [](float v, int count) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(count - 1))); };
  const int x0 = cell(std::floor(px - rx), mask_.width), x1 = cell(std::ceil(px + rx), mask_.width);
  const int y0 = cell(std::floor(py - ry), mask_.height), y1 = cell(std::ceil(py + ry), mask_.height);
  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    // The half moves to the pixel's centre, which decides whether the pixel lies in the disc.
    const float dy = (y + 0.5f - py) * cellH;
    for (int x = x0; x <= x1; ++x) {
      const float dx = (x + 0.5f - px) * cellW;
      if (dx * dx + dy * dy > brushRadius * brushRadius) continue;
      std::uint8_t& alpha = mask_.rgba[(static_cast<std::size_t>(y) * mask_.width + x) * 4 + 3];
      // Skipping clear pixels counts each one once, so erased_ cannot exceed covered_.
      if (alpha == 0) continue;
      alpha = 0;
      ++erased_;
      changed = true;
    }
  }
  if (changed) ++mask_.revision;
}

void EraseMask::Stamp(Vec2 worldPoint) { StampLine(worldPoint, worldPoint); }

void EraseMask::StampLine(Vec2 worldFrom, Vec2 worldTo) {
  // Comes before any disc, since a Reset here replaces the whole mask.
  MatchNodeSize();
  const Affine toLocal = GetNode()->LocalToWorld().Inverse();
  const Vec2 from = toLocal.Apply(worldFrom), to = toLocal.Apply(worldTo);
  // Infinite or NaN coordinates would make the step count's integer cast undefined.
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return;
  if (!(brushRadius > 0)) return;
  const float length = (to - from).Length();
  // Discs half a radius apart leave no uncovered notch between them.
  const int steps = std::min(4096, static_cast<int>(std::ceil(length / (brushRadius * 0.5f))));
  // Both ends are included: a 100 unit stroke with radius 40 takes 5 steps and 6 discs. A single
  // point has 0 steps and stamps one disc.
  for (int i = 0; i <= steps; ++i) {
    const float t = steps == 0 ? 0 : static_cast<float>(i) / steps;
    StampLocal(from + (to - from) * t);
  }
}

void EraseMask::Draw(Canvas2D& canvas, float alpha) const {
  const Color tint = DrawColor(alpha * std::clamp(material.GetFloat("_Alpha", 1), 0.0f, 1.0f));
  if (tint.a <= 0 || mask_.rgba.empty()) return;
  const Node& node = *GetNode();
  // The mask is not resized here: after a size change the old one is passed with the new rect
  // until the next stamp or Reset.
  canvas.DrawPixels(mask_, node.LocalToWorld(), node.LocalRect(), tint);
}

}  // namespace engine
