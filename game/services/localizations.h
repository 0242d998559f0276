#pragma once
// The game's two languages. The language is picked once at start from the settings and the device
// language; its table of the text asset becomes a key-to-text map that every visible text is looked
// up in (the keys are the TXT constants of game/core/localization_config.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/scene/signal.h"
#include "game/core/localization_config.h"

namespace tavrin {

enum class Language : std::int32_t { English = 0, Portuguese = 1 };

const char* ToString(Language language);
// The Language value of an exact enumeration name ("English", "Portuguese").
std::optional<Language> LanguageFromName(std::string_view name);

// `pattern` with every "{0}" replaced by `arg`.
std::string FormatPlaceholder(std::string_view pattern, std::string_view arg);

// A listener stays while its connection is held; RemoveListener (or dropping the connection)
// removes that one, RemoveAllListener every one.
class LanguageChangeEvent {
 public:
  [[nodiscard]] engine::Connection AddListener(std::function<void()> action) {
    return OnLanguageChanged_.Connect(std::move(action));
  }
  static void RemoveListener(engine::Connection& listener) { listener.Disconnect(); }
  void RemoveAllListener() { OnLanguageChanged_.DisconnectAll(); }
  // Runs the listeners in the order they were added; a listener may add or remove listeners.
  void Invoke() const { OnLanguageChanged_.Emit(); }

 private:
  engine::Signal<> OnLanguageChanged_;
};

class Localizations {
 public:
  static constexpr const char* English = "English";
  static constexpr const char* Portuguese = "Portuguese";

  static Localizations& Agent();
  static LanguageChangeEvent& OnLanguageChange();

  // Loads "ConfigAssets/Localization_Config" and picks the language. Called once at start.
  void Init();
  // The same with a text table at hand (none: every lookup fails and is logged).
  void Init(std::optional<Localization_Config> config);

  Language CurrentLanguage() const { return CurrentLanguage_; }
  void SetCurrentLanguage(Language language) { CurrentLanguage_ = language; }

  // The device language when localization is on and it is English or Portuguese; otherwise the
  // settings' defaultLanguage.
  Language GetSystemLanguage() const;
  // Makes `language` current, rebuilds the text map and tells the listeners.
  void SetLanguage(Language language);
  void ReadLanguageConfig();
  void CheckLanguage();

  // The text of `key`; a key that is not in the table is logged and gives the empty text.
  static std::string GetTXT(std::string_view key);
  // The text of `key` used as a format, "{0}" filled with `arg`.
  static std::string GetTXT(std::string_view key, std::string_view arg);
  // The "UnlockTime" text with " mm:ss" for "{0}".
  static std::string GetLockTimeText(int showMinutes, int showSeconds);

 private:
  static std::unordered_map<std::string, std::string>& keyValuePairs();
  // The missing keys already logged since the text map was last built.
  static std::unordered_set<std::string>& missingKeysReported();

  Language CurrentLanguage_ = Language::English;
  std::optional<Localization_Config> localization_config_;
};

}  // namespace tavrin
