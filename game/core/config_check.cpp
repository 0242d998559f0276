/*
 * Checks the game's two JSON config assets and collects readable fault messages instead of
 * stopping at the first. CheckConfig sends each file through CheckAsset, which reads, parses and
 * then checks it, appending to one shared list. An empty list means that both assets passed.
 */
#include "game/core/config_check.h"

#include <algorithm>
#include <map>

#include "engine/res/resources.h"

namespace tavrin {

namespace {

// Compares one language's rows with kTxtKeys in both directions: first that each expected key has
// a usable text, then that no row carries an unknown key. The map holds pointers into `rows`,
// which must stay unchanged during the call.
void CheckLanguageTable(const char* table, const std::vector<LocalizationStruct>& rows,
                        std::vector<std::string>& faults) {
  std::map<std::string, std::vector<const LocalizationStruct*>> byKey;
  for (const LocalizationStruct& row : rows) byKey[row.Key].push_back(&row);
  const std::string where = table;
  for (const TxtKey& key : kTxtKeys) {
    const auto it = byKey.find(key.key);
    const std::string quoted = std::string("\"") + key.key + "\"";
    if (it == byKey.end()) {
      faults.push_back(where + ": key " + quoted + " is missing");
      continue;
    }
    // Does not skip the text checks, so a duplicated key can report two faults.
    if (it->second.size() > 1) {
      faults.push_back(where + ": key " + quoted + " appears " + std::to_string(it->second.size()) +
                 " times; only the last row's text is used");
    }
    // Rows were grouped in table order, so back() is the last one; texts of earlier duplicates are
    // not examined.
    const std::string& text = it->second.back()->LocalizationText;
    // At most one text fault is reported per key. For a key without a placeholder, "Score {0}" is
    // a fault; for a key with one, plain "Score" is.
    const bool hasPlaceholder = text.find("{0}") != std::string::npos;
    if (text.empty()) {
      faults.push_back(where + ": key " + quoted + " has an empty text");
    } else if (key.placeholder && !hasPlaceholder) {
      faults.push_back(where + ": key " + quoted + " has no \"{0}\" for " + key.placeholder);
    } else if (!key.placeholder && hasPlaceholder) {
      faults.push_back(where + ": key " + quoted + " shows \"{0}\", but nothing fills it");
    }
  }
  for (const auto& [key, list] : byKey) {
    // Named capture: clang before 16 cannot capture a structured binding, and the fuzz build uses clang.
    const bool known = std::any_of(std::begin(kTxtKeys), std::end(kTxtKeys),
                                   [&name = key](const TxtKey& k) { return name == k.key; });
    if (!known) faults.push_back(where + ": key \"" + key + "\" is not a key the game looks up");
  }
}


// Config must be given explicitly, as it cannot be deduced from the arguments. A failed read or
// parse adds a single fault and skips `check`, which needs a parsed config.
template <class Config, class Parse, class Check>
void CheckAsset(const std::filesystem::path& file, const char* name, Parse parse, Check check,
                std::vector<std::string>& out) {
  const std::optional<std::string> text = engine::ReadFileText(file);
  if (!text) {
    out.push_back(std::string(name) + ": the file " + file.string() + " is missing or unreadable");
    return;
  }
  std::string fault;
  const std::optional<Config> config = parse(*text, fault);
  if (!config) {
    out.push_back(std::string(name) + ": " + fault);
    return;
  }
  for (std::string& f : check(*config)) out.push_back(std::move(f));
}


}  // namespace

std::vector<std::string> CheckLocalizationConfig(const Localization_Config& config) {
  std::vector<std::string> faults;
  CheckLanguageTable("EN_Localizations", config.EN_Localizations, faults);
  CheckLanguageTable("PT_Localizations", config.PT_Localizations, faults);
  return faults;
}

// The assets are checked independently, so a broken first file does not hide faults in the second.
std::vector<std::string> CheckConfig(const std::filesystem::path& assetsDir) {
  std::vector<std::string> faults;
  const std::filesystem::path folder = assetsDir / "ConfigAssets";
  CheckAsset<Tavrin_Config>(folder / "Tavrin_Config.json", "Tavrin_Config", ParseTavrinConfig, CheckTavrinConfig,
                            faults);
  CheckAsset<Localization_Config>(folder / "Localization_Config.json", "Localization_Config", ParseLocalizationConfig,
                                  CheckLocalizationConfig, faults);
  return faults;
}

}  // namespace tavrin
