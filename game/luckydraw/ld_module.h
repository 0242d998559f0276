#pragma once
#include "game/ui/game_module.h"

namespace tavrin {

// The lucky draw as the shell sees it (ui/game_module.h): a game of pop-ups, reached from the
// menu's phone prize in package B.
GameModule LuckyDrawModule();

}  // namespace tavrin
