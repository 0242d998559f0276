/*
 * Finds files under the assets folder by resource path and reads whole files into strings, in
 * binary mode so that the bytes arrive unchanged. LoadText is Locate followed by ReadFileText.
 */
#include "engine/res/resources.h"

#include <fstream>
#include <sstream>

#include "engine/res/paths.h"

namespace engine {

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file sets the fail flag of `text`, not of `file`, so it still gives an empty string.
  if (file.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::string> ReadFileTextUpTo(const std::filesystem::path& path, std::size_t maxBytes, bool& tooLarge) {
  tooLarge = false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // Asks for one byte more than allowed. With maxBytes 10, a file of 10 bytes yields 10 and
  // passes; any longer one yields 11 and is too large.
  std::string text(maxBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) return std::nullopt;
  text.resize(static_cast<std::size_t>(file.gcount()));
  tooLarge = text.size() > maxBytes;
  if (tooLarge) return std::nullopt;
  return text;
}

std::filesystem::path Resources::Locate(std::string_view resourcePath) {
  const std::filesystem::path base = Paths::Assets() / std::filesystem::path(resourcePath);
  std::error_code ec;
  if (std::filesystem::is_regular_file(base, ec)) return base;
  for (const char* extension : {".json", ".svg", ".png", ".ogg", ".wav"}) {
    std::filesystem::path candidate = base;
    // Appends to the whole name: "a.b" becomes "a.b.json", where replace_extension would give
    // "a.json".
    candidate += extension;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
  const std::filesystem::path path = Locate(resourcePath);
  if (path.empty()) return std::nullopt;
  return ReadFileText(path);
}

}  // namespace engine
