#pragma once
// The rules of the prize dial, apart from its screen: the eight cells, which of them a spin may
// give, the scripted first spins and the weighted draw, and the wheel angle that shows a cell.
#include <random>
#include <vector>

#include "game/core/savers/ld_data.h"

namespace tavrin {

// The eight cells in wheel order. The two cash amounts are drawn here, cell 1 first.
std::vector<LD_Main_DialConfig> LD_BuildDialConfigs(std::mt19937& random);

// A piece cell needs the pieces held below its limit, a cash cell the gold balance below its
// limit; other cells are always eligible.
bool LD_IsDialCellEligible(const LD_Main_DialConfig& cell, int phoneDebris, int gold);

// The cell of spin number playTime + 1: the first eligible cell scripted for that spin, else a draw
// weighted over the eligible cells. -1 when no cell can come (nothing eligible or every weight 0).
int LD_RandomDialReward(const std::vector<LD_Main_DialConfig>& cells, int playTime, int phoneDebris, int gold,
                        std::mt19937& random);

// The z rotation of the wheel, in [0, 360), that brings cell `index` under the pointer.
int LD_DialTargetAngle(int index);

}  // namespace tavrin
