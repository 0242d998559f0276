#pragma once
// What differs between the platforms the game runs on, behind one set of calls. Each platform's
// folder implements them (engine/platform/desktop/, engine/platform/web/) and the build takes the
// folder of the platform it targets, so the code that wires a run needs no platform test of its own.
// Headless runs are the desktop's, with the silent sound device and no window.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Device;
class HttpClient;

namespace platform {

struct DeviceSetup {
  std::filesystem::path dataDir;  // where the advertising id is kept
  std::string languageOverride;   // a locale or a language name; empty: the platform's own
  std::string packageId;
  std::string version;
  bool logUrlsOnly = false;       // links are logged, not opened (headless runs)
};

std::shared_ptr<Device> MakeDevice(const DeviceSetup& setup);
std::shared_ptr<HttpClient> MakeHttpClient();

// Installs, in the current runtime, the attribution SDK that sends tracked events to the collector
// at `collectorUrl` (empty: they are written to the log only), with an outbox beside the player's
// store in `dataDir`. Returns what delivers the events still waiting when the run ends.
std::function<void()> InstallAttribution(const std::filesystem::path& dataDir, const std::string& collectorUrl);

}  // namespace platform
}  // namespace engine
