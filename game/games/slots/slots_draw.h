#pragma once
// The slot machine's outcome, drawn before the reels move: the spins forced in package B, then the
// weighted draw whose capped shares fall through to the next share that may still pay.
#include <cstdint>
#include <map>

#include "game/core/tavrin_config.h"

namespace tavrin {

// What the draw reads of the player, taken when the spin is paid.
struct SlotsDrawState {
  int spinNumber = 0;  // SlotsTotalPlayTimes, already counting this spin
  int cash = 0;
  int diamond = 0;
  int fruits = 0;
  int todayExtraRewardTimes = 0;
  bool packB = false;
};

// `rows` maps every outcome to its tuning row. Writes the amount to `num` (gold and diamonds as a
// share of `useNum`, cash in hundredths, 1 for a gift or a fruit, 0 for a no-win). A table that
// lacks an outcome's row is a tuning fault: it is logged and the spin is a no-win.
Slots_RewardType DrawSlotsReward(const std::map<std::int32_t, SlotsConfig>& rows, const SlotsDrawState& state,
                                 int useNum, int& num);

}  // namespace tavrin
