#include "app/options.h"

#include <system_error>

#include "engine/res/paths.h"

namespace tavrin::app {

std::filesystem::path ResolveAssetsDir(const std::filesystem::path& option, const char* argv0) {
  if (!option.empty()) return std::filesystem::absolute(option);
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  const std::filesystem::path besideExe = (ec ? std::filesystem::absolute(argv0) : exe).parent_path() / "assets";
  if (std::filesystem::is_directory(besideExe, ec)) return besideExe;
  return TAVRIN_SOURCE_ASSETS;
}

std::filesystem::path ResolveDataDir(const std::filesystem::path& option) {
  return option.empty() ? engine::Paths::DefaultDataDir() : std::filesystem::absolute(option);
}

}  // namespace tavrin::app
