#pragma once
// The designer's check of the tuning and text assets: every expectation the game has of their values,
// each broken one named in a sentence that says where it is and what goes wrong in play. An empty
// list means the assets are fit to ship.
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/localization_config.h"
#include "game/core/tavrin_config.h"

namespace tavrin {

// Reads ConfigAssets/Tavrin_Config.json and ConfigAssets/Localization_Config.json under `assetsDir`.
std::vector<std::string> CheckConfig(const std::filesystem::path& assetsDir);

std::vector<std::string> CheckTavrinConfig(const Tavrin_Config& config);
std::vector<std::string> CheckLocalizationConfig(const Localization_Config& config);

}  // namespace tavrin
