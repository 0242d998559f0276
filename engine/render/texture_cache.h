#pragma once
// Textures made on demand and dropped when a number of frames pass without a draw using them, so
// a resize or a finished animation does not leave old rasterisations behind.
#include <cstdint>

struct SDL_Texture;

namespace engine {

struct CachedTexture {
  SDL_Texture* texture = nullptr;  // owned; null when making it failed (so it is not retried)
  int width = 0, height = 0;
  std::int64_t lastUsedFrame = 0;
  bool opaque = false;  // every pixel has full alpha: it can be drawn without blending
};

void DestroyCachedTexture(CachedTexture& entry);

// Erases from a map of CachedTexture-bearing values every entry unused since `oldestKept`.
template <typename Map, typename GetEntry>
void EvictUnused(Map& map, std::int64_t oldestKept, GetEntry entryOf) {
  for (auto it = map.begin(); it != map.end();) {
    CachedTexture& entry = entryOf(it->second);
    if (entry.lastUsedFrame < oldestKept) {
      DestroyCachedTexture(entry);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
