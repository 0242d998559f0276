#pragma once
// Rasterised SVGs kept on disk between runs, so a start shows its first screen without waiting on
// the vector rasteriser (tens of milliseconds for a full-screen backdrop) and a returning player's
// screens open sooner. An entry is named by the SVG's path, size and change time and by the pixel
// size, so an edited file is rasterised afresh; it holds raw RGBA read straight into a surface.
// The cache is only an aid: any failure to read or write one falls back to rasterising.
#include <filesystem>

struct SDL_Surface;

namespace engine {

class RasterCache {
 public:
  // Where entries go; empty (the default) keeps none.
  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& Folder();
  // "$XDG_CACHE_HOME/tavrin/sprites", else "~/.cache/tavrin/sprites".
  static std::filesystem::path DefaultFolder();

  // The kept pixels of `file` at width x height, as a surface the caller frees; null when none.
  static SDL_Surface* Load(const std::filesystem::path& file, int width, int height);
  // Keeps the pixels of `file` at the surface's size.
  static void Store(const std::filesystem::path& file, SDL_Surface* surface);
};

}  // namespace engine
