#pragma once
// A device for tests: every answer is set by hand, and the URLs asked for are recorded instead of
// opened. Advertising id answers wait in the queue until Poll(), as on the real device.
#include <string>
#include <vector>

#include "engine/platform/device.h"

namespace engine {

class FakeDevice final : public Device {
 public:
  std::string advertisingId = "00000000-0000-4000-8000-000000000000";
  bool trackingEnabled = true;
  std::string advertisingIdError;
  std::string language = "English";
  std::string packageId = "com.example.test";
  std::string version = "1.0.0";
  std::vector<std::string> openedUrls;
  int advertisingIdRequests = 0;

  void RequestAdvertisingId(AdvertisingIdCallback callback) override {
    ++advertisingIdRequests;
    Post([this, callback = std::move(callback)] { callback(advertisingId, trackingEnabled, advertisingIdError); });
  }
  std::string SystemLanguage() const override { return language; }
  // Applies the same address rule as the desktop device, so callers see the same refusals.
  bool OpenURL(std::string_view url) override {
    if (!IsWebUrl(url)) return false;
    openedUrls.emplace_back(url);
    return true;
  }
  std::string PackageId() const override { return packageId; }
  std::string Version() const override { return version; }
};

}  // namespace engine
