#pragma once
#include "game/ui/game_module.h"

namespace tavrin {

// The scratch game as the shell sees it (ui/game_module.h).
GameModule ScratchModule();

}  // namespace tavrin
