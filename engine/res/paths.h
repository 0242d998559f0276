#pragma once
// Where things live: the assets folder (read-only content), its streaming-assets folder (files read
// as files, such as setting.json) and the player's data folder. Each runtime has its own; the app
// sets them once at start-up.
#include <filesystem>

namespace engine {

class Paths {
 public:
  static const std::filesystem::path& Assets();
  static std::filesystem::path StreamingAssets() { return Assets() / "StreamingAssets"; }
  static const std::filesystem::path& PersistentData();

  static void SetAssets(std::filesystem::path assets);
  static void SetPersistentData(std::filesystem::path data);
};

}  // namespace engine
