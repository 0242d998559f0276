#include "engine/platform/attribution_sdk.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/web/browser_device.h"
#include "engine/platform/web/fetch_http_client.h"
#include "engine/platform/web/persistent_files.h"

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

std::filesystem::path UserDataFolder() { return SdlUserFolder(); }

// In a page the committed file is still only in memory: every save carries it on to the browser's
// storage, so a tab closed after a save keeps it.
void PersistCommittedStore(const std::filesystem::path& store) { FlushPersistentFiles(store); }

// The browser has a video driver of its own.
const char* PreferredVideoDrivers() { return nullptr; }

// The page's allocator is Emscripten's, with nothing to tune.
void TuneAllocator() {}

}  // namespace engine::platform
