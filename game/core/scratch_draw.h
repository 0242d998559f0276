#pragma once
// The scratch card draw's row look-ups (the draw itself is TavrinManager::Random_ScratchCardReward).
#include <vector>

#include "game/core/tavrin_config.h"

namespace tavrin {

// The first row below the last whose range [start(i), start(i + 1)) holds the value, else the last
// row: a value below the first start, or at or past the last, also lands there. `rows` is not empty.
const ScratchConfig& ScratchRowByCash(const std::vector<ScratchConfig>& rows, int cash);
const ScratchConfig& ScratchRowBy777(const std::vector<ScratchConfig>& rows, int tokens);

}  // namespace tavrin
