#pragma once
// The prize wheel's slot of a spin and the ring as the player sees it. Rows are the twelve slots in
// ring order; a row may be forced on one spin number, and the cash and gift-card rows drop out of
// the draw once the player's balance reaches their cap.
#include <string>
#include <vector>

#include "game/core/tavrin_config.h"
#include "game/core/tavrin_manager.h"

namespace tavrin {

struct WheelDrawState {
  int playTimes = 0;  // WheelTotalPlayTimes: spins before this one
  int cash = 0;
  int amazon = 0;
  int todayExtraRewardTimes = 0;
};

// The drawn row, or -1 (logged) when no row takes part. `info` is rebuilt with each row's range.
int DrawWheelSlot(const std::vector<WheelConfig>& rows, const WheelDrawState& state,
                  std::vector<TavrinManager::Wheel_RandomInfo>& info);

// The ring as shown: package A shows (and pays) every gift-card slot as 500 gold.
std::vector<Wheel_RewardType> WheelLayout(const std::vector<WheelConfig>& rows, bool packB, std::vector<int>& rewardNum);

// A slot's amount: "1,000" for 1000 to 999999, the plain digits otherwise.
std::string GetShowNumString(int num);

}  // namespace tavrin
