#include "app/game_runner.h"


#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/script.h"
#include "app/frame_drawer.h"
#include "app/frame_loop.h"
#include "app/script_runner.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/sdl_mixer_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/platform/attribution_sdk.h"
#include "engine/platform/device.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/simulated_ad_network.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/image_file.h"
#include "engine/render/raster_cache.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_canvas.h"
#include "engine/render/window.h"
#include "engine/res/paths.h"
#include "engine/res/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/time/frame_time.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/group.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/log_viewer.h"
#include "engine/ui/scene_draw.h"
#include "engine/ui/text_label.h"
#include "game/game_session.h"
#include "game/core/setting.h"
#include "game/core/localization_config.h"
#include "game/core/tavrin_manager.h"
#include "game/services/localizations.h"
#include "game/ui/ui_manager.h"


namespace tavrin::app {

namespace {


// How long the notice that nothing is kept stays in front of the player.
constexpr float kStoreNoticeSeconds = 6.0f;

// Far more than any script a tester writes or a test generates (a few hundred KiB).
constexpr std::size_t kMaxScriptBytes = 8 * 1024 * 1024;

// Log lines go to the run's messages (warnings and errors), to the log file, to the on-screen viewer and to the
// caller's own sink, if any.
class LogSinks {
 public:
  LogSinks(const std::filesystem::path& dataDir, bool logFile, std::ostream& messages, engine::LogSink* extra)
      : messages_(engine::LogLevel::Warning, messages), extra_(extra) {
    if (logFile) file_.emplace(dataDir / "tavrin.log");
    if (extra_) engine::Log::AddSink(extra_);
    engine::Log::AddSink(&messages_);
    if (file_) engine::Log::AddSink(&*file_);
    engine::Log::AddSink(&ring_);
    engine::LogViewer::SetSource(&ring_);
  }
  ~LogSinks() {
    engine::LogViewer::SetSource(nullptr);
    engine::Log::RemoveSink(&ring_);
    if (file_) engine::Log::RemoveSink(&*file_);
    engine::Log::RemoveSink(&messages_);
    if (extra_) engine::Log::RemoveSink(extra_);
  }
  LogSinks(const LogSinks&) = delete;
  LogSinks& operator=(const LogSinks&) = delete;

 private:
  engine::StreamLogSink messages_;
  std::optional<engine::FileLogSink> file_;
  engine::RingLogSink ring_;
  engine::LogSink* extra_;
};

std::optional<engine::DateTime> ParseClockOption(const std::string& text, bool wanted, bool& bad) {
  bad = false;
  if (text.empty()) return wanted ? std::optional(engine::SystemClock().Now()) : std::nullopt;
  auto parsed = engine::DateTime::Parse(text);
  bad = !parsed;
  return parsed;
}


// Where the time before the first frame goes, logged once that frame is out: a slow start names
// the phase to look at. Counted from the start of main.
class StartupPhases {
 public:
  using Clock = std::chrono::steady_clock;
  explicit StartupPhases(Clock::time_point start) : start_(start), last_(start) {}

  void Mark(const char* phase) {
    const Clock::time_point now = Clock::now();
    phases_ += (phases_.empty() ? "" : ", ") + std::string(phase) + " " + Milliseconds(last_, now);
    last_ = now;
  }
  void FirstFrameDone(bool presented) {
    if (done_) return;
    done_ = true;
    Mark("first frame");
    engine::Log::Info(std::string("Start-up: first frame ") + (presented ? "presented " : "done ") +
                      Milliseconds(start_, last_) + " after main (" + phases_ + ")");
  }
  void End() const { engine::Log::Info("Run: " + Milliseconds(start_, Clock::now()) + " from main to the end"); }

