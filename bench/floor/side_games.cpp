// The slot machine and the prize wheel at their busiest against the bare SDL floor, in one run: a
// frame (update and draw) while the three reels spin, and a frame while the wheel's highlight runs
// round the ring or blinks. Offscreen, real assets; only the frames of those moments are timed, the
// tap and the prize pop-up between two spins are not.
#include <benchmark/benchmark.h>

#include "bench/support/played_game.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/slots_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/games/slots/game_panel_slots.h"
#include "game/games/wheel/game_panel_wheel.h"

namespace {

template <typename Panel>
Panel* ShowGame(bench_support::PlayedGame& game, tavrin::GamePanelType type) {
  game.ClearPopUps();
  tavrin::UIManager::Instance->ShowGamePanel(type);
  for (int i = 0; i < 60; ++i) game.Frame();
  return dynamic_cast<Panel*>(tavrin::UIManager::Instance->CurrentGamePanel());
}

void BM_Slots_ReelsFrame(benchmark::State& state) {
  bench_support::PlayedGame game("slots-bench");
  if (!game.Start(state)) return;
  const auto* slots = ShowGame<tavrin::GamePanelSlots>(game, tavrin::GamePanelType::SlotsPanel);
  if (!slots) {
    state.SkipWithError("no slot machine");
    return;
  }
  for (auto _ : state) {
    if (!slots->IsSpining()) {
      // Spin again: answer the last prize, keep the machine unlocked and the bet paid.
      state.PauseTiming();
      game.ClearPopUps();
      tavrin::SlotsSaver::SlotsLockDate(tavrin::SlotsSaver::SlotsLockDate().AddSeconds(-3601));
      tavrin::RewardSaver::Gold(100000);
      tavrin::UIManager::Instance->ShowGamePanel(tavrin::GamePanelType::DicePanel);
      ShowGame<tavrin::GamePanelSlots>(game, tavrin::GamePanelType::SlotsPanel);
      if (!game.TapWhenReachable("GamePanelSlots/btn_Spin")) {
        state.SkipWithError("the spin button never became reachable");
        break;
      }
      game.Frame();
      state.ResumeTiming();
    }
    game.Frame();
  }
}

void BM_Wheel_HighlightFrame(benchmark::State& state) {
  bench_support::PlayedGame game("wheel-bench");
  if (!game.Start(state)) return;
  const auto* wheel = ShowGame<tavrin::GamePanelWheel>(game, tavrin::GamePanelType::WheelPanel);
  if (!wheel) {
    state.SkipWithError("no wheel");
    return;
  }
  for (auto _ : state) {
    if (!wheel->IsRotating() || tavrin::TavrinManager::Instance->CanChangeGame()) {
      state.PauseTiming();
      game.ClearPopUps();
      tavrin::WheelSaver::WheelTickets(15);
      tavrin::WheelSaver::WheelLastLockDate(tavrin::WheelSaver::WheelLastLockDate().AddSeconds(-3601));
      tavrin::UIManager::Instance->ShowGamePanel(tavrin::GamePanelType::DicePanel);
      ShowGame<tavrin::GamePanelWheel>(game, tavrin::GamePanelType::WheelPanel);
      if (!game.TapWhenReachable("GamePanelWheel/btn_Speedup")) {
        state.SkipWithError("the spin button never became reachable");
        break;
      }
      game.Frame();
      state.ResumeTiming();
    }
    game.Frame();
  }
}

}  // namespace

BENCHMARK(BM_Slots_ReelsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wheel_HighlightFrame)->Unit(benchmark::kMicrosecond);
