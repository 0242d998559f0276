#pragma once
// The device the game runs on: its advertising id, its language, the system browser, and the app's
// package id and version. Answers that the platform gives asynchronously are queued and handed out by
// Poll(), which the app calls once a frame on the main thread, so callbacks never run on another
// thread nor from inside the call that asked.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Device {
 public:
  using AdvertisingIdCallback =
      std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;

  virtual ~Device() = default;

  // Asks for the advertising id; `callback` receives it from a later Poll(). A failure still answers,
  // with whatever id there is and the error text.
  virtual void RequestAdvertisingId(AdvertisingIdCallback callback) = 0;
  // The device language by its English name ("English", "Portuguese", ...); "Unknown" when it names
  // no language we know.
  virtual std::string SystemLanguage() const = 0;
  // Opens an http or https address in the system browser. Anything else is refused (and logged), so a
  // crafted address cannot start another program; false also when the opener could not be started.
  virtual bool OpenURL(std::string_view url) = 0;
  virtual std::string PackageId() const = 0;
  virtual std::string Version() const = 0;

  // Hands out the answers queued since the last call, in the order they arrived.
  void Poll();

  // The device in use (the platform's own with default options unless one was installed).
  static Device& Current();
  // Installs a device for the rest of the run; nullptr returns to the platform's default device.
  static void Install(std::shared_ptr<Device> device);

 protected:
  // Queues an answer for the next Poll().
  void Post(std::function<void()> answer) { pending_.push_back(std::move(answer)); }
  // Platform housekeeping run by every Poll() before the answers.
  virtual void PollPlatform() {}

 private:
  std::vector<std::function<void()>> pending_;
};

// True for an absolute http or https address with a host and no blanks or control characters.
bool IsWebUrl(std::string_view url);

// The language a locale text or a language name stands for: "pt_BR.UTF-8", "pt", "Portuguese" all
// give "Portuguese"; "C" and "POSIX" give "English"; "Unknown" for anything else.
std::string LanguageFromLocale(std::string_view locale);

// The system language from the locale variables, in gettext's order of precedence: LANGUAGE (its
// first entry), LC_ALL, LC_MESSAGES, LANG. `lookup` reads one variable (empty when unset).
std::string LanguageFromEnvironment(const std::function<std::string(const char* name)>& lookup);

// The advertising id kept in `dir` (Paths::PersistentData() when empty), or a new one made and kept
// there; `error` tells why it could not be kept.
std::string KeptAdvertisingId(const std::filesystem::path& dir, std::string& error);
inline constexpr const char* kAdvertisingIdFile = "advertising_id";

// A random (version 4) UUID in its lower-case text form.
std::string NewUuid();
bool IsUuid(std::string_view text);

}  // namespace engine
