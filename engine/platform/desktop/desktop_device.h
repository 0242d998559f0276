#pragma once
// The desktop's device: the advertising id is a UUID generated once and kept in a file in the data
// folder, the language comes from the locale unless overridden (the --lang option), and URLs open with
// the system opener, spawned with an argument list and never through a shell (or are only logged).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/platform/device.h"

namespace engine {

class DesktopDevice final : public Device {
 public:
  // Starts `argv[0]` (looked up on PATH unless it holds a "/") with the argument list `argv`; 0 and
  // the child's id on success, else an errno value.
  using Spawner = std::function<int(const std::vector<std::string>& argv, pid_t& pid)>;
  static int SpawnProcess(const std::vector<std::string>& argv, pid_t& pid);

  struct Options {
    std::filesystem::path dataDir;  // empty: Paths::PersistentData() when the id is first asked for
    std::string languageOverride;   // a locale or a language name; empty: the environment decides
    std::string packageId;
    std::string version;
    std::string opener = "xdg-open";  // looked up on PATH unless it holds a "/"
    Spawner spawn = SpawnProcess;
    // For runs nobody watches (tests, scripts, the simulator): an address is logged ("Open URL: ...")
    // and counts as opened, and no program is started.
    bool logUrlsOnly = false;
  };

  DesktopDevice() = default;
  explicit DesktopDevice(Options options) : options_(std::move(options)) {}

  void RequestAdvertisingId(AdvertisingIdCallback callback) override;
  std::string SystemLanguage() const override;
  bool OpenURL(std::string_view url) override;
  std::string PackageId() const override { return options_.packageId; }
  std::string Version() const override { return options_.version; }

 protected:
  void PollPlatform() override;

 private:
  Options options_;
  std::optional<std::string> advertisingId_;
  std::vector<pid_t> openers_;  // spawned openers not yet reaped
};

}  // namespace engine
