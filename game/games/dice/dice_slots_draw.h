#pragma once
// The dice slots bonus drawn before its reels move: the weighted pick of a spin's result from the
// jackpot row of the player's cash range, and the mixed line of symbols a miss stops on.
#include <array>

#include "game/core/reward_types.h"
#include "game/core/tavrin_config.h"

namespace tavrin {

// A miss gives (Cash, 0, 0) with `isGold` set; a win gives the pool's amount and a multiple drawn
// from `mutiplePool`, `isGold` telling gold from cash. A pool the win needs that is empty is a
// configuration fault: logged, and the spin misses.
PopRewardPanelData DrawDiceSlotsReward(const JackpotConfig& row, bool& isGold);

// Symbol positions for the left, middle and right reels that never all match: the left and middle
// are drawn freely; the right is drawn again while it would complete a line of three. Needs at
// least two symbols.
std::array<int, 3> DrawDiceSlotsMissLine(int symbolCount);

}  // namespace tavrin
