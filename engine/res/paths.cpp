/*
 * Picks the default data folder from the environment, or one under the current directory when
 * neither variable helps.
 */
#include "engine/res/paths.h"

#include <cstdlib>

namespace engine {

std::filesystem::path Paths::DefaultDataDir() {
  // A variable set to nothing counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tavrin";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "tavrin";
  }
  return std::filesystem::current_path() / "tavrin-data";
}

}  // namespace engine
