#pragma once
// The dice board's saved state: the piece's step, the dealt board, the gift countdown, the energy and
// its refill clock, and the play counter.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/time/date_time.h"

namespace tavrin {

class DiceSaver {
 public:
  // 0..25; any other value is logged and stored as 0.
  static std::int32_t DiceCurrentStep();
  static void DiceCurrentStep(std::int32_t value);

  // The Dice_StepType of each of the 26 board steps, stored as 26 digits; nullopt when no board was
  // dealt or the stored text is damaged (the board then deals a new one).
  static std::optional<std::vector<int>> DiceRewardEveryStep();
  static void DiceRewardEveryStep(const std::optional<std::vector<int>>& value);

  static std::int32_t DiceNextGiftTime();
  static void DiceNextGiftTime(std::int32_t value);

  // A gift the countdown raised and nothing has paid yet.
  static bool DiceHasGift();
  static void DiceHasGift(bool value);

  // Energy, clamped to 0..Constants::DiceMaxLife.
  static std::int32_t DiceLife();
  static void DiceLife(std::int32_t value);

  // Never decreases.
  static std::int32_t DiceTotalPlayTimes();
  static void DiceTotalPlayTimes(std::int32_t value);

  // The last natural energy refill; the first read stores the current date-time.
  static engine::DateTime LastRevertEnergyDate();
  static void LastRevertEnergyDate(const engine::DateTime& value);
};

}  // namespace tavrin
