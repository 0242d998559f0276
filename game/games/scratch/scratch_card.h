#pragma once
// The scratch card's rules that need no screen: dealing the nine cells around a drawn reward, the
// big-prize figure's text, and the distance from a cell to a stroke of the finger.
#include <array>
#include <string>

#include "engine/scene/math.h"

namespace tavrin {

constexpr int kScratchCellCount = 9;
// Target symbols and plain symbols each.
constexpr int kScratchSymbolCount = 10;
// A cell within this distance (design units) of a stroke is uncovered.
constexpr float kScratchUncoverDistance = 100;
// The card is cleared once no more than this many cells are covered.
constexpr int kScratchCoveredAtClear = 2;

// Cell codes: 0..9 target symbol n, 10..19 plain symbol n - 10, -1 gold, -2 cash, -3 one 777 token.
struct ScratchCardDeal {
  std::array<int, kScratchCellCount> cells{};
  int target = 0;
  int bigPrize = 500;
  // The cell that shows the reward, or -1 when the reward code shows on no cell.
  int rewardCell = -1;
};

// Deals a card for `rewardType` from the engine's random source. A code that is not a reward
// (0 after a tuning fault) still takes a cell, which keeps its code from `previous`.
ScratchCardDeal DealScratchCard(int rewardType, const std::array<int, kScratchCellCount>& previous);

// "500", "1,000", "100,000" or "200,000"; any other figure shows "500".
std::string ScratchBigPrizeText(int bigPrize);

// Distance from `point` to the segment from `a` to `b`: to the foot of the perpendicular when it
// falls inside the segment, else to the nearer end.
float DistancePoint2Line(engine::Vec2 point, engine::Vec2 a, engine::Vec2 b);

}  // namespace tavrin
