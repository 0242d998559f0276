/*
 * Finds a folder for the player's data, falling back to the working folder when the platform gives
 * none.
 */
#include "engine/platform/data_folder.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include "engine/platform/platform.h"

namespace engine {

std::filesystem::path SdlUserFolder() {
  char* folder = SDL_GetPrefPath("", "tavrin");
  if (!folder) return {};
  // Copies the text, because SDL's string must be freed by the caller.
  std::filesystem::path path(folder);
  SDL_free(folder);
  return path.parent_path();  // without the trailing separator
}

std::filesystem::path DefaultDataFolder() {
  const std::filesystem::path folder = platform::UserDataFolder();
  return folder.empty() ? std::filesystem::current_path() / "tavrin-data" : folder;
}

}  // namespace engine
