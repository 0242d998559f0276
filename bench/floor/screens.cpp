// The game's screens against the bare SDL floor, in one run: start-up to the first presented
// frame, and the cost of one frame (update and draw) on the busiest screens. Offscreen, with the
// real assets. The peak resident memory of the process is reported beside the loading screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/offscreen_game.h"
#include "engine/res/template.h"
#include "game/core/tavrin_manager.h"

namespace {


double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void BM_BareSdl_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    bench_support::BareSdlWindow window(bench_support::GameTarget());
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
    bench_support::OffscreenGame game("screens-bench");
    if (!game.Start(state)) break;
    game.Frame();
    state.PauseTiming();
    game.Stop();
    state.ResumeTiming();
  }
}

void BM_LoadingScreen_Frame(benchmark::State& state) {
  bench_support::OffscreenGame game("screens-bench");
  if (!game.Start(state)) return;
  for (auto _ : state) {
    if (tavrin::TavrinManager::Instance->LoadEnd()) {
      // The bar has filled: start again so every timed frame is a loading frame.
      state.PauseTiming();
      game.Stop();
      game.Start(state);
      state.ResumeTiming();
    }
    game.Frame();
  }
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
  game.Stop();
}

}  // namespace

BENCHMARK(BM_BareSdl_FirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Game_FirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadingScreen_Frame)->Unit(benchmark::kMicrosecond);
