// The dice board against the bare SDL floor, in one run: a frame (update and draw) at rest, while
// the bee hops, and a frame while the dice slots reels spin. Offscreen, real assets; only
// the frames of those moments are timed, the roll or the pop-up that leads to them is not.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/played_game.h"
#include "game/core/tavrin_manager.h"
#include "game/games/dice/pop_panel_dice_slots.h"
#include "game/ui/ui_manager.h"

namespace {

// The board with nothing to do: the bee at rest, no pop-up, only the board's own idle animations.
void BM_DiceBoard_IdleFrame(benchmark::State& state) {
  bench_support::PlayedGame game("dice-bench");
  if (!game.Start(state)) return;
  game.ClearPopUps();
  for (auto _ : state) game.Frame();
}

void BM_DiceBoard_HopFrame(benchmark::State& state) {
  bench_support::PlayedGame game("dice-bench");
  if (!game.Start(state)) return;
  engine::Node* bee = game.Find("GamePanelDice/CurrentStep");
  bool hopping = false;
  for (auto _ : state) {
    if (!hopping) {
      state.PauseTiming();
      if (!game.RollUntilTheBeeMoves(state, *bee, [&] { game.Frame(); })) break;
      state.ResumeTiming();
    }
    const engine::Vec3 before = bee->LocalPosition();
    game.Frame();
    hopping = !(bee->LocalPosition() == before);
  }
}

void BM_DiceSlots_SpinFrame(benchmark::State& state) {
  bench_support::PlayedGame game("dice-bench");
  if (!game.Start(state)) return;
  engine::Node* slotsNode = nullptr;
  const tavrin::PopPanel_DiceSlots* slots = nullptr;
  for (auto _ : state) {
    if (!slots || !slots->IsSpining()) {
      // A fresh showing has a free spin: open the pop-up again and spin.
      state.PauseTiming();
      game.ClearPopUps();
      tavrin::UIManager::Instance->ShowPopPanelAsync(tavrin::PopPanelType::DiceSlotsPanel);
      if (!game.TapWhenReachable("PopPanel_DiceSlots/btn_Spin")) {
        state.SkipWithError("the slots spin button never became reachable");
        break;
      }
      game.Frame();
      slotsNode = slotsNode ? slotsNode : game.Find("PopPanel_DiceSlots");
      slots = slotsNode ? slotsNode->GetComponent<tavrin::PopPanel_DiceSlots>() : nullptr;
      state.ResumeTiming();
    }
    game.Frame();
  }
}

}  // namespace

BENCHMARK(BM_DiceBoard_IdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiceBoard_HopFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiceSlots_SpinFrame)->Unit(benchmark::kMicrosecond);
