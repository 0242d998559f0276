// A pop-up over the dice board against the bare SDL floor: a frame (update and draw) while the
// exchange pop-up stands open over the board, dimming it. Offscreen, real assets; opening it is not
// timed.
#include <benchmark/benchmark.h>

#include "bench/support/played_game.h"
#include "game/core/reward_types.h"
#include "game/ui/ui_manager.h"

namespace {

void BM_Exchange_PopUpFrame(benchmark::State& state) {
  bench_support::PlayedGame game("popups-bench");
  if (!game.Start(state)) return;
  game.ClearPopUps();
  tavrin::UIManager& ui = *tavrin::UIManager::Instance;
  ui.ShowPopPanelAsync(tavrin::PopPanelType::Exchange, tavrin::ExchangeType::Token);
  // Open, and grown in to its size.
  for (int i = 0; i < 120 || (i < 1200 && ui.PendingTaskCount() > 0); ++i) game.Frame();
  if (ui.PopStack().empty() || ui.PopStack().back()->GetNode()->Name() != "PopPanel_Exchange") {
    state.SkipWithError("the exchange pop-up did not open");
    return;
  }
  for (auto _ : state) game.Frame();
}

}  // namespace

BENCHMARK(BM_Exchange_PopUpFrame)->Unit(benchmark::kMicrosecond);
