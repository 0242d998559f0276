// The game's own code a frame, without drawing: the scene's frame (input, components, routines,
// tweens, the store) on the idle dice board and while the bee hops. The draw is what the other
// benches measure; this is the part the game's logic adds to it, so the goal reads against 16.7 ms.
#include <benchmark/benchmark.h>

#include "bench/support/played_game.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60;

void BM_Logic_IdleBoardFrame(benchmark::State& state) {
  bench_support::PlayedGame game("logic-bench");
  if (!game.Start(state)) return;
  game.ClearPopUps();
  for (auto _ : state) game.Session().Tick(kFrameSeconds);
}

void BM_Logic_HopFrame(benchmark::State& state) {
  bench_support::PlayedGame game("logic-bench");
  if (!game.Start(state)) return;
  engine::Node* bee = game.Find("GamePanelDice/CurrentStep");
  bool hopping = false;
  for (auto _ : state) {
    if (!hopping) {
      state.PauseTiming();
      if (!game.RollUntilTheBeeMoves(state, *bee, [&] { game.Session().Tick(kFrameSeconds); })) break;
      state.ResumeTiming();
    }
    const engine::Vec3 before = bee->LocalPosition();
    game.Session().Tick(kFrameSeconds);
    hopping = !(bee->LocalPosition() == before);
  }
}

BENCHMARK(BM_Logic_IdleBoardFrame)->Unit(benchmark::kMicrosecond);
// A fixed count: each roll's untimed lead-in (pop-ups drawn away, the tap, the wait for the first hop)
// costs far more than its timed hops, so timing until half a second adds up would take many minutes.
BENCHMARK(BM_Logic_HopFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
