#pragma once
// Resource loading by resource path ("ConfigAssets/Tavrin_Config", "Prefabs/MenuPanel"): a path
// names a file under the assets folder, with or without its extension.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  // The file a resource path names: the path itself if it exists, else the first of
  // path + ".json", ".svg", ".png", ".ogg", ".wav". Empty when none exists.
  static std::filesystem::path Locate(std::string_view resourcePath);
  // The whole text of a resource; nullopt when it is missing or unreadable.
  static std::optional<std::string> LoadText(std::string_view resourcePath);
};

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);
// Reads a file of at most `maxBytes` (also one with no end, /dev/zero); nullopt when it cannot be
// opened or holds more, with `tooLarge` telling which.
std::optional<std::string> ReadFileTextUpTo(const std::filesystem::path& path, std::size_t maxBytes, bool& tooLarge);

}  // namespace engine
