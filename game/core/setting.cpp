#include "game/core/setting.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/paths.h"
#include "engine/runtime/runtime_local.h"
#include "game/core/config_json.h"
#include "game/core/file_utils.h"

namespace tavrin {

namespace {

constexpr const char* kDefaultsResource = "ConfigAssets/SettingDefaults";
constexpr const char* kFallbackLanguage = "English";

// The --setting file of the session (empty: the streaming assets' setting.json).
std::filesystem::path& FileOverride() {
  static engine::RuntimeLocal<std::filesystem::path> file;
  return *file;
}

// The session's settings, read on first use.
std::optional<Setting>& Cached() {
  static engine::RuntimeLocal<std::optional<Setting>> setting;
  return *setting;
}

std::string SettingFilePath() {
  if (!FileOverride().empty()) return FileOverride().string();
  return FileUtils::getInstance().streamingAssetsPath + "/setting.json";
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Copies the named fields of one JSON object. A field of the wrong kind is reported and left empty,
// so one slip in a hand-edited file costs that field only.
class SettingReader {
 public:
  SettingReader(const nlohmann::json& object, const std::string& source, std::string path = {})
      : object_(object), source_(source), path_(std::move(path)) {}

  void Text(const char* key, std::string& out) const {
    if (const nlohmann::json* value = Field(key, "a text", &nlohmann::json::is_string)) out = value->get<std::string>();
  }
  void Bool(const char* key, bool& out) const {
    if (const nlohmann::json* value = Field(key, "true or false", &nlohmann::json::is_boolean)) out = value->get<bool>();
  }
  void Int(const char* key, std::int32_t& out) const {
    const nlohmann::json* value = Field(key, "an integer", &nlohmann::json::is_number_integer);
    if (!value) return;
    if (!FitsInt32(*value)) {
      Complain(key, "a 32-bit integer");
      return;
    }
    out = value->get<std::int32_t>();
  }
  void Float(const char* key, float& out) const {
    if (const nlohmann::json* value = Field(key, "a number", &nlohmann::json::is_number)) out = value->get<float>();
  }
  // Reads a nested object through `read(reader)`.
  template <class Read>
  void Object(const char* key, Read read) const {
    if (const nlohmann::json* value = Field(key, "an object", &nlohmann::json::is_object)) {
      read(SettingReader(*value, source_, Name(key)));
    }
  }

 private:
  const nlohmann::json* Field(const char* key, const char* kind, bool (nlohmann::json::*is)() const noexcept) const {
    const auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    if (!((*it).*is)()) {
      Complain(key, kind);
      return nullptr;
    }
    return &*it;
  }
  void Complain(const char* key, const char* kind) const {
    engine::Log::Error("Read " + source_ + " Error : " + Name(key) + " is not " + kind + "; it is left empty.");
  }
  std::string Name(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }

  const nlohmann::json& object_;
  const std::string& source_;
  std::string path_;
};

// `optional` supplies the optional fields (the web addresses) that the object does not name.
Setting MapSetting(const nlohmann::json& object, const std::string& source, const Setting* optional = nullptr) {
  Setting setting;
  if (optional) {
    setting.remoteSwitchBaseUrl = optional->remoteSwitchBaseUrl;
    setting.attributionCheckBaseUrl = optional->attributionCheckBaseUrl;
    setting.attributionCollectorUrl = optional->attributionCollectorUrl;
    setting.redeemBaseUrl = optional->redeemBaseUrl;
    setting.storePageUrl = optional->storePageUrl;
  }
  const SettingReader reader(object, source);
  reader.Text("packageName", setting.packageName);
  reader.Text("BI_APP_Name", setting.BI_APP_Name);
  reader.Bool("defaultPackB", setting.defaultPackB);
  reader.Bool("ad_open", setting.ad_open);
  reader.Bool("isDebug", setting.isDebug);
  reader.Text("version", setting.version);
  reader.Int("bundleVersion", setting.bundleVersion);
  reader.Bool("localizations", setting.localizations);
  reader.Text("defaultLanguage", setting.defaultLanguage);
  reader.Object("attributionTokens", [&setting](const SettingReader& tokens) {
    AttributionTokens& t = setting.attributionTokens;
    tokens.Text("APP_TOKEN", t.APP_TOKEN);
    tokens.Text("TOKEN_open", t.TOKEN_open);
    tokens.Text("TOKEN_ad", t.TOKEN_ad);
    tokens.Text("TOKEN_noads", t.TOKEN_noads);
    tokens.Text("TOKEN_stage_end", t.TOKEN_stage_end);
    tokens.Text("TOKEN_wheel", t.TOKEN_wheel);
    tokens.Text("TOKEN_slots", t.TOKEN_slots);
    tokens.Text("TOKEN_ggl", t.TOKEN_ggl);
    tokens.Text("TOKEN_packb", t.TOKEN_packb);
    tokens.Text("TOKEN_phone", t.TOKEN_phone);
  });
  reader.Object("adSdkConfig", [&setting](const SettingReader& ads) {
    ads.Text("AdSdkKey", setting.adSdkConfig.AdSdkKey);
    ads.Text("RewardedAdUnitId", setting.adSdkConfig.RewardedAdUnitId);
    ads.Text("InterstitialAdUnitId", setting.adSdkConfig.InterstitialAdUnitId);
  });
  reader.Text("redeemBaseUrl", setting.redeemBaseUrl);
  reader.Text("remoteSwitchBaseUrl", setting.remoteSwitchBaseUrl);
  reader.Text("attributionCheckBaseUrl", setting.attributionCheckBaseUrl);
  reader.Text("attributionCollectorUrl", setting.attributionCollectorUrl);
  reader.Text("storePageUrl", setting.storePageUrl);
  reader.Object("simulatedAds", [&setting, &source](const SettingReader& ads) {
    engine::SimulatedAdOptions& o = setting.simulatedAds;
    ads.Float("loadDelay", o.loadDelay);
    std::string code;
    ads.Text("loadErrorCode", code);
    if (!code.empty()) {
      if (const std::optional<engine::AdErrorCode> known = engine::AdErrorCodeFromName(code)) {
        o.loadErrorCode = *known;
      } else {
        engine::Log::Error("Read " + source + " Error : simulatedAds.loadErrorCode \"" + code +
                           "\" is not an ad error code; " + engine::AdErrorCodeName(o.loadErrorCode) + " is used.");
      }
    }
    const auto unit = [](engine::SimulatedAdUnitOptions& u) {
      return [&u](const SettingReader& r) {
        r.Bool("ready", u.ready);
        r.Int("failedLoads", u.failedLoads);
        r.Bool("displayFails", u.displayFails);
        r.Float("seconds", u.seconds);
      };
    };
    ads.Object("rewarded", unit(o.rewarded));
    ads.Object("interstitial", unit(o.interstitial));
  });
  // Localization turns this name into a language with no fallback of its own, so an unknown name is
  // settled here, once, where the file that holds it can be named.
  if (setting.defaultLanguage != "English" && setting.defaultLanguage != "Portuguese") {
    const std::string problem = setting.defaultLanguage.empty()
                                    ? std::string("defaultLanguage is missing")
                                    : "defaultLanguage \"" + setting.defaultLanguage + "\" is not English or Portuguese";
    engine::Log::Warning("Read " + source + " Error : " + problem + "; " + kFallbackLanguage + " is used.");
    setting.defaultLanguage = kFallbackLanguage;
  }
  return setting;
}

// Parses a whole settings text; nullopt with `fault` set when it is not one JSON object.
std::optional<Setting> ParseSetting(std::string_view text, const std::string& source, std::string& fault,
                                    const Setting* optional = nullptr) {
  std::optional<nlohmann::json> json = ParseConfigJson(text, fault);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    fault = "the text is not a JSON object";
    return std::nullopt;
  }
  return MapSetting(*json, source, optional);
}

Setting LoadDefaults() {
  std::optional<Setting> defaults = LoadConfigAsset<Setting>(
      kDefaultsResource, [](std::string_view text, std::string& fault) {
        return ParseSetting(text, kDefaultsResource, fault);
      });
  // Without the shipped defaults every field stays empty: ads off, package A, the fallback language.
  if (!defaults) return MapSetting(nlohmann::json::object(), kDefaultsResource);
  return *std::move(defaults);
}

// The settings file as written; nullopt when it is missing, empty or damaged (damage is logged).
std::optional<Setting> MapSettingFile(const std::string& path, const std::string& text) {
  if (IsBlank(text)) return std::nullopt;
  std::string fault;
  const Setting defaults = LoadDefaults();
  std::optional<Setting> setting = ParseSetting(text, path, fault, &defaults);
  if (!setting) engine::Log::Error("Read " + path + " Error : " + fault + "; the defaults apply.");
  return setting;
}

// The settings file last checked. The runner reads the settings for the device before the session
// starts and each session reads them afresh; a file whose place, text and shipped defaults have
// not changed since is not checked again, so each of its warnings is logged once a run.
struct CheckedFile {
  std::filesystem::path assets;
  std::string path;
  std::string text;
  std::optional<Setting> file;
};

const std::optional<Setting>& ReadSettingFile() {
  static engine::RuntimeLocal<std::optional<CheckedFile>> checkedSlot;
  std::optional<CheckedFile>& checked = *checkedSlot;
  std::string path = SettingFilePath();
  std::string text = FileUtils::getInstance().getString(path);
  if (!checked || checked->assets != engine::Paths::Assets() || checked->path != path || checked->text != text) {
    std::optional<Setting> file = MapSettingFile(path, text);
    checked = CheckedFile{engine::Paths::Assets(), std::move(path), std::move(text), std::move(file)};
  }
  return checked->file;
}

}  // namespace

const Setting& Setting::setting() {
  std::optional<Setting>& cached = Cached();
  if (!cached) {
    const std::optional<Setting>& file = ReadSettingFile();
    cached = file ? *file : LoadDefaults();
  }
  return *cached;
}

bool Setting::IsLocalizations() {
  const std::optional<Setting>& file = ReadSettingFile();
  return file && file->localizations;
}

void Setting::UseFile(std::filesystem::path file) {
  FileOverride() = std::move(file);
  Reload();
}

void Setting::Reload() { Cached().reset(); }

}  // namespace tavrin
