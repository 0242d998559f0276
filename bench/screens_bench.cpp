// The game's screens against the bare SDL floor, in one run: start-up to the first presented
// frame, and the cost of one frame (update and draw) on the busiest screens. Offscreen, with the
// real assets. The peak resident memory of the process is reported beside the loading screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/bare_sdl.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/fake_http_client.h"
#include "engine/render/sdl_canvas.h"
#include "engine/render/window.h"
#include "engine/res/template.h"
#include "engine/ui/scene_draw.h"
#include "game/core/game_session.h"
#include "game/core/tavrin_manager.h"

namespace {

namespace fs = std::filesystem;

// Finds the VmHWM line of the Linux process status, whose figure is in kB: a line giving 204800 kB
// yields 200 MiB. std::stod skips the padding before the number and stops at the unit. Returns 0
// where the file or the line is missing. The mark never falls during a process, so it also covers
// benchmarks that ran earlier.
double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// One game with its window and scratch data folder. Call Start first and go on only if it returned
// true, since Frame dereferences both pointers unchecked. Stop is explicit, so callers decide
// whether teardown is timed.
struct GameUnderTest {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<tavrin::GameSession> session;
  fs::path dataDir;

  bool Start(benchmark::State& state) {
    // The fakes go in before the session starts, so the game finds no real device, network or
    // sound output from its first call on.
    engine::Device::Install(std::make_shared<engine::FakeDevice>());
    engine::HttpClient::Install(std::make_shared<engine::FakeHttpClient>());
    engine::AudioDevice::Install(std::make_unique<engine::SilentAudioDevice>());
    engine::WindowOptions options;
    options.mode = engine::WindowMode::Offscreen;
    options.vsync = false;
    window = engine::Window::Open(options);
    if (!window) {
      state.SkipWithError("no offscreen window");
      return false;
    }
    dataDir = fs::temp_directory_path() / "tavrin-screens-bench";
    // Clears saves left by an earlier run, so each start is that of a new player.
    fs::remove_all(dataDir);
    tavrin::SessionOptions session_options;
    session_options.assetsDir = TAVRIN_ASSETS_DIR;
    session_options.dataDir = dataDir;
    // A fixed clock and seed give every run the same starting conditions, which keeps timings
    // comparable.
    session_options.clockStart = engine::DateTime::FromCivil(2024, 5, 15, 14, 30, 0);
    session_options.seed = 1;
    std::string error;
    session = tavrin::GameSession::Start(session_options, error);
    if (!session) {
      state.SkipWithError(error.c_str());
      return false;
    }
    return true;
  }

  void Frame() {
    // The step is fixed, not measured: 60 calls advance the game by one second however long they
    // take to draw.
    session->Tick(1.0f / 60);
    engine::SdlCanvas& canvas = window->Canvas();
    canvas.BeginFrame();
    engine::DrawScene(session->Scene(), canvas);
    canvas.EndFrame();
    bench_support::FinishFrame(window->Renderer());
  }

  // The session goes before the window, and the folder last, when no session is left to use it.
  // Calling it again does no harm.
  void Stop() {
    session.reset();
    window.reset();
    fs::remove_all(dataDir);
  }
};

void BM_BareSdl_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    bench_support::BareSdlWindow window(false);
    if (!window.Renderer()) {
      state.SkipWithError("no offscreen renderer");
      break;
    }
    window.PresentClearedFrame();
  }
}

void BM_Game_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    engine::Template::ClearCache();  // a cold start parses its templates
    GameUnderTest game;
    if (!game.Start(state)) break;
    game.Frame();
    // Teardown is kept out of the figure, which covers clearing the cache, Start and one frame.
    state.PauseTiming();
    game.Stop();
    state.ResumeTiming();
  }
}

void BM_BareSdl_Frame(benchmark::State& state) {
  bench_support::BareSdlWindow window(false);
  if (!window.Renderer()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  state.SetLabel(window.RendererName());
  for (auto _ : state) window.PresentClearedFrame();
}

void BM_LoadingScreen_Frame(benchmark::State& state) {
  GameUnderTest game;
  if (!game.Start(state)) return;
  state.SetLabel(game.window->RendererName());
  for (auto _ : state) {
    if (tavrin::TavrinManager::Instance->loadEnd) {
      // The bar has filled: start again so every timed frame is a loading frame.
      state.PauseTiming();
      game.Stop();
      game.Start(state);
      state.ResumeTiming();
    }
    game.Frame();
  }
  // Read once after the loop, so it adds nothing to the frame times.
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
  game.Stop();
}

}  // namespace

BENCHMARK(BM_BareSdl_FirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Game_FirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdl_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadingScreen_Frame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
