#include "engine/platform/data_folder.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <cstdlib>

namespace engine {

namespace {

// SDL's per-user folder, which SDL makes; empty when it has none.
std::filesystem::path SdlUserFolder() {
  char* folder = SDL_GetPrefPath("", "tavrin");
  if (!folder) return {};
  std::filesystem::path path(folder);
  SDL_free(folder);
  return path.parent_path();  // without the trailing separator
}

#if defined(__linux__) && !defined(__ANDROID__)
// The XDG base-directory rule (an empty XDG_DATA_HOME counts as unset, which SDL does not honour).
std::filesystem::path PlatformDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tavrin";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "tavrin";
  }
  return SdlUserFolder();
}
#else
std::filesystem::path PlatformDataFolder() { return SdlUserFolder(); }
#endif

}  // namespace

std::filesystem::path DefaultDataFolder() {
  const std::filesystem::path folder = PlatformDataFolder();
  return folder.empty() ? std::filesystem::current_path() / "tavrin-data" : folder;
}

}  // namespace engine
