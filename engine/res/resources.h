#pragma once
// Resource loading by resource path ("ConfigAssets/Tavrin_Config", "Prefabs/MenuPanel"): a path
// names a file under the assets folder, with or without its extension.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/res/files.h"

namespace engine {

class Resources {
 public:
  // The file a resource path names: the path itself if it exists, else the first of
  // path + ".json", ".svg", ".png", ".ogg", ".wav". Empty when none exists.
  static std::filesystem::path Locate(std::string_view resourcePath);
  // The whole text of a resource; nullopt when it is missing or unreadable.
  static std::optional<std::string> LoadText(std::string_view resourcePath);
};

}  // namespace engine
