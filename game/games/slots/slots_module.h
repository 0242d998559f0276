#pragma once
#include "game/ui/game_module.h"

namespace tavrin {

// The slots game as the shell sees it (ui/game_module.h).
GameModule SlotsModule();

}  // namespace tavrin
