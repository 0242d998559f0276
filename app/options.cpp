/*
 * Turns path options into the places the program uses, where an empty path means "not given" and
 * leads to a fallback.
 */
#include "app/options.h"

#include <system_error>

#include "engine/platform/data_folder.h"

namespace tavrin::app {

std::filesystem::path BesideExecutable(const std::filesystem::path& name, const char* argv0) {
  std::error_code ec;
  // canonical follows the link to the real file, so a start through a symlink still finds what
  // lies beside the program. With `ec` a failure is reported instead of thrown.
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  return (ec ? std::filesystem::absolute(argv0) : exe).parent_path() / name;
}

std::filesystem::path ResolveAssetsDir(const std::filesystem::path& option, const char* argv0) {
  if (!option.empty()) return std::filesystem::absolute(option);
  const std::filesystem::path besideExe = BesideExecutable("assets", argv0);
  std::error_code ec;
  if (std::filesystem::is_directory(besideExe, ec)) return besideExe;
  return TAVRIN_SOURCE_ASSETS;
}

std::filesystem::path ResolveSettingFile(const std::filesystem::path& option, const std::filesystem::path& assets) {
  if (!option.empty()) return option;
  const std::filesystem::path streaming = assets / "StreamingAssets/setting.json";
  std::error_code ec;
  // The fallback is returned without a look at the disk, so the caller may get a path that does
  // not exist.
  return std::filesystem::exists(streaming, ec) ? streaming : assets / "ConfigAssets/SettingDefaults.json";
}

std::filesystem::path ResolveDataDir(const std::filesystem::path& option) {
  return option.empty() ? engine::DefaultDataFolder() : std::filesystem::absolute(option);
}

}  // namespace tavrin::app