 private:
  static std::string Milliseconds(Clock::time_point from, Clock::time_point to) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", std::chrono::duration<double, std::milli>(to - from).count());
    return text;
  }
  Clock::time_point start_, last_;
  std::string phases_;
  bool done_ = false;
};

// A new ad network for each start of the game, as the app gets from its SDK: one carried over from
// a session before a restart would still wait on that session's clock for its loads.
void InstallAdNetwork() {
  engine::AdNetwork::Install(std::make_shared<engine::SimulatedAdNetwork>(Setting::setting().simulatedAds));
}



// One run of the game, taken a frame at a time by the platform's loop (frame_loop.h).
class GameRun final : public FrameSource {
 public:
  GameRun(const GameOptions& options, LoopTraits traits)
      : options_(options),
        traits_(std::move(traits)),
        messages_(options.messages ? *options.messages : std::cerr),
        startup_(options.startedAt) {}
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  ~GameRun() override { Finish(); }

  // Everything up to the first frame; an exit code other than kExitOk when the run cannot start.
  int Start(const char* argv0);

  bool Frame(float frameSeconds) override;
  int Finish() override;
  void Stop() override { stopRequested_ = true; }
  bool Paced() const override { return !options_.headless || options_.fixedDt <= 0; }
  float FixedFrameSeconds() const override { return options_.fixedDt > 0 ? static_cast<float>(options_.fixedDt) : 0.0f; }
  std::int64_t FrameCount() const override { return session_ ? session_->FrameCount() : 0; }

 private:
  // The steps of Start, each an exit code other than kExitOk when the run cannot go on.
  int TakeDataFolder(const std::filesystem::path& dataDir);
  int ReadScript(std::optional<Script>& script);
  int StartClock(bool scripted);
  int OpenWindow(bool wantsPixels);
  void InstallServices(const std::filesystem::path& assets, const std::filesystem::path& dataDir);
  void DriveByScript(Script script, const std::filesystem::path& dataDir);

  // The script's part of a frame: 1 to go on with the frame, 0 to skip it, -1 when the run ends.
  int RunScriptStep(float frameSeconds);
  void EndScript(bool ok);
  int ScriptEnded() const { return traits_.scriptEndLeavesGameRunning ? 1 : -1; }
  void OnAppEvent(engine::AppEvent event);
  void AfterLoading();

