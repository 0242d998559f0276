// The table of games. A game is a folder (games/<game>/ or luckydraw/) that describes itself in a
// GameModule, and a line here; the order is the order the simulator's bot plays them in a day.
#include <string>
#include <vector>

#include "game/games/dice/dice_module.h"
#include "game/games/scratch/scratch_module.h"
#include "game/games/slots/slots_module.h"
#include "game/games/wheel/wheel_module.h"
#include "game/luckydraw/ld_module.h"

namespace tavrin {

std::span<const GameModule> GameModules() {
  static const std::vector<GameModule> modules = {
      DiceModule(),
      SlotsModule(),
      WheelModule(),
      ScratchModule(),
      LuckyDrawModule(),
  };
  return modules;
}

const GameModule* FindGameModule(GamePanelType panel) {
  for (const GameModule& module : GameModules()) {
    if (module.panel == panel) return &module;
  }
  return nullptr;
}

std::string GamePanelTypeName(GamePanelType panel) {
  const GameModule* game = FindGameModule(panel);
  return game ? std::string(game->name) + "Panel" : "Unknown";
}

}  // namespace tavrin
