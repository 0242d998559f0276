#pragma once
// What differs between the platforms the game runs on, behind one set of calls. Each platform's
// folder implements them (engine/platform/desktop/, engine/platform/web/) and the build takes the
// folder of the platform it targets, so no code outside those folders tests which platform it is
// built for. Headless runs are the desktop's, with the silent sound device and no window.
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

// The platform's device (Device::Current() makes one with no setup when none was installed).
std::shared_ptr<Device> MakeDevice(const DeviceSetup& setup);
std::shared_ptr<HttpClient> MakeHttpClient();

// Installs, in the current runtime, the attribution SDK that sends tracked events to the collector
// at `collectorUrl` (empty: they are written to the log only), with an outbox beside the player's
// store in `dataDir`. Returns what delivers the events still waiting when the run ends.
std::function<void()> InstallAttribution(const std::filesystem::path& dataDir, const std::string& collectorUrl);

// The platform's own folder for the player's data, which may not exist yet; empty when it has none.
std::filesystem::path UserDataFolder();

// A save of the store in the file `store` has committed. On the desktop the file is on disk already;
// a page's files live in memory until they are handed to the browser's storage, which this does.
void PersistCommittedStore(const std::filesystem::path& store);

// The video drivers a window asks SDL for, in order, when the environment names none; null leaves the
// choice to SDL.
const char* PreferredVideoDrivers();

// Tunes the process's memory allocator for the game's pattern: pixels come and go by the megabyte.
// Called once, first thing in main.
void TuneAllocator();

}  // namespace platform
}  // namespace engine
