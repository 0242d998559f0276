/*
 * Works on a table of cells that the caller holds: one function builds the table, one tests a cell
 * against the player's holdings, and the draw uses that test both for its scripted pass and for
 * its weighted pass. The draw answers with an index into the table it was given, and the angle
 * function turns that index into a wheel position, so the table order must match the order of the
 * cells on the wheel.
 */
#include "game/luckydraw/ld_dial_rules.h"

namespace tavrin {

std::vector<LD_Main_DialConfig> LD_BuildDialConfigs(std::mt19937& random) {
  std::uniform_int_distribution<int> cents(200, 499);
  using Type = LD_DialRewardType;
  // Both draws advance the caller's generator, so later spins from the same generator depend on
  // these two calls and their order.
  const int cashA = cents(random);
  const int cashB = cents(random);
  return {
      {Type::PhoneDebris, 1, 500, 5, 79},  {Type::Cash, cashA, 1000, 3, 9000}, {Type::PhoneDebris, 2, 500, -1, 79},
      {Type::Gold, 5000, 1000, 4, -1},     {Type::PhoneDebris, 10, 0, 2, 79},  {Type::Cash, cashB, 1000, -1, 9000},
      {Type::PhoneDebris, 20, 0, 1, 79},   {Type::Gold, 10000, 1000, -1, -1},
  };
}

bool LD_IsDialCellEligible(const LD_Main_DialConfig& cell, int phoneDebris, int gold) {
  switch (cell._RewardType) {
    case LD_DialRewardType::PhoneDebris: return phoneDebris < cell._MaxValue;
    case LD_DialRewardType::Cash: return gold < cell._MaxValue;
    default: return true;
  }
}

int LD_RandomDialReward(const std::vector<LD_Main_DialConfig>& cells, int playTime, int phoneDebris, int gold,
                        std::mt19937& random) {
  // playTime counts finished spins, so a player with 0 looks for a cell scripted for spin 1.
  const int spin = playTime + 1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i]._RewardBlackboxIndex == spin && LD_IsDialCellEligible(cells[i], phoneDebris, gold)) {
      return static_cast<int>(i);
    }
  }
  std::vector<Random_DialInfo> ranges(cells.size());
  int total = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!LD_IsDialCellEligible(cells[i], phoneDebris, gold) || cells[i]._RewardWeight <= 0) continue;
    // Ranges are half-open and lie end to end. With weights 500, 1000 and 500 and the second cell
    // ineligible, they are [0, 500) and [500, 1000); a draw of 500 picks the third cell.
    ranges[i] = {true, total, total + cells[i]._RewardWeight};
    total += cells[i]._RewardWeight;
  }
  // An empty range has nothing to draw from: asking for a number in [0, 0) would be undefined.
  if (total <= 0) return -1;
  // The distribution includes both ends, hence total - 1.
  const int r = std::uniform_int_distribution<int>(0, total - 1)(random);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].hasThis && r >= ranges[i].startNum && r < ranges[i].endNum) return static_cast<int>(i);
  }
  return -1;
}

int LD_DialTargetAngle(int index) {
  // Index 3 gives 135 and index 8 wraps to 0. The remainder keeps the sign of the index, so -1
  // gives -45, which is lifted to 315.
  const int angle = (index * 45) % 360;
  return angle < 0 ? angle + 360 : angle;
}

}  // namespace tavrin
