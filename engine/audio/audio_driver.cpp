#include "engine/audio/audio_driver.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

// A playback node of ALSA ("pcmC0D0p"): a card that can sound.
bool HasPlaybackDevice(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("pcm", 0) == 0 && !name.empty() && name.back() == 'p') return true;
  }
  return false;
}

}  // namespace

AudioHost AudioHost::FromEnvironment() {
  AudioHost host;
  host.requestedDriver = Variable("SDL_AUDIODRIVER");
  host.pulseServer = Variable("PULSE_SERVER");
  if (const std::optional<std::string> runtime = Variable("XDG_RUNTIME_DIR")) host.runtimeDir = *runtime;
  return host;
}

AudioDriverChoice ChooseAudioDriver(const AudioHost& host) {
  // Whoever sets the driver knows better.
  if (host.requestedDriver) return {};
  // A sound server owns the cards when it runs; ALSA stays behind it in case its client library
  // is missing.
  if (host.pulseServer || Exists(host.runtimeDir / "pulse/native")) return {"pulseaudio,pipewire,alsa", false, {}};
  if (Exists(host.runtimeDir / "pipewire-0")) return {"pipewire,pulseaudio,alsa", false, {}};
  if (HasPlaybackDevice(host.soundDevices)) return {"alsa", false, {}};
  return {"", true, "no sound server and no sound card (" + host.soundDevices.string() + " has no playback device)"};
}

}  // namespace engine
