// The scratch card while a finger drags over its cover (the stroke stamped into the erase mask, the
// mask streamed to its texture and the card drawn), against the bare SDL floor, in one run.
// Offscreen, real assets; the frames that resolve a cleared card and deal the next are not timed.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/bare_sdl.h"
#include "bench/support/played_game.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/games/scratch/game_panel_scratch.h"
#include "game/ui/ui_manager.h"

namespace {

// The finger's path: a sweep across the cover that comes back, a little lower each way.
engine::Vec2 FingerAt(engine::Vec3 centre, int step) {
  const float t = static_cast<float>(step % 120) / 120.0f;
  const float x = std::sin(t * 6.2831853f) * 260.0f;
  const float y = 260.0f - static_cast<float>(step % 360) * (520.0f / 360.0f);
  return {centre.x + x, centre.y + y};
}

void BM_Scratch_DragFrame(benchmark::State& state) {
  bench_support::PlayedGame game("scratch-bench");
  if (!game.Start(state)) return;
  tavrin::UIManager& ui = *tavrin::UIManager::Instance;
  game.ClearPopUps();
  ui.ShowGamePanel(tavrin::GamePanelType::ScratchPanel);
  for (int i = 0; i < 10; ++i) game.Frame();
  auto* panel = dynamic_cast<tavrin::GamePanelScratch*>(ui.CurrentGamePanel());
  engine::Node* cover = game.Find("img_Mask");
  if (!panel || !cover) {
    state.SkipWithError("the scratch card did not open");
    return;
  }
  const engine::Vec3 centre = cover->WorldPosition();
  engine::InputRouter& input = game.Session().Input();
  int step = 0;
  bool pressed = false;
  for (auto _ : state) {
    if (!pressed || panel->IsClearing()) {
      // A new card under a new press: let the cleared one resolve, answer its reward, keep the
      // panel free of its rest and its ticket offer.
      state.PauseTiming();
      if (pressed) {
        input.PointerUp(FingerAt(centre, step));
        game.Frame();
      }
      for (int i = 0; i < 120 && panel->IsClearing(); ++i) game.Frame();
      game.ClearPopUps();
      tavrin::ScratchSaver::ScratchTickets(100);
      tavrin::ScratchSaver::ScratchLockDate(engine::DateTime::FromCivil(2000, 1, 1, 0, 0, 0));
      ui.ShowGamePanel(tavrin::GamePanelType::DicePanel);
      ui.ShowGamePanel(tavrin::GamePanelType::ScratchPanel);
      for (int i = 0; i < 3; ++i) game.Frame();
      step = 0;
      input.PointerDown(FingerAt(centre, step));
      game.Frame();
      pressed = true;
      state.ResumeTiming();
    }
    input.PointerMove(FingerAt(centre, ++step));
    game.Frame();
  }
}

}  // namespace

BENCHMARK(BM_Scratch_DragFrame)->Unit(benchmark::kMicrosecond);
