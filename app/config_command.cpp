#include "app/config_command.h"

#include <iostream>

#include "app/options.h"
#include "engine/platform/log.h"
#include "engine/res/paths.h"
#include "game/core/config_check.h"

namespace tavrin::app {

int RunConfigCheck(const std::filesystem::path& assetsDir) {
  engine::StreamLogSink log(engine::LogLevel::Warning);
  engine::Log::AddSink(&log);
  engine::Paths::SetAssets(assetsDir);
  const std::vector<std::string> faults = CheckConfig(assetsDir);
  engine::Log::RemoveSink(&log);
  for (const std::string& fault : faults) std::cout << fault << '\n';
  if (faults.empty()) {
    std::cout << "config check: " << assetsDir.string() << ": the tuning and text assets are sound\n";
    return kExitOk;
  }
  std::cout << "config check: " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << '\n';
  return kExitFailure;
}

}  // namespace tavrin::app
