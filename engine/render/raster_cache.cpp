/*
 * Keeps decoded pixels on disk, one file per source file, source state and pixel size, in a folder
 * held by the current Runtime. Load and Store both name an entry through EntryOf, so they meet at
 * the same file while the source is unchanged. An empty name, from an unset folder or a source
 * that cannot be examined, makes both do nothing. An entry is four magic bytes, two 32-bit sides
 * in the machine's byte order, then the rows without padding.
 */
#include "engine/render/raster_cache.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/runtime/runtime.h"

namespace engine {

namespace {

// Leads each entry and is checked by Load, so a change to the layout needs new bytes here for old
// entries to be passed over.
constexpr std::array<char, 4> kMagic{'T', 'R', 'C', '1'};
// Larger sides are not ours; a header claiming them is a damaged entry.
constexpr std::uint32_t kMaxSide = 16384;

std::filesystem::path& FolderSetting() { return Runtime::Current().rasterCache; }

// FNV-1a: the name only has to tell entries apart, not resist anyone.
std::uint64_t Hash(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

// Empty when the file cannot be looked at.
std::filesystem::path EntryOf(const std::filesystem::path& file, int width, int height) {
  if (FolderSetting().empty()) return {};
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return {};
  const auto changed = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  if (ec) return {};
  const std::string path = file.string();
  std::uint64_t hash = 14695981039346656037ull;
  hash = Hash(hash, path.data(), path.size());
  hash = Hash(hash, &size, sizeof size);
  hash = Hash(hash, &changed, sizeof changed);
  // Each call carries on from the hash before it, so order counts: 100x50 and 50x100 feed the same
  // numbers yet give separate names.
  hash = Hash(hash, &width, sizeof width);
  hash = Hash(hash, &height, sizeof height);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.rgba", static_cast<unsigned long long>(hash));
  return FolderSetting() / name;
}

}  // namespace

void RasterCache::SetFolder(std::filesystem::path folder) { FolderSetting() = std::move(folder); }

const std::filesystem::path& RasterCache::Folder() { return FolderSetting(); }

std::filesystem::path RasterCache::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tavrin" / "sprites";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".cache" / "tavrin" / "sprites";
  }
  return {};
}

SDL_Surface* RasterCache::Load(const std::filesystem::path& file, int width, int height) {
  const std::filesystem::path entry = EntryOf(file, width, height);
  if (entry.empty()) return nullptr;
  std::ifstream in(entry, std::ios::binary);
  std::array<char, 4> magic{};
  std::uint32_t header[2] = {};
  if (!in.read(magic.data(), magic.size()) || !in.read(reinterpret_cast<char*>(header), sizeof header)) return nullptr;
  // The sides are checked against the request before a surface is made, which also catches an
  // entry reached by a hash collision between two sizes.
  if (magic != kMagic || header[0] != static_cast<std::uint32_t>(width) ||
      header[1] != static_cast<std::uint32_t>(height) || header[0] > kMaxSide || header[1] > kMaxSide) {
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  bool complete = true;
  for (int y = 0; y < height && complete; ++y) {
    complete = static_cast<bool>(in.read(static_cast<char*>(surface->pixels) + y * surface->pitch, width * 4));
  }
  // A file that ends early is given up whole, as a surface with its last rows unread would show as
  // a broken picture.
  if (!complete) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

void RasterCache::Store(const std::filesystem::path& file, SDL_Surface* surface) {
  const std::filesystem::path entry = EntryOf(file, surface->w, surface->h);
  if (entry.empty()) return;
  // A surface in another format is converted into a temporary one, freed below; the caller's own
  // surface is left as it was.
  SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return;
  std::error_code ec;
  std::filesystem::create_directories(entry.parent_path(), ec);
  // Written aside and renamed into place, so a reader (another run) never sees half an entry.
  const std::filesystem::path partial = entry.string() + "." + std::to_string(getpid()) + ".part";
  bool written = false;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    const std::uint32_t header[2] = {static_cast<std::uint32_t>(rgba->w), static_cast<std::uint32_t>(rgba->h)};
    out.write(kMagic.data(), kMagic.size());
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = 0; y < rgba->h && out; ++y) out.write(static_cast<const char*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4);
    written = static_cast<bool>(out);
  }
  if (rgba != surface) SDL_FreeSurface(rgba);
  if (written) std::filesystem::rename(partial, entry, ec);
  // A failed write or rename must not leave the partial file behind.
  if (!written || ec) std::filesystem::remove(partial, ec);
}

}  // namespace engine
