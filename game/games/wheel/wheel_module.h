#pragma once
#include "game/ui/game_module.h"

namespace tavrin {

// The wheel game as the shell sees it (ui/game_module.h).
GameModule WheelModule();

}  // namespace tavrin
