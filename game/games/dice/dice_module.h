#pragma once
#include "game/ui/game_module.h"

namespace tavrin {

// The dice game as the shell sees it (ui/game_module.h).
GameModule DiceModule();

}  // namespace tavrin
