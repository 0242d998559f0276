#pragma once
// Sprite textures rasterised at the size they are drawn. An SVG is rendered at its native size
// times a scale rounded up to the next quarter octave, so a sprite whose scale animates re-renders
// only when it crosses a bucket, never every frame, and a sprite at rest is never rendered smaller
// than drawn. While its scale moves (a pop-up growing in), a sprite is drawn from the bucket just
// below the one it needs if that one is already there: the few frames of growth pass on one
// rasterisation instead of one for every bucket crossed, and the right one is made once the scale
// holds still. A PNG is loaded once at its own pixels.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;

namespace engine {

// The bucket a drawn scale (texture pixels per native unit) falls in: the smallest n with
// 2^(n/4) >= scale, clamped to a sane range.
int RasterBucket(float scale);
float RasterBucketScale(int bucket);

class SpriteTextures {
 public:
  SpriteTextures(SDL_Renderer* renderer, int maxTextureSize);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The texture for drawing `sprite` at `scale` pixels per native unit; null when it cannot be made.
  const CachedTexture* Get(const Sprite& sprite, float scale, std::int64_t frame);
  void Evict(std::int64_t oldestKept);
  // Past this many bytes of sprite textures, the least recently drawn go first (never one drawn
  // in the frame at hand), so a tour of every screen holds about what the screen in front and the
  // one under it draw. What goes comes back from the disk cache of rasterised sprites when its
  // screen is shown again.
  static constexpr std::size_t kTextureBudgetBytes = 12u << 20;
  void TrimToBudget(std::int64_t frame, std::size_t budget = kTextureBudgetBytes);
  std::size_t TextureBytes() const { return textureBytes_; }

  std::uint64_t Rasterisations() const { return rasterisations_; }
  std::size_t CachedCount() const;

 private:
  struct FileTextures {
    std::map<int, CachedTexture> buckets;
    // The scales drawn in the frame `frame` and in the frame before it: a scale drawn in both is
    // at rest.
    std::vector<float> scalesNow, scalesBefore;
    std::int64_t frame = 0;
    bool AtRest(float scale, std::int64_t now);
  };
  CachedTexture Rasterise(const Sprite& sprite, int bucket);

  SDL_Renderer* renderer_;
  int maxTextureSize_;
  std::unordered_map<std::string, FileTextures> files_;
  std::uint64_t rasterisations_ = 0;
  std::size_t textureBytes_ = 0;
};

}  // namespace engine
