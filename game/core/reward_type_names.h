#pragma once
// The enumeration names of the reward kinds, as log texts, ad labels and sprite names spell them;
// the number for a value outside the enumeration.
#include <string>

#include "game/core/reward_types.h"

namespace tavrin {

std::string RewardTypeName(PopRewardPanel_RewardType type);
std::string RewardTypeName(PopDoublePanel_RewardType type);

}  // namespace tavrin
