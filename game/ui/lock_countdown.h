#pragma once
// The countdown shown on a locked side game: the label counts down "mm:ss" once a real second and,
// when it reaches zero, hands over to `done` (the game's lock check), which decides what follows.
#include <functional>

#include "engine/routine/routine.h"
#include "game/core/ledger.h"

namespace engine {
class DateTime;
class TextLabel;
}

namespace tavrin {

engine::Routine LockCountdown(engine::TextLabel* label, int seconds, std::function<void()> done);

// Whole seconds left of a lock of `length` seconds stamped at `stamp`, 0 once it is over. A stamp
// ahead of the clock (a clock put back, a damaged store) is stamped again as now through the ledger:
// the rest then lasts its own length from here, not until the clock catches up, and a gap of years
// never has to fit in an int.
int LockSecondsLeft(const engine::DateTime& stamp, const engine::DateTime& now, int length, SideGame game);

}  // namespace tavrin
