#pragma once
#include <filesystem>

namespace tavrin::app {

// Checks the tuning and text assets, prints each fault on its own line; exit code 0 when none.
int RunConfigCheck(const std::filesystem::path& assetsDir);

}  // namespace tavrin::app
