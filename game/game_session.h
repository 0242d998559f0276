#pragma once
// One run of the game, without the window: the player's store, the wall clock, the registered
// components, the scene built from "Prefabs/Main" and the pointer router. It runs on the runtime
// bound to the thread that starts it (engine/runtime/runtime.h), whose owner installs the folders
// and the platform services (device, http, audio, ads) before Start and keeps them across restarts.
// The desktop app adds a window and a sound device around it; tests and tools drive it headless
// frame by frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/sqlite_prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/input_router.h"

namespace tavrin {

// Where one player's run reads and keeps its things.
struct GameFolders {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;
  std::filesystem::path settingFile;  // empty: StreamingAssets/setting.json
};

// Installs the folders and the settings file into the current runtime: once a run, before anything
// reads the settings (the device's package id, the ad network's behaviour), restarts included.
void InstallGameFolders(const GameFolders& folders);

struct SessionOptions {
  // A manual wall clock, which then moves with the frames and with JumpClock only; none: the
  // system clock. It stays installed after the session, so that what its owner logs after the
  // session (a restart, the end of a run) keeps the game's time.
  std::shared_ptr<engine::ManualClock> clock;
  std::optional<std::uint32_t> seed;
};

class GameSession {
 public:
  // Opens the store in the data folder and builds the scene. nullptr with `error` set (naming the
  // path and the reason) when the store cannot be opened or the scene template cannot be built.
  static std::unique_ptr<GameSession> Start(const SessionOptions& options, std::string& error);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // One frame of `seconds` real time: platform answers, then the scene's frame.
  void Tick(float seconds);
  // The player turned away (the window lost focus): what the store's journal file holds is folded
  // into the store, so a journal file lost from then on costs nothing. Play also does this once a
  // minute, and Pause does it too.
  void Checkpoint();
  // Moves a manual wall clock ahead (a script's "clock +SECONDS"); false with the system clock.
  bool JumpClock(double seconds);

  // The app left the screen: what the player did is saved and the sound stops. The caller runs no
  // frame until Resume, so every clock-driven routine waits where it is.
  void Pause();
  // The app is back: the sound goes on, and the daily rules run again (a day may have passed).
  void Resume();
  bool Paused() const { return paused_; }

  engine::Scene& Scene() { return scene_; }
  engine::InputRouter& Input() { return *input_; }
  engine::SqlitePrefsStore& Store() { return *store_; }
  std::int64_t FrameCount() const { return frames_; }

 private:
  GameSession() = default;
  // The scene's root takes the screen's canvas: taller than 1920 units on a tall phone.
  void FitCanvasToScreen();

  std::unique_ptr<engine::SqlitePrefsStore> store_;
  std::shared_ptr<engine::ManualClock> clock_;  // null: the system clock
  engine::Scene scene_;
  std::unique_ptr<engine::InputRouter> input_;
  std::int64_t frames_ = 0;
  float secondsSinceCheckpoint_ = 0;
  bool paused_ = false;
};

}  // namespace tavrin
