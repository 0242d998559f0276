#pragma once
// The deployment settings: package mode default, ads on or off, debug viewer, localization, the ad
// network's key and units and the attribution tokens. They come from "setting.json" in the
// streaming-assets folder; without that file the shipped defaults (ConfigAssets/SettingDefaults) apply.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/simulated_ad_network.h"

namespace tavrin {

struct AttributionTokens {
  std::string APP_TOKEN;
  std::string TOKEN_open;
  std::string TOKEN_ad;
  std::string TOKEN_noads;
  std::string TOKEN_stage_end;
  std::string TOKEN_wheel;
  std::string TOKEN_slots;
  std::string TOKEN_ggl;
  std::string TOKEN_packb;
  std::string TOKEN_phone;
};

struct AdSdkConfig {
  std::string AdSdkKey;
  std::string RewardedAdUnitId;
  std::string InterstitialAdUnitId;
};

// A key for a second ad network; kept for deployments that carry one, read by nothing.
struct AltAdSdkConfig {
  std::string AltAdSdkKey;
};

class Setting {
 public:
  // Built on first use and kept for the session (each runtime has its own). A "setting.json" that exists and is not empty replaces
  // the defaults as a whole: a field it does not name stays empty, false or 0.
  static const Setting& setting();
  // Reads the file again on every call (a file unchanged since it was last checked is not checked
  // again); false when it is missing or empty (unlike setting()).
  static bool IsLocalizations();
  // Reads settings from `file` instead of the streaming-assets "setting.json" (the --setting option);
  // an empty path goes back to it. Drops the cached settings.
  static void UseFile(std::filesystem::path file);
  // Drops the cached settings so the next setting() reads them again.
  static void Reload();

  std::string packageName;
  std::string BI_APP_Name;
  bool defaultPackB = false;
  bool ad_open = false;
  bool isDebug = false;
  std::string version;
  std::int32_t bundleVersion = 0;
  bool localizations = false;
  std::string defaultLanguage;
  AttributionTokens attributionTokens;
  AdSdkConfig adSdkConfig;
  // Web addresses of the deployment. Optional in a setting.json: one that does not name an address
  // keeps the shipped default's (SettingDefaults.json), so a tester's small file still opens pages.
  // Base address (scheme, host, port) of the remote switch endpoint asked during loading; empty: no
  // check.
  std::string remoteSwitchBaseUrl;
  // Base address of the attribution-check server asked once a run; empty: no check.
  std::string attributionCheckBaseUrl;
  // Base address of the event collector the attribution client delivers to; empty: events go to the
  // log only.
  std::string attributionCollectorUrl;
  // Where the redeem web page lives (scheme and host, no trailing path).
  std::string redeemBaseUrl;
  // The store's app page; the package id is added as its query key "id".
  std::string storePageUrl;
  // How the desktop's simulated ad network behaves; a file without "simulatedAds" (or without one of
  // its members) keeps the defaults: ads always ready after a one-second load, no failures.
  engine::SimulatedAdOptions simulatedAds;
};

}  // namespace tavrin
