#pragma once
// The pop-ups the state asks for: the reward offers a play has paid for, the phone reminder and
// the lucky draw that a stored prize reopens. Their numbers are the pop-ups' own (ui/screen_types.h
// defines those by these), and a stored pending reward names its pop-up by its number
// ("Tavrin_PendingRewards"), so they never change. The state names no other screen.
#include <cstdint>

namespace tavrin {

enum class StatePopUp : std::int32_t {
  DiceRewardPanel = 7,
  DiceSlotsPanel = 8,
  ExtraRewardPanel = 9,
  DoublePanel = 13,
  CashoutPanel = 14,
  PhonePanel = 17,
  LD_Main = 21,
  LD_Pop = 22,
};

}  // namespace tavrin
