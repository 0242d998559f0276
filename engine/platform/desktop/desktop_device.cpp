#include "engine/platform/desktop/desktop_device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/platform/log.h"

extern char** environ;

namespace engine {

void DesktopDevice::RequestAdvertisingId(AdvertisingIdCallback callback) {
  std::string error;
  if (!advertisingId_) advertisingId_ = KeptAdvertisingId(options_.dataDir, error);
  Post([id = *advertisingId_, error, callback = std::move(callback)] { callback(id, true, error); });
}

std::string DesktopDevice::SystemLanguage() const {
  if (!options_.languageOverride.empty()) return LanguageFromLocale(options_.languageOverride);
  return LanguageFromEnvironment([](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  });
}

bool DesktopDevice::OpenURL(std::string_view url) {
  if (!IsWebUrl(url)) {
    Log::Error("Open URL Error : only http and https addresses are opened.");
    return false;
  }
  if (options_.logUrlsOnly) {
    Log::Info("Open URL: " + std::string(url));
    return true;
  }
  // An argument list, not a command line: the address reaches the opener as one argument whatever
  // characters it holds, and no shell ever sees it.
  pid_t pid = 0;
  const int result = options_.spawn({options_.opener, std::string(url)}, pid);
  if (result != 0) {
    Log::Error("Open URL Error : cannot start " + options_.opener + " (" + std::strerror(result) + ").");
    return false;
  }
  openers_.push_back(pid);
  return true;
}

int DesktopDevice::SpawnProcess(const std::vector<std::string>& argv, pid_t& pid) {
  if (argv.empty()) return EINVAL;
  std::vector<std::string> arguments = argv;
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
}

void DesktopDevice::PollPlatform() {
  // A pid of 0 or below would make waitpid reap some other child of this process.
  std::erase_if(openers_, [](pid_t pid) { return pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
