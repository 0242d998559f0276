// The lucky-draw screen against the bare SDL floor: one frame (update and draw) of the full-height
// page at rest and while the dial turns, its busiest moment. Offscreen, real assets; reaching the
// turn (loading, opening the page, taking the last reward) is not timed.
#include <benchmark/benchmark.h>

#include "bench/support/played_game.h"
#include "game/core/tavrin_manager.h"
#include "game/luckydraw/ld_main.h"
#include "game/luckydraw/ld_pop.h"
#include "game/ui/ui_manager.h"

namespace {

// The game past loading with the lucky-draw page open on top; null (benchmark skipped) if it did not open.
tavrin::LD_Main* OpenPage(bench_support::PlayedGame& game, benchmark::State& state) {
  if (!game.Start(state)) return nullptr;
  tavrin::UIManager::Instance->ShowPopPanelAsync(tavrin::PopPanelType::LD_Main);
  for (int i = 0; i < 60; ++i) game.Frame();
  if (!tavrin::LD_Main::Instance) state.SkipWithError("the lucky-draw screen did not open");
  return tavrin::LD_Main::Instance;
}

void BM_LuckyDraw_IdleFrame(benchmark::State& state) {
  bench_support::PlayedGame game("luckydraw-bench");
  if (!OpenPage(game, state)) return;
  for (auto _ : state) game.Frame();
}

void BM_LuckyDraw_SpinFrame(benchmark::State& state) {
  bench_support::PlayedGame game("luckydraw-bench");
  tavrin::LD_Main* main = OpenPage(game, state);
  if (!main) return;
  tavrin::UIManager& ui = *tavrin::UIManager::Instance;
  const engine::CanvasStats before = game.Canvas().Stats();
  for (auto _ : state) {
    if (!main->IsRotating()) {
      state.PauseTiming();
      // Take the last spin's reward off the page (and anything the start-up put over it).
      for (int i = 0; i < 240 && ui.PopStack().back() != main; ++i) {
        if (ui.PendingTaskCount() == 0 && ui.PopStack().back() == tavrin::LD_Pop::Instance) {
          tavrin::LD_Pop::Instance->OnClaim();
        } else if (ui.PendingTaskCount() == 0) {
          ui.CloseTopPopPanelAsync();
        }
        game.Frame();
      }
      if (!main->StartDial()) {
        state.SkipWithError("the dial found no cell");
        break;
      }
      state.ResumeTiming();
    }
    game.Frame();
  }
  // What the canvas did, per timed frame (the untimed frames that take each reward count too):
  // the pixels redrawn and the textures it had to make.
  const engine::CanvasStats stats = game.Canvas().Stats();
  const auto perFrame = [](std::uint64_t count) {
    return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
  };
  state.counters["redrawn_px"] = perFrame(stats.pixelsRedrawn - before.pixelsRedrawn);
  state.counters["rasterisations"] = perFrame(stats.rasterisations - before.rasterisations);
  state.counters["text_renders"] = perFrame(stats.textRenders - before.textRenders);
}

}  // namespace

BENCHMARK(BM_LuckyDraw_IdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuckyDraw_SpinFrame)->Unit(benchmark::kMicrosecond);
