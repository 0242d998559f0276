#include "engine/render/sprite.h"

#include <mutex>

#include <algorithm>
#include <unordered_map>

#include "engine/platform/log.h"
#include "engine/render/image_header.h"
#include "engine/res/files.h"
#include "engine/res/paths.h"

namespace engine {

namespace {

// The root element of an SVG sits right after the prolog; a file whose root is not in its first
// 64 KiB is not one of ours.
constexpr std::size_t kHeaderBytes = 64 * 1024;

void LogSpriteError(const std::filesystem::path& file, std::string_view reason) {
  Log::Error("Load sprite " + file.string() + " Error : " + std::string(reason) + ".");
}

}  // namespace

SpritePtr LoadSpriteFile(const std::filesystem::path& file) {
  const ImageFormat format = ImageFormatOf(file);
  if (format == ImageFormat::Unknown) {
    LogSpriteError(file, "not an .svg or .png file");
    return nullptr;
  }
  if (!IsReadableFile(file)) {
    LogSpriteError(file, "file not found");
    return nullptr;
  }
  const std::optional<std::string> header = ReadFileStart(file, format == ImageFormat::Svg ? kHeaderBytes : 24);
  if (!header) {
    LogSpriteError(file, "file cannot be read");
    return nullptr;
  }
  std::string error;
  const std::optional<Vec2> size = format == ImageFormat::Svg ? ReadSvgSize(*header, error)
                                                              : ReadPngSize(*header, error);
  if (!size) {
    LogSpriteError(file, error);
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = file.stem().string();
  std::error_code ec;
  sprite->file = std::filesystem::absolute(file, ec);
  if (ec) sprite->file = file;
  sprite->size = *size;
  return sprite;
}

SpritePtr LoadSprite(std::string_view resourcePath) {
  // Keyed by the full path so a run that switches its assets folder (tests) never gets stale hits.
  // Failures are cached too: a missing sprite drawn every frame logs once, not sixty times a second.
  // Shared by every runtime of the process (a sprite is only a file and its size).
  static std::unordered_map<std::string, SpritePtr> cache;
  static std::mutex guard;
  const std::filesystem::path base = Paths::Assets() / std::filesystem::path(resourcePath);
  const std::string key = base.string();
  const std::lock_guard<std::mutex> lock(guard);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;

  std::filesystem::path file;
  if (ImageFormatOf(base) != ImageFormat::Unknown && IsReadableFile(base)) {
    file = base;
  } else {
    for (const char* extension : {".svg", ".png"}) {
      std::filesystem::path candidate = base;
      candidate += extension;
      if (IsReadableFile(candidate)) {
        file = candidate;
        break;
      }
    }
  }
  SpritePtr sprite;
  if (file.empty()) {
    LogSpriteError(base, "no .svg or .png at resource path \"" + std::string(resourcePath) + "\"");
  } else {
    sprite = LoadSpriteFile(file);
  }
  cache.emplace(key, sprite);
  return sprite;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view resourcePath) {
  const std::filesystem::path folder = Paths::Assets() / std::filesystem::path(resourcePath);
  std::string error;
  const std::optional<std::vector<std::filesystem::path>> files = ListFolderFiles(folder, error);
  if (!files) {
    Log::Error("Load SpriteAtlas " + folder.string() + " Error : " + error + ".");
    return nullptr;
  }

  auto atlas = std::make_shared<SpriteAtlas>();
  for (const auto& file : *files) {
    if (ImageFormatOf(file) == ImageFormat::Unknown) continue;
    SpritePtr sprite = LoadSpriteFile(file);
    if (!sprite) continue;
    if (atlas->sprites_.contains(sprite->name)) {
      Log::Warning("Load SpriteAtlas " + folder.string() + " Error : duplicate sprite name " + sprite->name +
                   ", keeping the first file.");
      continue;
    }
    atlas->sprites_.emplace(sprite->name, std::move(sprite));
  }
  return atlas;
}

SpritePtr SpriteAtlas::GetSprite(std::string_view name) const {
  // The map's transparent comparator lets a string_view be looked up without building a string; an
  // unknown name gives null.
  const auto found = sprites_.find(name);
  return found == sprites_.end() ? nullptr : found->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
  std::vector<std::string> names;
  names.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) names.push_back(name);
  return names;
}

}  // namespace engine
