#pragma once
// The dice board's rules that do not depend on drawing: the cash range of a balance, the deal of a
// new track layout and the weighted landing draw over the steps ahead. Pure functions over the
// tuning tables and the engine's random source, so the board panel and the tests share them.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "game/core/tavrin_config.h"

namespace tavrin {

inline constexpr int kDiceTrackLength = 26;

using DiceConfigMap = std::map<std::int32_t, DiceConfig>;
using DiceLayout = std::array<std::int32_t, kDiceTrackLength>;

// `DiceConfigs` keyed by step type; a repeated type is logged and the first record wins.
DiceConfigMap MapDiceConfigs(const std::vector<DiceConfig>& configs);

// The 0-based cash range of `cash`: the first threshold from the second on that is at least the
// balance gives its position minus one; above every threshold gives the last position.
int CashRangeIndex(const std::vector<std::int32_t>& cashRange, std::int32_t cash);

// A new layout: step 0 empty, the five reward kinds dealt at random positions 1..25 in the counts
// their records draw (no gift-card steps in package A), the rest empty. A kind without a record is
// logged and the layout stays all empty.
DiceLayout DealDiceLayout(const DiceConfigMap& configs, bool packB);

struct LandingDraw {
  int steps = 0;  // steps to move: 1.. or 0 when no step could be drawn
  Dice_StepType type = Dice_StepType::Empty;
};

struct LandingContext {
  std::int32_t currentStep = 0;
  std::int32_t cash = 0;
  std::int32_t amazon = 0;
};

// The landing draw: a weighted pick of a step kind among those in the five steps ahead (the start
// square counting as empty once the window would pass the end), then a uniform pick of its steps.
LandingDraw DrawLanding(const DiceLayout& layout, const DiceConfigMap& configs, const LandingContext& context);

}  // namespace tavrin
