#pragma once
// Sprites are image files (SVG or PNG) with a native size in design units. They are rasterised by
// the renderer on first draw at the canvas scale, so an SVG stays crisp at any window size, and a
// headless run never touches pixels it does not draw.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/math.h"

namespace engine {

struct Sprite {
  std::string name;             // file name without extension
  std::filesystem::path file;   // absolute path of the SVG or PNG
  Vec2 size;                    // native size, design units (SVG width/height, PNG pixels)
};

using SpritePtr = std::shared_ptr<const Sprite>;

// Reads the native size from the file header; nullptr (with a logged error naming the file) when the
// file is missing or not an SVG/PNG the engine understands.
SpritePtr LoadSpriteFile(const std::filesystem::path& file);
// A sprite by resource path ("Sprites/Loading/Title"), cached for the run.
SpritePtr LoadSprite(std::string_view resourcePath);

// A sprite atlas is a folder of sprite files, looked up by sprite name.
class SpriteAtlas {
 public:
  // Loads every .svg/.png in the folder at `resourcePath` under the assets folder; nullptr when the
  // folder does not exist.
  static std::shared_ptr<SpriteAtlas> Load(std::string_view resourcePath);

  SpritePtr GetSprite(std::string_view name) const;
  std::size_t SpriteCount() const { return sprites_.size(); }
  std::vector<std::string> SpriteNames() const;

 private:
  std::map<std::string, SpritePtr, std::less<>> sprites_;
};

}  // namespace engine
