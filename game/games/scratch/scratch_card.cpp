/*
 * Deals the nine cells, formats the big-prize figure and measures how far a cell lies from a
 * stroke. DealScratchCard places the reward first, then the target symbols, then plain symbols in
 * the rest, with used keeping a cell from being filled twice.
 */
#include "game/games/scratch/scratch_card.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/time/random.h"

namespace tavrin {

namespace {

constexpr int kBigPrizes[] = {500, 1000, 100000, 200000};

}  // namespace

ScratchCardDeal DealScratchCard(int rewardType, const std::array<int, kScratchCellCount>& previous) {
  ScratchCardDeal deal;
  deal.cells = previous;
  std::vector<int> used;
  const int rewardCell = engine::Random::Range(0, kScratchCellCount);
  used.push_back(rewardCell);
  if (rewardType == -1 || rewardType == -2 || rewardType == -3) {
    deal.cells[static_cast<std::size_t>(rewardCell)] = rewardType;
    deal.rewardCell = rewardCell;
  }
  deal.target = engine::Random::Range(0, kScratchSymbolCount);
  // The upper bound is exclusive, as in the cell draws, so there are one or two matches. With the
  // reward at most three of nine cells are taken, so the redraw below can find a free one.
  const int matches = engine::Random::Range(1, 3);
  for (int m = 0; m < matches; ++m) {
    int cell = 0;
    do {
      cell = engine::Random::Range(0, kScratchCellCount);
    } while (std::find(used.begin(), used.end(), cell) != used.end());
    used.push_back(cell);
    deal.cells[static_cast<std::size_t>(cell)] = deal.target;
  }
  for (int cell = 0; cell < kScratchCellCount; ++cell) {
    if (std::find(used.begin(), used.end(), cell) != used.end()) continue;
    deal.cells[static_cast<std::size_t>(cell)] = engine::Random::Range(0, kScratchSymbolCount) + 10;
  }
  deal.bigPrize = kBigPrizes[engine::Random::Range(0, 4)];
  return deal;
}

std::string ScratchBigPrizeText(int bigPrize) {
  switch (bigPrize) {
    case 1000: return "1,000";
    case 100000: return "100,000";
    case 200000: return "200,000";
    default: return "500";
  }
}

float DistancePoint2Line(engine::Vec2 point, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 segment = b - a;
  const float lengthSquared = segment.x * segment.x + segment.y * segment.y;
  // A stroke that has not moved has a squared length of zero, which must not reach the division
  // below.
  if (!(lengthSquared > 0)) return (point - a).Length();
  const float t = ((point.x - a.x) * segment.x + (point.y - a.y) * segment.y) / lengthSquared;
  if (t <= 0) return (point - a).Length();
  if (t >= 1) return (point - b).Length();
  return (point - (a + segment * t)).Length();
}

}  // namespace tavrin