  // Every service of this run lives in its runtime, bound to the thread that runs it (several runs
  // can play side by side on threads of their own); both outlive everything below.
  engine::Runtime runtime_;
  engine::Runtime::Scope bound_{runtime_};
  GameOptions options_;
  LoopTraits traits_;
  std::ostream& messages_;  // the run's error messages
  StartupPhases startup_;
  std::unique_ptr<engine::FolderLock> folderLock_;
  std::optional<LogSinks> logs_;
  std::unique_ptr<engine::Window> window_;
  std::function<void()> deliverAttribution_;
  std::shared_ptr<engine::ManualClock> clock_;  // none: the system clock
  SessionOptions sessionOptions_;
  std::unique_ptr<GameSession> session_;
  std::optional<FrameDrawer> frame_;
  std::optional<ScriptRunner> runner_;
  bool stopRequested_ = false;
  bool loggedLoadEnd_ = false;
  bool started_ = false;
  bool finished_ = false;
  int exitCode_ = kExitOk;
};

int GameRun::Start(const char* argv0) {
  const std::filesystem::path assets = ResolveAssetsDir(options_.assetsDir, argv0);
  const std::filesystem::path dataDir = ResolveDataDir(options_.dataDir);
  if (const int code = TakeDataFolder(dataDir); code != kExitOk) return code;
  logs_.emplace(dataDir, options_.logFile, messages_, options_.logSink);
  std::optional<Script> script;
  if (const int code = ReadScript(script); code != kExitOk) return code;
  if (const int code = StartClock(script.has_value()); code != kExitOk) return code;
  if (const int code = OpenWindow(!options_.screenshot.empty() || (script && script->TakesScreenshots()));
      code != kExitOk) {
    return code;
  }
  startup_.Mark("window");
  InstallServices(assets, dataDir);

  sessionOptions_.clock = clock_;
  sessionOptions_.seed = options_.seed;
  std::string error;
  startup_.Mark("services");
  session_ = GameSession::Start(sessionOptions_, error);
  if (!session_) {
    messages_ << "tavrin: " << error << '\n';
    return kExitFailure;
  }
  started_ = true;
  startup_.Mark("session");
  if (!window_ && !options_.quiet) std::cout << "tavrin: running headless (no window, no sound)\n";
  // Layout reads the real screen shape; an offscreen window for screenshots keeps the canvas shape.
  if (!options_.headless) engine::Screen::Attach(window_.get());

  // Without a window a dump's rects are in the pixels of the --window size, or of the canvas.
  frame_.emplace(session_, window_.get(),
                 options_.windowWidth > 0
                     ? engine::Letterbox::Fit(options_.windowWidth, options_.windowHeight)
                     : engine::Letterbox::Fit(static_cast<int>(engine::Letterbox::kDesignWidth),
                                              static_cast<int>(engine::Letterbox::kDesignHeight)));
  if (window_) window_->SetAppEventHandler([this](engine::AppEvent event) { OnAppEvent(event); });
  if (script) DriveByScript(std::move(*script), dataDir);
  return kExitOk;
}

int GameRun::TakeDataFolder(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    messages_ << "tavrin: cannot create the data folder " << dataDir.string() << " (" << ec.message() << ")\n";
    return kExitFailure;
  }
  // Two games on one folder would each write back their own balances over the other's. A folder that
  // cannot be locked cannot be written either: the store then plays in memory and says so.
  // The lock is the run's: held until it ends, restarts of a script included.
  engine::FolderLock::Result lock = engine::FolderLock::Acquire(dataDir);
  if (lock.held) {
    messages_ << "tavrin: " << lock.error << "; close it first, or play on another --data-dir\n";
    return kExitFailure;
  }
  folderLock_ = std::move(lock.lock);
  return kExitOk;
}

int GameRun::ReadScript(std::optional<Script>& script) {
  if (options_.bot) script.emplace();
  if (options_.script.empty()) return kExitOk;
  std::string error;
  bool tooLarge = false;
  const std::optional<std::string> text = engine::ReadFileTextUpTo(options_.script, kMaxScriptBytes, tooLarge);
  if (!text) {
    messages_ << "tavrin: cannot read the script " << options_.script.string()
              << (tooLarge ? " (larger than " + std::to_string(kMaxScriptBytes) + " bytes)" : std::string()) << '\n';
    return kExitUsage;
  }
  script = ParseScript(*text, options_.script.string(), error);
  if (!script) {
    messages_ << "tavrin: " << error << '\n';
    return kExitUsage;
  }
  return kExitOk;
}

int GameRun::StartClock(bool scripted) {
  bool badClock = false;
  // A script or a given start time makes the clock manual, so "clock +SECONDS" can jump it.
  const std::optional<engine::DateTime> clockStart = ParseClockOption(options_.clock, scripted, badClock);
  if (badClock) {
    messages_ << "tavrin: --clock \"" << options_.clock << "\" is not \"YYYY-MM-DD HH:MM:SS\"\n";
    return kExitUsage;
  }
  // One game clock for the whole run, restarts included, installed before anything more is logged:
  // every line of the log carries the game's time, the run's last one too.
  if (clockStart) clock_ = std::make_shared<engine::ManualClock>(*clockStart);
  engine::WallClock::Install(clock_);
  return kExitOk;
}

