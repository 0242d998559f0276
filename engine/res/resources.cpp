/*
 * Turns a resource path into a readable file, probing afresh on each call, and reads that file's
 * text.
 */
#include "engine/res/resources.h"

#include "engine/res/paths.h"

namespace engine {

std::filesystem::path Resources::Locate(std::string_view resourcePath) {
  const std::filesystem::path base = Paths::Assets() / std::filesystem::path(resourcePath);
  if (IsReadableFile(base)) return base;
  for (const char* extension : {".json", ".svg", ".png", ".ogg", ".wav"}) {
    std::filesystem::path candidate = base;
    // Appended, not swapped in, so a dot in the name survives: "a.b" is tried as "a.b.json".
    candidate += extension;
    if (IsReadableFile(candidate)) return candidate;
  }
  return {};
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
  const std::filesystem::path path = Locate(resourcePath);
  if (path.empty()) return std::nullopt;
  return ReadFileText(path);
}

}  // namespace engine
