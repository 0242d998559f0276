#pragma once
// The command line of the game, parsed once in main and handed to the runner.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <optional>
#include <string>

#include "app/script.h"
#include "engine/platform/log.h"

namespace tavrin::app {

struct GameOptions {
  bool headless = false;
  std::filesystem::path dataDir;      // empty: the default data folder
  std::filesystem::path assetsDir;    // empty: beside the executable or the source tree
  std::filesystem::path settingFile;  // empty: StreamingAssets/setting.json
  std::string language;               // empty: the device language
  std::optional<std::uint32_t> seed;
  std::string clock;                  // "YYYY-MM-DD HH:MM:SS"; empty: the system clock
  double fixedDt = 0;                 // 0: real frame time
  std::int64_t frames = 0;            // 0: until the window closes
  std::filesystem::path script;
  std::filesystem::path screenshot;
  // The window's size (headless: the offscreen frame's and the screen's the layout reads); 0: the
  // default phone window.
  int windowWidth = 0, windowHeight = 0;
  // When main began, so the start-up log counts the time the command line took too.
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
  // The simulator's player: a bot asked for each next command once the script (if any) has run,
  // a sink for the script of what it did, and one more for the run's log (the bot reads the
  // ledger's lines there). Not on the command line.
  std::function<std::optional<ScriptCommand>(const class ScriptRunner&)> bot;
  std::function<void(const std::string&)> record;
  engine::LogSink* logSink = nullptr;
  // Where the run writes its error messages and the log's warnings (the simulator keeps each
  // player's in a file of its own); null: stderr.
  std::ostream* messages = nullptr;
  // The log kept in the data folder (tavrin.log); the simulator's players, whose folders go when
  // they end, keep none but the recorded one's.
  bool logFile = true;
  bool quiet = false;  // no progress lines on stdout
};

// Exit codes shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitScriptFailed = 3;

// Resolves the assets folder: the option, else "assets" beside the executable, else the source tree.
std::filesystem::path ResolveAssetsDir(const std::filesystem::path& option, const char* argv0);
// The settings file: the option, else the assets' StreamingAssets/setting.json, else the shipped defaults.
std::filesystem::path ResolveSettingFile(const std::filesystem::path& option, const std::filesystem::path& assets);
// `name` in the folder of the running executable (or of argv[0] when that cannot be read).
std::filesystem::path BesideExecutable(const std::filesystem::path& name, const char* argv0);
// Resolves the data folder: the option, else the platform default.
std::filesystem::path ResolveDataDir(const std::filesystem::path& option);

}  // namespace tavrin::app
