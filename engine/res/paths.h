#pragma once
// Where things live: the assets folder (read-only content), its streaming-assets folder (files read
// as files, such as setting.json) and the player's data folder. The app sets them once at start-up.
#include <filesystem>

namespace engine {

class Paths {
 public:
  static const std::filesystem::path& Assets() { return assets_; }
  static std::filesystem::path StreamingAssets() { return assets_ / "StreamingAssets"; }
  static const std::filesystem::path& PersistentData() { return data_; }

  static void SetAssets(std::filesystem::path assets) { assets_ = std::move(assets); }
  static void SetPersistentData(std::filesystem::path data) { data_ = std::move(data); }

 private:
  static inline std::filesystem::path assets_ = "assets";
  static inline std::filesystem::path data_ = ".";
};

}  // namespace engine
