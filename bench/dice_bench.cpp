// The dice board's busiest moments against the bare SDL floor, in one run: a frame (update and
// draw) while the bee hops, and a frame while the dice slots reels spin. Offscreen, real assets; only
// the frames of those moments are timed, the roll or the pop-up that leads to them is not.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/offscreen_game.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/games/dice/pop_panel_dice_slots.h"
#include "game/ui/ui_manager.h"

namespace {

// The game past its loading screen, with the board's helpers for reaching a hop or a spin.
class DiceBoardUnderTest : public bench_support::OffscreenGame {
 public:
  DiceBoardUnderTest() : OffscreenGame("dice-bench") {}

  bool Start(benchmark::State& state) {
    if (!OffscreenGame::Start(state)) return false;
    for (int i = 0; i < 1200 && !tavrin::TavrinManager::Instance->LoadEnd(); ++i) Frame();
    return true;
  }

  // Closes every pop-up (the landing's reward, the terms and the reward their exits offer) until
  // half a second passes with none, so the board is idle again.
  void ClearPopUps() {
    tavrin::UIManager& ui = *tavrin::UIManager::Instance;
    for (int i = 0, quiet = 0; i < 1200 && quiet < 30; ++i) {
      const bool idle = ui.PopStack().empty() && ui.PendingTaskCount() == 0;
      if (!idle && ui.PendingTaskCount() == 0) ui.CloseTopPopPanelAsync();
      quiet = idle ? quiet + 1 : 0;
      Frame();
    }
  }

  // Frames until `path` can be tapped, then taps it; false if it never could be.
  bool TapWhenReachable(const std::string& path) {
    for (int i = 0; i < 600; ++i) {
      engine::Node* node = Find(path);
      if (node && node->IsShownInHierarchy() && Session().Input().IsReachable(*node)) {
        Session().Input().Tap(node->WorldBounds().Center());
        return true;
      }
      Frame();
    }
    return false;
  }

};

void BM_BareSdl_Frame(benchmark::State& state) { bench_support::RunBareSdlFrames(state, false); }

void BM_DiceBoard_HopFrame(benchmark::State& state) {
  DiceBoardUnderTest game;
  if (!game.Start(state)) return;
  engine::Node* bee = game.Find("GamePanelDice/CurrentStep");
  bool hopping = false;
  for (auto _ : state) {
    if (!hopping) {
      // Roll again: answer the last landing, refill the energy, tap and wait for the first hop.
      state.PauseTiming();
      game.ClearPopUps();
      tavrin::DiceSaver::DiceLife(20);
      if (!game.TapWhenReachable("BtnRoll")) {
        state.SkipWithError("the roll button never became reachable");
        break;
      }
      const engine::Vec3 resting = bee->LocalPosition();
      for (int i = 0; i < 600 && bee->LocalPosition() == resting; ++i) game.Frame();
      state.ResumeTiming();
    }
    const engine::Vec3 before = bee->LocalPosition();
    game.Frame();
    hopping = !(bee->LocalPosition() == before);
  }
}

void BM_DiceSlots_SpinFrame(benchmark::State& state) {
  DiceBoardUnderTest game;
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

BENCHMARK(BM_BareSdl_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiceBoard_HopFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiceSlots_SpinFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
