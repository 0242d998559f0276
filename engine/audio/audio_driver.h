#pragma once
// Which of SDL's sound drivers to open, found from what the machine has instead of by SDL trying
// each in turn: SDL's ALSA driver lists every card it could have (two failing opens for each of 32
// card numbers, several times over) and keeps a thread that looks again every few seconds, which
// the exit then waits for; on a machine without a sound server or card all of that buys nothing.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What the choice looks at, read from the process's environment and the device folder.
struct AudioHost {
  std::optional<std::string> requestedDriver;  // SDL_AUDIODRIVER
  std::optional<std::string> pulseServer;      // PULSE_SERVER
  std::filesystem::path runtimeDir;            // XDG_RUNTIME_DIR, empty when unset
  std::filesystem::path soundDevices = "/dev/snd";

  static AudioHost FromEnvironment();
};

struct AudioDriverChoice {
  std::string driver;  // for SDL_HINT_AUDIODRIVER, tried in order; empty: leave the choice to SDL
  bool none = false;   // no server and no card: there is nothing to open
  std::string reason;  // for the log when none
};

AudioDriverChoice ChooseAudioDriver(const AudioHost& host);

}  // namespace engine
