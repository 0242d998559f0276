#pragma once
// The device in a web page: the advertising id is made once and kept in the persistent data folder
// like the desktop's, the language is the browser's, and addresses open in a new tab.
#include <optional>

#include "engine/platform/device.h"

namespace engine {

class BrowserDevice final : public Device {
 public:
  struct Options {
    std::filesystem::path dataDir;  // the persistent mount
    std::string languageOverride;   // a locale or a language name; empty: the browser's
    std::string packageId;
    std::string version;
  };

  explicit BrowserDevice(Options options) : options_(std::move(options)) {}

  void RequestAdvertisingId(AdvertisingIdCallback callback) override;
  std::string SystemLanguage() const override;
  bool OpenURL(std::string_view url) override;
  std::string PackageId() const override { return options_.packageId; }
  std::string Version() const override { return options_.version; }

 private:
  Options options_;
  std::optional<std::string> advertisingId_;
};

}  // namespace engine
