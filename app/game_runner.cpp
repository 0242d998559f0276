#include "app/game_runner.h"


#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/script.h"
#include "app/script_runner.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/sdl_mixer_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/platform/attribution_sdk.h"
#include "engine/platform/device.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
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
#include "game/ui/menu_panel.h"
#include "game/ui/ui_manager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/web/web_page.h"
#include "engine/platform/web/browser_device.h"
#include "engine/platform/web/fetch_http_client.h"
#else
#include "engine/platform/collector_attribution_sdk.h"
#include "engine/platform/curl_http_client.h"
#endif

namespace tavrin::app {

namespace {

#ifdef __EMSCRIPTEN__
using PlatformHttpClient = engine::FetchHttpClient;
using PlatformDevice = engine::BrowserDevice;
#else
using PlatformHttpClient = engine::CurlHttpClient;
using PlatformDevice = engine::DesktopDevice;
#endif

volatile std::sig_atomic_t g_stopRequested = 0;

// How long the notice that nothing is kept stays in front of the player.
constexpr float kStoreNoticeSeconds = 6.0f;

// Far more than any script a tester writes or a test generates (a few hundred KiB).
constexpr std::size_t kMaxScriptBytes = 8 * 1024 * 1024;

#ifndef __EMSCRIPTEN__
void RequestStop(int) { g_stopRequested = 1; }
#endif

// Log lines go to stderr (warnings and errors), to the log file, to the on-screen viewer and to the
// caller's own sink, if any.
class LogSinks {
 public:
  LogSinks(const std::filesystem::path& dataDir, engine::LogSink* extra) : file_(dataDir / "tavrin.log"), extra_(extra) {
    if (extra_) engine::Log::AddSink(extra_);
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
    if (extra_) engine::Log::RemoveSink(extra_);
  }
  LogSinks(const LogSinks&) = delete;
  LogSinks& operator=(const LogSinks&) = delete;

