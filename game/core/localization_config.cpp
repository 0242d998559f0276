/*
 * Turns the localization asset's JSON into two lists of rows, one per language. Text that does not
 * parse ends the work early; otherwise one reader walks both tables, and the caller gets the whole
 * config or nothing.
 */
#include "game/core/localization_config.h"

#include "game/core/config_json.h"

namespace tavrin {

namespace {

void ReadRow(ConfigJsonReader& r, LocalizationStruct& row) {
  r.Int("id", row.id);
  r.Text("Key", row.Key);
  r.Text("LocalizationText", row.LocalizationText);
}

}  // namespace

std::optional<Localization_Config> ParseLocalizationConfig(std::string_view jsonText, std::string& fault) {
  const std::optional<nlohmann::json> json = ParseConfigJson(jsonText, fault);
  if (!json) return std::nullopt;
  // The reader has its own fault text, copied to the caller's only when a read failed.
  std::string readFault;
  ConfigJsonReader r(*json, "", readFault);
  Localization_Config config;
  r.RecordList("EN_Localizations", config.EN_Localizations, ReadRow);
  r.RecordList("PT_Localizations", config.PT_Localizations, ReadRow);
  if (!r.Ok()) {
    fault = readFault;
    return std::nullopt;
  }
  return config;
}

std::optional<Localization_Config> LoadLocalizationConfig(std::string_view resourcePath) {
  return LoadConfigAsset<Localization_Config>(resourcePath, ParseLocalizationConfig);
}

}  // namespace tavrin
