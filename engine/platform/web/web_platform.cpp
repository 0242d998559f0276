#include "engine/platform/attribution_sdk.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/web/browser_device.h"
#include "engine/platform/web/fetch_http_client.h"

namespace engine::platform {

std::shared_ptr<Device> MakeDevice(const DeviceSetup& setup) {
  BrowserDevice::Options options;
  options.dataDir = setup.dataDir;
  options.languageOverride = setup.languageOverride;
  options.packageId = setup.packageId;
  options.version = setup.version;
  return std::make_shared<BrowserDevice>(options);
}

std::shared_ptr<HttpClient> MakeHttpClient() { return std::make_shared<FetchHttpClient>(); }

// The collector's outbox delivers from a thread of its own, which a page does not have: there the
// events stay in the log.
std::function<void()> InstallAttribution(const std::filesystem::path&, const std::string& collectorUrl) {
  if (!collectorUrl.empty()) {
    Log::Warning("Attribution : the web page sends no events to a collector; they are written to the log only.");
  }
  AttributionSdk::Install(nullptr);
  return [] {};
}

}  // namespace engine::platform
