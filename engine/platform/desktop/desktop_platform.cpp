#include <chrono>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/platform/attribution_sdk.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/desktop/collector_attribution_sdk.h"
#include "engine/platform/desktop/curl_http_client.h"
#include "engine/platform/desktop/desktop_device.h"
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

std::filesystem::path UserDataFolder() {
#if defined(__ANDROID__)
  // Android builds with the desktop's folder until it has one of its own.
  return SdlUserFolder();
#else
  // The XDG base-directory rule (an empty XDG_DATA_HOME counts as unset, which SDL does not honour).
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tavrin";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "tavrin";
  }
  return SdlUserFolder();
#endif
}

void PersistCommittedStore(const std::filesystem::path&) {}

const char* PreferredVideoDrivers() {
  // Asking for a Wayland display with no compositor to talk to makes libwayland print
  // "XDG_RUNTIME_DIR is invalid" on a machine with no display at all.
  return std::getenv("WAYLAND_DISPLAY") == nullptr ? "x11,kmsdrm" : nullptr;
}

void TuneAllocator() {
#if defined(__GLIBC__)
  // Pixels come and go by the megabyte as screens change (rasterised sprites, and the textures a
  // software renderer keeps in memory): past this size each block is a mapping of its own, given
  // back when freed, so the heap keeps no holes the size of a screen's textures.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine::platform
