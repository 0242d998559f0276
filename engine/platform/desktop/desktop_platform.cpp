#include <chrono>

#include "engine/platform/attribution_sdk.h"
#include "engine/platform/desktop/collector_attribution_sdk.h"
#include "engine/platform/desktop/curl_http_client.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"

namespace engine::platform {

std::shared_ptr<Device> MakeDevice(const DeviceSetup& setup) {
  DesktopDevice::Options options;
  options.dataDir = setup.dataDir;
  options.languageOverride = setup.languageOverride;
  options.packageId = setup.packageId;
  options.version = setup.version;
  options.logUrlsOnly = setup.logUrlsOnly;
  return std::make_shared<DesktopDevice>(options);
}

std::shared_ptr<HttpClient> MakeHttpClient() { return std::make_shared<CurlHttpClient>(); }

std::function<void()> InstallAttribution(const std::filesystem::path& dataDir, const std::string& collectorUrl) {
  // Without a collector the events stay in the log (the SDK says so when it starts).
  if (collectorUrl.empty()) {
    AttributionSdk::Install(nullptr);
    return [] {};
  }
  CollectorOptions options;
  options.collectorUrl = collectorUrl;
  options.outboxPath = dataDir / "attribution_outbox.db";
  std::string error;
  std::shared_ptr<CollectorAttributionSdk> sdk = CollectorAttributionSdk::Create(options, error);
  if (!sdk) engine::Log::Error(error + "; events are written to the log only.");
  AttributionSdk::Install(sdk);
  return [sdk] {
    if (sdk && !sdk->Drain(std::chrono::seconds(3))) {
      Log::Info("Attribution : " + std::to_string(sdk->Outbox().Count()) + " events are kept in the outbox for the next run.");
    }
  };
}

}  // namespace engine::platform
