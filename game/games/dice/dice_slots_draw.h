#pragma once
// The dice slots bonus drawn before its reels move: the weighted pick of a spin's result from the
// jackpot row of the player's cash range (the line of symbols a miss stops on is the reels' own,
// ui/dice_slots_reel.h).
#include <array>

#include "game/core/reward_types.h"
#include "game/core/tavrin_config.h"

namespace tavrin {

// A miss gives (Cash, 0, 0) with `isGold` set; a win gives the pool's amount and a multiple drawn
// from `mutiplePool`, `isGold` telling gold from cash. A pool the win needs that is empty is a
// configuration fault: logged, and the spin misses.
PopRewardPanelData DrawDiceSlotsReward(const JackpotConfig& row, bool& isGold);

}  // namespace tavrin