int GameRun::OpenWindow(bool wantsPixels) {
  engine::WindowOptions windowOptions;
  if (options_.windowWidth > 0) {
    windowOptions.width = options_.windowWidth;
    windowOptions.height = options_.windowHeight;
    // Headless, the layout reads this shape as the screen's (a window answers for itself).
    if (options_.headless) engine::Screen::SetFixedSize(options_.windowWidth, options_.windowHeight);
  }
  if (!options_.headless) {
    window_ = engine::Window::Open(windowOptions);
    if (!window_) {
      messages_ << "tavrin: no display to open a window on. To play without one, run headless, e.g.\n"
                   "  ./run --headless --frames 600 --screenshot shot.png\n"
                   "or give a display (DISPLAY=:0, or xvfb-run ./run).\n";
      return kExitFailure;
    }
  } else if (wantsPixels) {
    // A memory surface with SDL's own rasteriser: the GL stack of the offscreen driver (llvmpipe and
    // its LLVM) would cost more memory than the rest of the run together, for a few screenshots.
    engine::WindowOptions offscreen = windowOptions;
    offscreen.mode = engine::WindowMode::Surface;
    window_ = engine::Window::Open(offscreen);
    if (!window_) {
      messages_ << "tavrin: cannot draw offscreen for the screenshot (see the log)\n";
      return kExitFailure;
    }
  }
  return kExitOk;
}

void GameRun::InstallServices(const std::filesystem::path& assets, const std::filesystem::path& dataDir) {
  if (!options_.headless) {
    // Opens in the background: the first frame does not wait for the sound system.
    engine::AudioDevice::Install(engine::SdlMixerAudioDevice::Open());
  } else {
    engine::AudioDevice::Install(std::make_unique<engine::SilentAudioDevice>());
  }
  startup_.Mark("audio");
  engine::HttpClient::Install(engine::platform::MakeHttpClient());

  // The device needs the package identity from the settings, which are read from the assets.
  InstallGameFolders({assets, dataDir, options_.settingFile});
  engine::RasterCache::SetFolder(engine::RasterCache::DefaultFolder());
  engine::platform::DeviceSetup device;
  device.dataDir = dataDir;
  device.languageOverride = options_.language;
  device.packageId = Setting::setting().packageName;
  device.version = Setting::setting().version;
  // Headless is for tests, scripts and the simulator: a tapped link must not open the tester's browser.
  device.logUrlsOnly = options_.headless;
  engine::Device::Install(engine::platform::MakeDevice(device));
  InstallAdNetwork();
  deliverAttribution_ = engine::platform::InstallAttribution(dataDir, Setting::setting().attributionCollectorUrl);
}

void GameRun::DriveByScript(Script script, const std::filesystem::path& dataDir) {
  ScriptRunner::Host host{session_.get(),
                          [this](const std::filesystem::path& file) { return frame_->Screenshot(file); },
                          [this] {
                            nlohmann::json state = DumpState(*session_, frame_->Mapping());
                            if (traits_.dumped) traits_.dumped(state);
                            return state;
                          },
                          options_.bot, options_.record,
                          [this, dataDir] { return frame_->CheckLayout(dataDir / "layout-check.png"); }};
  runner_.emplace(std::move(script), std::move(host));
}

void GameRun::EndScript(bool ok) {
  if (traits_.scriptEnded) traits_.scriptEnded(ok, ok ? std::string() : runner_->Failure());
  runner_.reset();
}

int GameRun::RunScriptStep(float frameSeconds) {
  if (!runner_) return 1;
  const ScriptRunner::Step step = runner_->BeforeFrame(frameSeconds);
  if (step == ScriptRunner::Step::Failed) {
    messages_ << "tavrin: script failed: " << runner_->Failure() << '\n';
    engine::Log::Error("Script Error : " + runner_->Failure());
    exitCode_ = kExitScriptFailed;
    EndScript(false);
    return ScriptEnded();
  }
  if (step == ScriptRunner::Step::Finished) {
    if (!options_.quiet) {
      std::cout << "tavrin: script finished: " << runner_->CommandsDone() << " commands in " << session_->FrameCount()
                << " frames\n";
    }
    EndScript(true);
    return ScriptEnded();
  }
  if (step == ScriptRunner::Step::Restart) {
    // The player closed the game and opens it again: a new session on the same store and the same
    // clock, going on from where it was, and the random source running on unseeded.
    sessionOptions_.seed.reset();
    session_.reset();
    InstallAdNetwork();
    std::string error;
    session_ = GameSession::Start(sessionOptions_, error);
    if (!session_) {
      messages_ << "tavrin: restart failed: " << error << '\n';
      exitCode_ = kExitFailure;
      return -1;
    }
    runner_->SetSession(session_.get());
    loggedLoadEnd_ = false;
    return 0;
  }
  return 1;
}

