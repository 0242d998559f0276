#pragma once
// Sprite textures rasterised at the size they are drawn. An SVG is rendered at its native size
// times a scale rounded up to the next quarter octave, so a sprite whose scale animates re-renders
// only when it crosses a bucket, never every frame, and is never rendered smaller than drawn. A PNG
// is loaded once at its own pixels.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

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

  std::uint64_t Rasterisations() const { return rasterisations_; }
  std::size_t CachedCount() const;

 private:
  struct FileTextures {
    std::map<int, CachedTexture> buckets;
  };
  CachedTexture Rasterise(const Sprite& sprite, int bucket);

  SDL_Renderer* renderer_;
  int maxTextureSize_;
  std::unordered_map<std::string, FileTextures> files_;
  std::uint64_t rasterisations_ = 0;
};

}  // namespace engine
