#include "game/core/file_utils.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/res/paths.h"
#include "engine/res/resources.h"
#include "engine/runtime/runtime_local.h"

namespace tavrin {

namespace {
// The app's own text files (the settings) are a few KiB; a file far larger is not one of them and
// would only stall the start.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
}  // namespace

FileUtils::FileUtils()
    : streamingAssetsPath(engine::Paths::StreamingAssets().string()),
      persistentDataPath(engine::Paths::PersistentData().string()) {}

FileUtils& FileUtils::getInstance() {
  // Lives as long as the session's runtime, like the folders it names.
  static engine::RuntimeLocal<std::unique_ptr<FileUtils>> instance;
  if (!*instance) instance->reset(new FileUtils());
  return **instance;
}

std::string FileUtils::getString(const std::string& fileName) const { return getStringAndroid(fileName); }

std::string FileUtils::getString(const std::string& path, const std::string& fileName) const {
  if (!path.empty() && path.back() == '/') return getString(path + fileName);
  return getString(path + "/" + fileName);
}

std::string FileUtils::getStringAndroid(const std::string& path) const {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  // A folder opens as a stream on some systems and then reads as nothing, so only a regular file
  // counts as readable.
  std::optional<std::string> text;
  bool tooLarge = false;
  if (!ec && std::filesystem::is_regular_file(status)) text = engine::ReadFileTextUpTo(path, kMaxFileBytes, tooLarge);
  if (!text) {
    engine::Log::Error("error while reading files : " + path +
                       (tooLarge ? " (larger than " + std::to_string(kMaxFileBytes) + " bytes)" : std::string()));
    return {};
  }
  return *std::move(text);
}

}  // namespace tavrin