 private:
  engine::StderrLogSink stderr_{engine::LogLevel::Warning};
  engine::FileLogSink file_;
  engine::RingLogSink ring_;
  engine::LogSink* extra_;
};

std::string PanelName(const UIBase* panel) { return panel ? panel->GetNode()->Name() : std::string(); }

// [x, y, width, height] in the screen's pixels, from its top-left corner.
nlohmann::json PixelRect(const engine::Letterbox& mapping, const engine::Rect& design) {
  const engine::Vec2 topLeft = mapping.ToPixels({design.x, design.y + design.height});
  const auto round = [](float v) { return std::round(v * 10) / 10; };
  return {round(topLeft.x), round(topLeft.y), round(design.width * mapping.scale), round(design.height * mapping.scale)};
}

void CollectShown(const engine::Node& node, const engine::Letterbox& mapping, nlohmann::json& texts, nlohmann::json& nodes) {
  if (!node.IsShown() || node.IsDestroyRequested() || engine::GroupAlphaInHierarchy(node) <= 0) return;
  const nlohmann::json rect = PixelRect(mapping, node.WorldBounds());
  if (const auto* label = node.GetComponent<engine::TextLabel>(); label && label->IsEnabled()) {
    texts.push_back({{"path", node.Path()}, {"text", label->PlainText()}, {"rect", rect}});
  }
  nodes.push_back({{"path", node.Path()}, {"rect", rect}});
  for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectShown(*node.Child(i), mapping, texts, nodes);
}

// What a script's "dump" writes: the game panel, the pop-ups from the top, the shown texts and
// every shown node, each with its rect in `mapping`'s pixels.
nlohmann::json DumpState(GameSession& session, const engine::Letterbox& mapping) {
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
  nlohmann::json nodes = nlohmann::json::array();
  CollectShown(session.Scene().Root(), mapping, texts, nodes);
  state["texts"] = texts;
  state["nodes"] = nodes;
  return state;
}

std::optional<engine::DateTime> ParseClockOption(const std::string& text, bool wanted, bool& bad) {
  bad = false;
  if (text.empty()) return wanted ? std::optional(engine::SystemClock().Now()) : std::nullopt;
  auto parsed = engine::DateTime::Parse(text);
  bad = !parsed;
  return parsed;
}

#ifdef __EMSCRIPTEN__
// The collector's outbox delivers from a thread of its own, which a page does not have: there the
// events stay in the log.
using Collector = std::nullptr_t;
Collector InstallAttributionSdk(const std::filesystem::path&) {
  if (!Setting::setting().attributionCollectorUrl.empty()) {
    engine::Log::Warning("Attribution : the web page sends no events to a collector; they are written to the log only.");
  }
  engine::AttributionSdk::Install(nullptr);
  return nullptr;
}
#else
using Collector = std::shared_ptr<engine::CollectorAttributionSdk>;
// With a collector address the events go to an outbox of their own beside the player's store and on
// to the collector; without one they stay in the log (the SDK says so when it starts).
Collector InstallAttributionSdk(const std::filesystem::path& dataDir) {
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
#endif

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

class FrameDrawer {
 public:
  // The session is held by its owner's pointer: a script's restart replaces it.
  // `screen`: the pixels a dump gives rects in while there is no window to draw in.
  FrameDrawer(const std::unique_ptr<GameSession>& session, engine::Window* window, engine::Letterbox screen)
      : session_(session), window_(window), screen_(screen) {}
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
    // The frame as the window shows it: drawn from the last one, damaged rects only.
    Draw();
    return window_->SaveScreenshot(file);
  }
  // The screen's pixels: the window's, or the screen's given at construction.
  engine::Letterbox Mapping() const { return window_ ? window_->Mapping() : screen_; }
  // The layout check of the frame as it stands, in front the top pop-up if one is open, else a
  // guide step if one is shown.
  std::vector<std::string> CheckLayout(const std::filesystem::path& scratchFile) {
    if (!window_) return {"no window to draw the frame in"};
    const std::optional<engine::PixelImage> background = DrawWithoutTexts(scratchFile);
    if (!background) return {"the frame could not be read back (see the log)"};
    engine::LayoutCheckInput input;
    input.root = &session_->Scene().Root();
    std::optional<engine::PixelImage> withoutBubble;
    UIManager* ui = UIManager::Instance;
    if (ui && !ui->PopStack().empty()) {
      input.front = ui->PopStack().back()->GetNode();
    } else if (const MenuPanel* menu = ui ? ui->GetMenuPanel() : nullptr; const auto step = menu ? menu->ShownGuideStep() : std::nullopt) {
      input.front = step->mask;
      input.explained = step->explained;
      input.bubble = step->bubble;
      withoutBubble = DrawWithoutTexts(scratchFile, step->bubble);
      if (!withoutBubble) return {"the frame could not be read back (see the log)"};
      input.withoutBubble = &*withoutBubble;
    }
    input.background = &*background;
    input.mapping = window_->Mapping();
    input.measure = [this](const std::vector<engine::TextRun>& runs, const engine::TextStyle& style, float maxWidth) {
      return window_->Canvas().MeasureText(runs, style, maxWidth);
    };
    std::vector<std::string> lines;
    for (const engine::LayoutFinding& finding : engine::CheckLayout(input)) {
      const std::string line = finding.control + ": " + finding.problem;
      if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
    return lines;
  }

 private:
  // What lies behind the texts: the frame drawn with every label switched off (and `hidden`, if
  // given, out of sight), read back.
  std::optional<engine::PixelImage> DrawWithoutTexts(const std::filesystem::path& scratchFile,
                                                     engine::Node* hidden = nullptr) {
    std::vector<engine::TextLabel*> labels;
    session_->Scene().Root().GetComponentsInChildren(labels);
    std::vector<engine::TextLabel*> switched;
    for (engine::TextLabel* label : labels) {
      if (label->IsEnabled()) label->SetEnabled(false), switched.push_back(label);
    }
    engine::Node* hide = hidden && hidden->IsShown() ? hidden : nullptr;
    if (hide) hide->SetShown(false);
    const bool saved = Screenshot(scratchFile);
    if (hide) hide->SetShown(true);
    for (engine::TextLabel* label : switched) label->SetEnabled(true);
    window_->Canvas().Invalidate();
    if (!saved) return std::nullopt;
    std::optional<engine::PixelImage> pixels = engine::LoadImagePixels(scratchFile);
    std::error_code ignored;
    std::filesystem::remove(scratchFile, ignored);
    return pixels;
  }

  const std::unique_ptr<GameSession>& session_;
  engine::Window* window_;
  engine::Letterbox screen_;
};

#ifdef __EMSCRIPTEN__
// A page is not a process: when its script is done the game stays in front of the tester.
constexpr bool kScriptEndLeavesGameRunning = true;
constexpr bool kBrowserDrivesFrames = true;
#else
constexpr bool kScriptEndLeavesGameRunning = false;
constexpr bool kBrowserDrivesFrames = false;
#endif

// One run of the game, taken a frame at a time, so that a loop of ours (the desktop) or the
// browser's animation frames (the web page) can drive it alike.
class GameRun {
 public:
  explicit GameRun(const GameOptions& options) : options_(options), startup_(options.startedAt) {}
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  ~GameRun() { Finish(); }

  // Everything up to the first frame; an exit code other than kExitOk when the run cannot start.
  int Start(const char* argv0);
  // One frame of `frameSeconds`; false when the run is over (quit, script ended, frames spent).
  bool Frame(float frameSeconds);
  // Saves the last screenshot, closes the session and delivers the outbox; the exit code.
  int Finish();

  bool Paced() const { return !options_.headless || options_.fixedDt <= 0; }
  std::int64_t FrameCount() const { return session_ ? session_->FrameCount() : 0; }
  float FixedFrameSeconds() const { return options_.fixedDt > 0 ? static_cast<float>(options_.fixedDt) : 0.0f; }

 private:
  // The script's part of a frame: 1 to go on with the frame, 0 to skip it, -1 when the run ends.
  int RunScriptStep(float frameSeconds);
  void EndScript(bool ok);
  void OnAppEvent(engine::AppEvent event);

  // Every service of this run lives in its runtime, bound to the thread that runs it (several runs
  // can play side by side on threads of their own); both outlive everything below.
  engine::Runtime runtime_;
  engine::Runtime::Scope bound_{runtime_};
  GameOptions options_;
  StartupPhases startup_;
  std::unique_ptr<engine::FolderLock> folderLock_;
  std::optional<LogSinks> logs_;
  std::unique_ptr<engine::Window> window_;
  Collector collector_;
  std::shared_ptr<engine::ManualClock> clock_;  // none: the system clock
  SessionOptions sessionOptions_;
  std::unique_ptr<GameSession> session_;
  std::optional<FrameDrawer> frame_;
  std::optional<ScriptRunner> runner_;
  bool loggedLoadEnd_ = false;
  bool started_ = false;
  bool finished_ = false;
  int exitCode_ = kExitOk;
};

int GameRun::Start(const char* argv0) {
  const GameOptions& options = options_;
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
  // The lock is the run's: held until the process ends, restarts of a script included.
  engine::FolderLock::Result lock = engine::FolderLock::Acquire(dataDir);
  if (lock.held) {
    std::cerr << "tavrin: " << lock.error << "; close it first, or play on another --data-dir\n";
    return kExitFailure;
  }
  folderLock_ = std::move(lock.lock);
  logs_.emplace(dataDir, options.logSink);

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
  // One game clock for the whole run, restarts included, installed before anything more is logged:
  // every line of the log carries the game's time, the run's last one too.
  if (clockStart) clock_ = std::make_shared<engine::ManualClock>(*clockStart);
  engine::WallClock::Install(clock_);

  const bool wantsPixels = !options.screenshot.empty() || (script && script->TakesScreenshots());
  engine::WindowOptions windowOptions;
  if (options.windowWidth > 0) {
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    // Headless, the layout reads this shape as the screen's (a window answers for itself).
    if (options.headless) engine::Screen::SetFixedSize(options.windowWidth, options.windowHeight);
  }
  if (!options.headless) {
    window_ = engine::Window::Open(windowOptions);
    if (!window_) {
      std::cerr << "tavrin: no display to open a window on. To play without one, run headless, e.g.\n"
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
      std::cerr << "tavrin: cannot draw offscreen for the screenshot (see the log)\n";
      return kExitFailure;
    }
  }
  startup_.Mark("window");

  if (!options.headless) {
    // Opens in the background: the first frame does not wait for the sound system.
    engine::AudioDevice::Install(engine::SdlMixerAudioDevice::Open());
  } else {
    engine::AudioDevice::Install(std::make_unique<engine::SilentAudioDevice>());
  }
  startup_.Mark("audio");
  engine::HttpClient::Install(std::make_shared<PlatformHttpClient>());

  // The device needs the package identity from the settings, which are read from the assets.
  InstallGameFolders({assets, dataDir, options.settingFile});
  engine::RasterCache::SetFolder(engine::RasterCache::DefaultFolder());
  PlatformDevice::Options deviceOptions;
  deviceOptions.dataDir = dataDir;
  deviceOptions.languageOverride = options.language;
  deviceOptions.packageId = Setting::setting().packageName;
  deviceOptions.version = Setting::setting().version;
#ifndef __EMSCRIPTEN__
  // Headless is for tests, scripts and the simulator: a tapped link must not open the tester's browser.
  deviceOptions.logUrlsOnly = options.headless;
#endif
  engine::Device::Install(std::make_shared<PlatformDevice>(deviceOptions));
  InstallAdNetwork();
  collector_ = InstallAttributionSdk(dataDir);

  sessionOptions_.clock = clock_;
  sessionOptions_.seed = options.seed;
  std::string error;
  startup_.Mark("services");
  session_ = GameSession::Start(sessionOptions_, error);
  if (!session_) {
    std::cerr << "tavrin: " << error << '\n';
    return kExitFailure;
  }
  started_ = true;
  startup_.Mark("session");
  if (!window_ && !options.quiet) std::cout << "tavrin: running headless (no window, no sound)\n";
  // Layout reads the real screen shape; an offscreen window for screenshots keeps the canvas shape.
  if (!options.headless) engine::Screen::Attach(window_.get());

  // Without a window a dump's rects are in the pixels of the --window size, or of the canvas.
  frame_.emplace(session_, window_.get(),
                 options.windowWidth > 0
                     ? engine::Letterbox::Fit(options.windowWidth, options.windowHeight)
                     : engine::Letterbox::Fit(static_cast<int>(engine::Letterbox::kDesignWidth),
                                              static_cast<int>(engine::Letterbox::kDesignHeight)));
  if (window_) window_->SetAppEventHandler([this](engine::AppEvent event) { OnAppEvent(event); });
  if (script) {
    runner_.emplace(std::move(*script),
                    ScriptRunner::Host{session_.get(),
                                       [this](const std::filesystem::path& file) { return frame_->Screenshot(file); },
                                       [this] {
                                         nlohmann::json state = DumpState(*session_, frame_->Mapping());
#ifdef __EMSCRIPTEN__
                                         PublishDump(state);
#endif
                                         return state;
                                       },
                                       options.bot, options.record,
                                       [this, dataDir] { return frame_->CheckLayout(dataDir / "layout-check.png"); }});
  }
  return kExitOk;
}

void GameRun::EndScript([[maybe_unused]] bool ok) {
#ifdef __EMSCRIPTEN__
  PublishScriptEnd(ok, ok ? std::string() : runner_->Failure());
#endif
  runner_.reset();
}

int GameRun::RunScriptStep(float frameSeconds) {
  if (!runner_) return 1;
  const ScriptRunner::Step step = runner_->BeforeFrame(frameSeconds);
  if (step == ScriptRunner::Step::Failed) {
    std::cerr << "tavrin: script failed: " << runner_->Failure() << '\n';
    engine::Log::Error("Script Error : " + runner_->Failure());
    exitCode_ = kExitScriptFailed;
    EndScript(false);
    return kScriptEndLeavesGameRunning ? 1 : -1;
  }
  if (step == ScriptRunner::Step::Finished) {
    if (!options_.quiet) {
      std::cout << "tavrin: script finished: " << runner_->CommandsDone() << " commands in " << session_->FrameCount()
                << " frames\n";
    }
    EndScript(true);
    return kScriptEndLeavesGameRunning ? 1 : -1;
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
      std::cerr << "tavrin: restart failed: " << error << '\n';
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
  // In the background the loop only listens, and sleeps between events (a browser sends no frames
  // to a hidden page at all).
  if (window_ && session_->Paused() && !kBrowserDrivesFrames) window_->WaitForEvent(250);
  if (window_) {
    for (const engine::WindowEvent& event : window_->PollEvents()) {
      if (event.type == engine::WindowEventType::Quit) g_stopRequested = 1;
      if (event.type == engine::WindowEventType::Paused) session_->Checkpoint();
      session_->Input().HandleWindowEvent(event);
    }
  }
  if (g_stopRequested) return false;
  if (session_->Paused()) return true;
  const int script = RunScriptStep(frameSeconds);
  if (script <= 0) return script == 0;
  session_->Tick(frameSeconds);
  if (!loggedLoadEnd_ && TavrinManager::Instance && TavrinManager::Instance->LoadEnd()) {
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
  // Offscreen, a frame is drawn only when a screenshot asks for it: drawing every frame costs the
  // software renderer most of the run and queues frames nobody reads.
  // A frame that is the last one again is neither drawn nor presented: the window still shows it.
  if (!options_.headless && frame_->Draw()) window_->Present();
  startup_.FirstFrameDone(!options_.headless);
  return options_.frames <= 0 || session_->FrameCount() < options_.frames;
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
#ifndef __EMSCRIPTEN__
  if (collector_ && !collector_->Drain(std::chrono::seconds(3))) {
    engine::Log::Info("Attribution : " + std::to_string(collector_->Outbox().Count()) +
                      " events are kept in the outbox for the next run.");
  }
#endif
  engine::AttributionSdk::Install(nullptr);
  startup_.End();
  return exitCode_;
}

#ifdef __EMSCRIPTEN__

// The browser calls this on every animation frame. The display may refresh faster than the game's
// target rate, so a frame that comes too early is skipped rather than run short.
void BrowserFrame(void* user) {
  auto* run = static_cast<GameRun*>(user);
  static double last = emscripten_get_now();
  static bool first = true;
  const double now = emscripten_get_now();
  const int target = engine::Time::TargetFrameRate();
  // Half a millisecond of slack, so a 60 Hz display is not halved by timer jitter at a 60 fps target.
  if (!first && target > 0 && now - last < 1000.0 / target - 0.5) return;
  // A tab in the background gets no frames: the first one back is not a leap of many seconds.
  const float measured = static_cast<float>(std::min(now - last, 250.0) / 1000.0);
  last = now;
  const float fixed = run->FixedFrameSeconds();
  if (!run->Frame(fixed > 0 ? fixed : measured)) {
    emscripten_cancel_main_loop();
    run->Finish();
  }
  PublishFrameCount(run->FrameCount());
  if (std::exchange(first, false)) PublishFirstFrame();
}

#endif

}  // namespace

int RunGame(const GameOptions& options, const char* argv0) {
  auto run = std::make_unique<GameRun>(options);
  if (const int code = run->Start(argv0); code != kExitOk) return code;
#ifdef __EMSCRIPTEN__
  // The page lives on after main returns: the browser's animation frames drive the run from here.
  emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, false);
  return kExitOk;
#else
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  engine::FramePacer pacer(60);
  // A headless run with a fixed step has no one watching: it runs as fast as frames come.
  if (!run->Paced()) pacer.SetTargetFrameRate(0);
  float frameSeconds = run->FixedFrameSeconds() > 0 ? run->FixedFrameSeconds() : 1.0f / 60;
  while (run->Frame(frameSeconds)) {
    // The game sets its own target frame rate (60); a paced loop follows whatever it asks for.
    if (run->Paced()) pacer.SetTargetFrameRate(engine::Time::TargetFrameRate());
    const double measured = pacer.EndFrame();
    if (run->FixedFrameSeconds() <= 0) frameSeconds = static_cast<float>(measured);
  }
  return run->Finish();
#endif
}

}  // namespace tavrin::app
