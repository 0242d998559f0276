#pragma once
// The offscreen game past its loading screen, with what a benchmark needs to reach a busy moment:
// taps on controls once they can be reached, and the pop-ups cleared away between two moments.
#include <string>

#include "bench/support/offscreen_game.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/ui_manager.h"

namespace bench_support {

class PlayedGame : public OffscreenGame {
 public:
  using OffscreenGame::OffscreenGame;

  bool Start(benchmark::State& state) {
    if (!OffscreenGame::Start(state)) return false;
    for (int i = 0; i < 1200 && !tavrin::TavrinManager::Instance->LoadEnd(); ++i) Frame();
    return true;
  }

  // Closes every pop-up (a reward, the terms and the reward their exits offer) until half a
  // second passes with none, so the game in front is idle again.
  void ClearPopUps() {
    tavrin::UIManager& ui = *tavrin::UIManager::Instance;
    for (int i = 0, quiet = 0; i < 1200 && quiet < 30; ++i) {
      const bool idle = ui.PopStack().empty() && ui.PendingTaskCount() == 0;
      if (!idle && ui.PendingTaskCount() == 0) ui.CloseTopPopPanelAsync();
      quiet = idle ? quiet + 1 : 0;
      Frame();
    }
  }

  // A roll on the dice board: the last landing answered, the energy refilled, the roll tapped, and
  // `frame` run until the bee leaves its step. False, with the benchmark marked failed, when the roll
  // button never became reachable.
  template <typename Frame>
  bool RollUntilTheBeeMoves(benchmark::State& state, const engine::Node& bee, Frame frame) {
    ClearPopUps();
    tavrin::DiceSaver::DiceLife(20);
    if (!TapWhenReachable("BtnRoll")) {
      state.SkipWithError("the roll button never became reachable");
      return false;
    }
    const engine::Vec3 resting = bee.LocalPosition();
    for (int i = 0; i < 600 && bee.LocalPosition() == resting; ++i) frame();
    return true;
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

}  // namespace bench_support
