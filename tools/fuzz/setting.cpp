// setting.json is written by whoever deploys the game: any text gives a usable setting, whose
// language is one the localization can load.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/res/paths.h"
#include "game/core/setting.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

std::filesystem::path SettingFile() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tavrin-fuzz-setting-" + std::to_string(getpid()) + ".json");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The shipped defaults fill in what a file leaves out, so they come from the real assets.
  engine::Paths::SetAssets(TAVRIN_FUZZ_ASSETS);
  tavrin::Setting::UseFile(SettingFile());
  std::atexit([] { std::filesystem::remove(SettingFile()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(SettingFile(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                         static_cast<std::streamsize>(size));
  tavrin::Setting::Reload();
  const tavrin::Setting& setting = tavrin::Setting::setting();
  fuzz::Check(setting.defaultLanguage == "English" || setting.defaultLanguage == "Portuguese");
  return 0;
}
