#include "app/game_runner.h"


#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/script.h"
#include "app/script_runner.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/sdl_mixer_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/platform/attribution_sdk.h"
#include "engine/platform/collector_attribution_sdk.h"
#include "engine/platform/curl_http_client.h"
#include "engine/platform/device.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
#include "engine/platform/simulated_ad_network.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/raster_cache.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_canvas.h"
#include "engine/render/window.h"
#include "engine/res/paths.h"
#include "engine/res/resources.h"
#include "engine/time/frame_time.h"
#include "engine/ui/group.h"
#include "engine/ui/log_viewer.h"
#include "engine/ui/scene_draw.h"
#include "engine/ui/text_label.h"
#include "game/game_session.h"
#include "game/core/setting.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/ui_manager.h"

namespace tavrin::app {

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

// Far more than any script a tester writes or a test generates (a few hundred KiB).
constexpr std::size_t kMaxScriptBytes = 8 * 1024 * 1024;

void RequestStop(int) { g_stopRequested = 1; }

// Log lines go to stderr (warnings and errors), to the log file and to the on-screen viewer.
class LogSinks {
 public:
  explicit LogSinks(const std::filesystem::path& dataDir) : file_(dataDir / "tavrin.log") {
    engine::Log::AddSink(&stderr_);
    engine::Log::AddSink(&file_);
    engine::Log::AddSink(&ring_);
    engine::LogViewer::SetSource(&ring_);
  }
  ~LogSinks() {
    engine::LogViewer::SetSource(nullptr);
    engine::Log::RemoveSink(&ring_);
    engine::Log::RemoveSink(&file_);
    engine::Log::RemoveSink(&stderr_);
  }
  LogSinks(const LogSinks&) = delete;
  LogSinks& operator=(const LogSinks&) = delete;