void GameRun::OnAppEvent(engine::AppEvent event) {
  if (!session_) return;
  switch (event) {
    case engine::AppEvent::Background:
      session_->Pause();
      break;
    case engine::AppEvent::Foreground:
      session_->Resume();
      // The screen may have been given to another app: draw it whole.
      if (window_) window_->Canvas().Invalidate();
      break;
    case engine::AppEvent::LowMemory:
      // Every texture comes back from its image the next time it is drawn.
      engine::Log::Warning("App : the system is low on memory; the drawn textures are let go.");
      if (window_) window_->Canvas().ReleaseTextures();
      break;
  }
}

bool GameRun::Frame(float frameSeconds) {
  // In the background the loop only listens, and sleeps between events where the platform's loop
  // would otherwise spin.
  if (window_ && session_->Paused() && traits_.waitsForEventsWhilePaused) window_->WaitForEvent(250);
  if (window_) {
    for (const engine::WindowEvent& event : window_->PollEvents()) {
      if (event.type == engine::WindowEventType::Quit) stopRequested_ = true;
      if (event.type == engine::WindowEventType::Paused) session_->Checkpoint();
      session_->Input().HandleWindowEvent(event);
    }
  }
  if (stopRequested_) return false;
  if (session_->Paused()) return true;
  const int script = RunScriptStep(frameSeconds);
  if (script <= 0) return script == 0;
  session_->Tick(frameSeconds);
  if (!loggedLoadEnd_ && TavrinManager::Instance && TavrinManager::Instance->LoadEnd()) AfterLoading();
  // Offscreen, a frame is drawn only when a screenshot asks for it: drawing every frame costs the
  // software renderer most of the run and queues frames nobody reads.
  // A frame that is the last one again is neither drawn nor presented: the window still shows it.
  if (!options_.headless && frame_->Draw()) window_->Present();
  startup_.FirstFrameDone(!options_.headless);
  return options_.frames <= 0 || session_->FrameCount() < options_.frames;
}

void GameRun::AfterLoading() {
  loggedLoadEnd_ = true;
  engine::Log::Info("Loading finished at frame " + std::to_string(session_->FrameCount()));
  // A store that could not be written plays on in memory: the log says why, the player must
  // hear it too, before playing for anything.
  if (session_->Store().InMemory()) {
    TavrinManager::Instance->Show_PopTipsPanel(Localizations::GetTXT(TXT::StoreNotKept), kStoreNoticeSeconds);
  }
  if (!window_ && !options_.quiet) {
    std::cout << "tavrin: loading finished after " << session_->FrameCount() << " frames\n";
  }
}

int GameRun::Finish() {
  if (finished_) return exitCode_;
  finished_ = true;
  if (!started_) return exitCode_;
  if (!options_.screenshot.empty() && exitCode_ == kExitOk && !frame_->Screenshot(options_.screenshot)) {
    exitCode_ = kExitFailure;
  }
  engine::Screen::Attach(nullptr);
  runner_.reset();
  frame_.reset();
  session_.reset();
  engine::AudioDevice::Install(nullptr);
  engine::HttpClient::Install(nullptr);
  if (deliverAttribution_) deliverAttribution_();
  engine::AttributionSdk::Install(nullptr);
  startup_.End();
  return exitCode_;
}

}  // namespace

int RunGame(const GameOptions& options, const char* argv0) {
  auto run = std::make_unique<GameRun>(options, PlatformLoopTraits());
  if (const int code = run->Start(argv0); code != kExitOk) return code;
  return DriveFrames(std::move(run));
}

}  // namespace tavrin::app
