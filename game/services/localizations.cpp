/*
 * Picks the session's language and serves its texts from a map. Init stores the text table and
 * SetLanguage rebuilds the map from the rows of the chosen language, then tells the listeners;
 * GetTXT reads only the map. Map, listeners and the record of missing keys are kept per session
 * outside the object, which is why the lookups can be static. Until Init has run, the map is empty
 * and lookups give empty text.
 */
#include "game/services/localizations.h"

#include <algorithm>

#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/runtime/runtime_local.h"
#include "game/core/setting.h"

namespace tavrin {

const char* ToString(Language language) {
  switch (language) {
    case Language::English: return Localizations::English;
    case Language::Portuguese: return Localizations::Portuguese;
  }
  return "?";
}

std::optional<Language> LanguageFromName(std::string_view name) {
  if (name == Localizations::English) return Language::English;
  if (name == Localizations::Portuguese) return Language::Portuguese;
  return std::nullopt;
}

// The search goes on behind each placeholder in the pattern, so a "{0}" inside `arg` is not
// expanded. "a{0}b{0}" with "x" is cut at 1 and 5 and gives "axbx".
std::string FormatPlaceholder(std::string_view pattern, std::string_view arg) {
  static constexpr std::string_view kPlaceholder = "{0}";
  std::string text;
  std::size_t from = 0;
  for (std::size_t at = pattern.find(kPlaceholder); at != std::string_view::npos;
       at = pattern.find(kPlaceholder, from)) {
    text.append(pattern.substr(from, at - from)).append(arg);
    from = at + kPlaceholder.size();
  }
  return text.append(pattern.substr(from));
}

// Each session has its own language, texts and listeners.
Localizations& Localizations::Agent() {
  static engine::RuntimeLocal<Localizations> instance;
  return *instance;
}

LanguageChangeEvent& Localizations::OnLanguageChange() {
  static engine::RuntimeLocal<LanguageChangeEvent> event;
  return *event;
}

std::unordered_map<std::string, std::string>& Localizations::keyValuePairs() {
  static engine::RuntimeLocal<std::unordered_map<std::string, std::string>> pairs;
  return *pairs;
}

std::unordered_set<std::string>& Localizations::missingKeysReported() {
  static engine::RuntimeLocal<std::unordered_set<std::string>> keys;
  return *keys;
}

void Localizations::Init() { Init(LoadLocalizationConfig()); }

void Localizations::Init(std::optional<Localization_Config> config) {
  localization_config_ = std::move(config);
  // Listeners from before are dropped before SetLanguage raises the event, so whoever wants to
  // hear of changes must be added after Init.
  OnLanguageChange().RemoveAllListener();
  const Language language = GetSystemLanguage();
  CurrentLanguage_ = language;
  SetLanguage(language);
}

Language Localizations::GetSystemLanguage() const {
  const Setting& setting = Setting::setting();
  // Setting already reports a defaultLanguage that names no language and puts English in its place.
  const Language fallback = LanguageFromName(setting.defaultLanguage).value_or(Language::English);
  if (!setting.localizations) return fallback;
  // A device language other than the two known names yields the fallback, just as when
  // localization is off.
  return LanguageFromName(engine::Device::Current().SystemLanguage()).value_or(fallback);
}

void Localizations::SetLanguage(Language language) {
  CurrentLanguage_ = language;
  // The map is rebuilt before the event, so a listener that calls GetTXT already gets the new
  // language.
  ReadLanguageConfig();
  OnLanguageChange().Invoke();
  engine::Log::Info(std::string("当前语言是：") + ToString(language));
}

void Localizations::ReadLanguageConfig() {
  auto& pairs = keyValuePairs();
  pairs.clear();
  // A key missing from the new table is logged again, even if it was logged for the old one.
  missingKeysReported().clear();
  // Without a table the map stays empty, not filled with the previous language.
  if (!localization_config_) return;
  const std::vector<LocalizationStruct>* table = nullptr;
  switch (CurrentLanguage_) {
    case Language::English: table = &localization_config_->EN_Localizations; break;
    case Language::Portuguese: table = &localization_config_->PT_Localizations; break;
    default:
      table = Setting::setting().defaultLanguage == Portuguese ? &localization_config_->PT_Localizations
                                                                : &localization_config_->EN_Localizations;
  }
  // If a key occurs twice, the later row wins.
  for (const LocalizationStruct& row : *table) pairs[row.Key] = row.LocalizationText;
}

// Rebuilds and notifies only on a real change, so calling it repeatedly costs no reload.
void Localizations::CheckLanguage() {
  const Language language = GetSystemLanguage();
  if (language != CurrentLanguage_) SetLanguage(language);
}

std::string Localizations::GetTXT(std::string_view key) {
  const auto& pairs = keyValuePairs();
  const auto it = pairs.find(std::string(key));
  if (it == pairs.end()) {
    // A label asks for its text every frame: a missing key is said once per table, not 60 times a second.
    if (missingKeysReported().insert(std::string(key)).second) {
      engine::Log::Error("LocalizationsSystem can not find the TXT key: " + std::string(key));
    }
    return {};
  }
  return it->second;
}

// A missing key gives an empty pattern, so `arg` is dropped as well and the result is empty.
std::string Localizations::GetTXT(std::string_view key, std::string_view arg) {
  return FormatPlaceholder(GetTXT(key), arg);
}

std::string Localizations::GetLockTimeText(int showMinutes, int showSeconds) {
  // A countdown never shows a negative part; a clock that ran past zero reads 00.
  const auto twoDigits = [](int value) {
    value = std::max(value, 0);
    return (value < 10 ? "0" : "") + std::to_string(value);
  };
  // The space belongs to the argument, not to the text table: 5 and 9 fill in " 05:09". Minutes
  // above 99 keep all their digits.
  return GetTXT(TXT::UnlockTime, " " + twoDigits(showMinutes) + ":" + twoDigits(showSeconds));
}

}  // namespace tavrin