 private:
  engine::StderrLogSink stderr_{engine::LogLevel::Warning};
  engine::FileLogSink file_;
  engine::RingLogSink ring_;
};

std::string PanelName(const UIBase* panel) { return panel ? panel->GetNode()->Name() : std::string(); }

void CollectShownTexts(const engine::Node& node, nlohmann::json& out) {
  if (!node.IsShown() || node.IsDestroyRequested()) return;
  if (const auto* label = node.GetComponent<engine::TextLabel>();
      label && label->IsEnabled() && engine::GroupAlphaInHierarchy(node) > 0) {
    out.push_back({{"path", node.Path()}, {"text", label->PlainText()}});
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectShownTexts(*node.Child(i), out);
}

// What a script's "dump" writes: the game panel, the pop-ups from the top, the shown texts.
nlohmann::json DumpState(GameSession& session) {
  nlohmann::json state;
  state["frame"] = session.FrameCount();
  nlohmann::json popups = nlohmann::json::array();
  if (UIManager* ui = UIManager::Instance) {
    state["gamePanel"] = PanelName(ui->CurrentGamePanel());
    const auto& stack = ui->PopStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) popups.push_back(PanelName(*it));
  } else {
    state["gamePanel"] = "";
  }
  state["popups"] = popups;
  nlohmann::json texts = nlohmann::json::array();
  CollectShownTexts(session.Scene().Root(), texts);
  state["texts"] = texts;
  return state;
}

std::optional<engine::DateTime> ParseClockOption(const std::string& text, bool wanted, bool& bad) {
  bad = false;
  if (text.empty()) return wanted ? std::optional(engine::SystemClock().Now()) : std::nullopt;
  auto parsed = engine::DateTime::Parse(text);
  bad = !parsed;
  return parsed;
}

// With a collector address the events go to an outbox of their own beside the player's store and on
// to the collector; without one they stay in the log (the SDK says so when it starts).
std::shared_ptr<engine::CollectorAttributionSdk> InstallAttributionSdk(const std::filesystem::path& dataDir) {
  const std::string& collector = Setting::setting().attributionCollectorUrl;
  if (collector.empty()) {
    engine::AttributionSdk::Install(nullptr);
    return nullptr;
  }
  engine::CollectorOptions options;
  options.collectorUrl = collector;
  options.outboxPath = dataDir / "attribution_outbox.db";
  std::string error;
  std::shared_ptr<engine::CollectorAttributionSdk> sdk = engine::CollectorAttributionSdk::Create(options, error);
  if (!sdk) engine::Log::Error(error + "; events are written to the log only.");
  engine::AttributionSdk::Install(sdk);
  return sdk;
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

class Frame {
 public:
  // The session is held by its owner's pointer: a script's restart replaces it.
  Frame(const std::unique_ptr<GameSession>& session, engine::Window* window) : session_(session), window_(window) {}
  // False when the frame is the last one again: nothing was drawn and there is nothing to present.
  bool Draw() {
    if (!window_) return false;
    engine::SdlCanvas& canvas = window_->Canvas();
    canvas.BeginFrame();
    engine::DrawScene(session_->Scene(), canvas);
    return canvas.EndFrame();
  }
  bool Screenshot(const std::filesystem::path& file) {
    if (!window_) {
      engine::Log::Error("Screenshot Error : no window to draw in.");
      return false;
    }
    // The pixels are read from the target: draw them even if the frame has not changed.
    window_->Canvas().Invalidate();
    Draw();
    return window_->SaveScreenshot(file);
  }

 private:
  const std::unique_ptr<GameSession>& session_;
  engine::Window* window_;
};

}  // namespace

int RunGame(const GameOptions& options, const char* argv0) {
  const std::filesystem::path assets = ResolveAssetsDir(options.assetsDir, argv0);
  const std::filesystem::path dataDir = ResolveDataDir(options.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "tavrin: cannot create the data folder " << dataDir.string() << " (" << ec.message() << ")\n";
    return kExitFailure;
  }
  // Two games on one folder would each write back their own balances over the other's. A folder that
  // cannot be locked cannot be written either: the store then plays in memory and says so.
  const engine::FolderLock::Result lock = engine::FolderLock::Acquire(dataDir);
  if (lock.held) {
    std::cerr << "tavrin: " << lock.error << "; close it first, or play on another --data-dir\n";
    return kExitFailure;
  }
  LogSinks logs(dataDir);
  StartupPhases startup(options.startedAt);

  std::optional<Script> script;
  if (options.bot) script.emplace();
  if (!options.script.empty()) {
    std::string error;
    bool tooLarge = false;
    const std::optional<std::string> text = engine::ReadFileTextUpTo(options.script, kMaxScriptBytes, tooLarge);
    if (!text) {
      std::cerr << "tavrin: cannot read the script " << options.script.string()
                << (tooLarge ? " (larger than " + std::to_string(kMaxScriptBytes) + " bytes)" : std::string()) << '\n';
      return kExitUsage;
    }
    script = ParseScript(*text, options.script.string(), error);
    if (!script) {
      std::cerr << "tavrin: " << error << '\n';
      return kExitUsage;
    }
  }
  bool badClock = false;
  // A script or a given start time makes the clock manual, so "clock +SECONDS" can jump it.
  const std::optional<engine::DateTime> clockStart = ParseClockOption(options.clock, script.has_value(), badClock);
  if (badClock) {
    std::cerr << "tavrin: --clock \"" << options.clock << "\" is not \"YYYY-MM-DD HH:MM:SS\"\n";
    return kExitUsage;
  }

  const bool wantsPixels = !options.screenshot.empty() || (script && script->TakesScreenshots());
  std::unique_ptr<engine::Window> window;
  if (!options.headless) {
    window = engine::Window::Open({});
    if (!window) {
      std::cerr << "tavrin: no display to open a window on. To play without one, run headless, e.g.\n"
                   "  ./run --headless --frames 600 --screenshot shot.png\n"
                   "or give a display (DISPLAY=:0, or xvfb-run ./run).\n";
      return kExitFailure;
    }
  } else if (wantsPixels) {
    // A memory surface with SDL's own rasteriser: the GL stack of the offscreen driver (llvmpipe and
    // its LLVM) would cost more memory than the rest of the run together, for a few screenshots.
    engine::WindowOptions offscreen;
    offscreen.mode = engine::WindowMode::Surface;
    window = engine::Window::Open(offscreen);
    if (!window) {
      std::cerr << "tavrin: cannot draw offscreen for the screenshot (see the log)\n";
      return kExitFailure;
    }
  }
  startup.Mark("window");

  if (!options.headless) {
    // Opens in the background: the first frame does not wait for the sound system.
    engine::AudioDevice::Install(engine::SdlMixerAudioDevice::Open());
  } else {
    engine::AudioDevice::Install(std::make_unique<engine::SilentAudioDevice>());
  }
  startup.Mark("audio");
  engine::HttpClient::Install(std::make_shared<engine::CurlHttpClient>());

  // The device needs the package identity from the settings, which are read from the assets.
  engine::Paths::SetAssets(assets);
  engine::RasterCache::SetFolder(engine::RasterCache::DefaultFolder());
  Setting::UseFile(options.settingFile);
  engine::DesktopDevice::Options deviceOptions;
  deviceOptions.dataDir = dataDir;
  deviceOptions.languageOverride = options.language;
  deviceOptions.packageId = Setting::setting().packageName;
  deviceOptions.version = Setting::setting().version;
  engine::Device::Install(std::make_shared<engine::DesktopDevice>(deviceOptions));
  InstallAdNetwork();
  const std::shared_ptr<engine::CollectorAttributionSdk> collector = InstallAttributionSdk(dataDir);

  SessionOptions sessionOptions;
  sessionOptions.assetsDir = assets;
  sessionOptions.dataDir = dataDir;
  sessionOptions.settingFile = options.settingFile;
  sessionOptions.clockStart = clockStart;
  sessionOptions.seed = options.seed;
  std::string error;
  startup.Mark("services");
  std::unique_ptr<GameSession> session = GameSession::Start(sessionOptions, error);
  if (!session) {
    std::cerr << "tavrin: " << error << '\n';
    return kExitFailure;
  }
  startup.Mark("session");
  if (!window && !options.quiet) std::cout << "tavrin: running headless (no window, no sound)\n";
  // Layout reads the real screen shape; an offscreen window for screenshots keeps the canvas shape.
  if (!options.headless) engine::Screen::Attach(window.get());

  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  Frame frame(session, window.get());
  std::optional<ScriptRunner> runner;
  if (script) {
    runner.emplace(std::move(*script),
                   ScriptRunner::Host{session.get(), [&frame](const std::filesystem::path& file) { return frame.Screenshot(file); },
                                      [&session] { return DumpState(*session); }, options.bot, options.record});
  }

  engine::FramePacer pacer(60);
  // A headless run with a fixed step has no one watching: it runs as fast as frames come.
  const bool paced = !options.headless || options.fixedDt <= 0;
  if (!paced) pacer.SetTargetFrameRate(0);
  float frameSeconds = options.fixedDt > 0 ? static_cast<float>(options.fixedDt) : 1.0f / 60;
  int exitCode = kExitOk;
  bool loggedLoadEnd = false;
  while (!g_stopRequested) {
    if (window) {
      for (const engine::WindowEvent& event : window->PollEvents()) {
        if (event.type == engine::WindowEventType::Quit) g_stopRequested = 1;
        session->Input().HandleWindowEvent(event);
      }
    }
    if (runner) {
      const ScriptRunner::Step step = runner->BeforeFrame(frameSeconds);
      if (step == ScriptRunner::Step::Failed) {
        std::cerr << "tavrin: script failed: " << runner->Failure() << '\n';
        engine::Log::Error("Script Error : " + runner->Failure());
        exitCode = kExitScriptFailed;
        break;
      }
      if (step == ScriptRunner::Step::Finished) {
        if (!options.quiet) {
          std::cout << "tavrin: script finished: " << runner->CommandsDone() << " commands in " << session->FrameCount()
                    << " frames\n";
        }
        break;
      }
      if (step == ScriptRunner::Step::Restart) {
        // The player closed the game and opens it again: a new session on the same store, its clock
        // going on from where the last one stopped and the random source running on unseeded.
        sessionOptions.clockStart = engine::WallClock::CurrentNow();
        sessionOptions.seed.reset();
        session.reset();
        InstallAdNetwork();
        session = GameSession::Start(sessionOptions, error);
        if (!session) {
          std::cerr << "tavrin: restart failed: " << error << '\n';
          exitCode = kExitFailure;
          break;
        }
        runner->SetSession(session.get());
        loggedLoadEnd = false;
        continue;
      }
    }
    session->Tick(frameSeconds);
    if (!loggedLoadEnd && TavrinManager::Instance && TavrinManager::Instance->LoadEnd()) {
      loggedLoadEnd = true;
      engine::Log::Info("Loading finished at frame " + std::to_string(session->FrameCount()));
      if (!window && !options.quiet) {
        std::cout << "tavrin: loading finished after " << session->FrameCount() << " frames\n";
      }
    }
    // Offscreen, a frame is drawn only when a screenshot asks for it: drawing every frame costs the
    // software renderer most of the run and queues frames nobody reads.
    // A frame that is the last one again is neither drawn nor presented: the window still shows it.
    if (!options.headless && frame.Draw()) window->Present();
    startup.FirstFrameDone(!options.headless);
    // The game sets its own target frame rate (60); a paced loop follows whatever it asks for.
    if (paced) pacer.SetTargetFrameRate(engine::Time::TargetFrameRate());
    const double measured = pacer.EndFrame();
    if (options.fixedDt <= 0) frameSeconds = static_cast<float>(measured);
    if (options.frames > 0 && session->FrameCount() >= options.frames) break;
  }
  if (!options.screenshot.empty() && exitCode == kExitOk && !frame.Screenshot(options.screenshot)) {
    exitCode = kExitFailure;
  }
  engine::Screen::Attach(nullptr);
  session.reset();
  engine::AudioDevice::Install(nullptr);
  engine::HttpClient::Install(nullptr);
  if (collector && !collector->Drain(std::chrono::seconds(3))) {
    engine::Log::Info("Attribution : " + std::to_string(collector->Outbox().Count()) +
                      " events are kept in the outbox for the next run.");
  }
  engine::AttributionSdk::Install(nullptr);
  startup.End();
  return exitCode;
}

}  // namespace tavrin::app
