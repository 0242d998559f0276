#pragma once
// The countdown shown on a locked side game: the label counts down "mm:ss" once a real second and,
// when it reaches zero, hands over to `done` (the game's lock check), which decides what follows.
#include <functional>

#include "engine/routine/routine.h"

namespace engine {
class TextLabel;
}

namespace tavrin {

engine::Routine LockCountdown(engine::TextLabel* label, int seconds, std::function<void()> done);

}  // namespace tavrin
