#include "game/ui/pop_fly_reward.h"

namespace tavrin {

void Pop_FlyReward::Init() {}

}  // namespace tavrin
