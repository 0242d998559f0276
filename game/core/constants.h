#pragma once
// Fixed numbers the savers and the games share.
#include <cstdint>

namespace tavrin {

struct Constants {
  static constexpr std::int32_t DiceMaxLife = 20;
  static constexpr std::int32_t DiceMaxBrickIndex = 25;  // 26 board steps, 0..25
  static constexpr std::int32_t RevertDiceLifeTimePer = 60;  // seconds per naturally refilled energy point
  static constexpr std::int32_t Scratch_DefaultTickets = 20;
  static constexpr std::int32_t Wheel_DefaultTickets = 15;  // per calendar day
  static constexpr std::int32_t DayMaxExtraRewardTimes = 30;
  static constexpr std::int32_t Default_GoldNum = 3000;
};

}  // namespace tavrin
