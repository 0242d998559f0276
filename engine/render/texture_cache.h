#pragma once
// Textures made on demand and dropped when a number of frames pass without a draw using them, so
// a resize or a finished animation does not leave old rasterisations behind.
#include <cstddef>
#include <cstdint>

#include "engine/render/damage.h"

struct SDL_Texture;

namespace engine {

struct CachedTexture {
  SDL_Texture* texture = nullptr;  // owned; null when making it failed (so it is not retried)
  // Names the pixels, for telling two frames apart: a texture made after another was freed may
  // get its address, and new pixels in the same texture get a new id.
  std::uint64_t id = 0;
  int width = 0, height = 0;
  std::int64_t lastUsedFrame = 0;
  bool opaque = false;  // every pixel has full alpha: it can be drawn without blending
  // How far from the centre, in texture pixels, a pixel that is not fully transparent reaches; 0
  // when not known. A turned round image (a dial) then damages its disc, not the square its
  // turned corners sweep.
  float contentRadius = 0;
  // How far from the centre, in texture pixels, every pixel is fully opaque; 0 when not known. A
  // turned round image hides what lies beneath the square inside that disc, whatever its angle.
  float opaqueRadius = 0;
  // Texture pixels that are all fully opaque (a panel inside its rounded corners and shadow); empty
  // when none is known. A copy of it hides what lies beneath there, as an opaque image does.
  PixelRect opaqueInterior;
};

void DestroyCachedTexture(CachedTexture& entry);
// Its pixels' bytes, as the renderer holds them (none for a failed one).
std::size_t TextureBytesOf(const CachedTexture& entry);
// An id no texture had before, in this process.
std::uint64_t NewTextureId();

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
