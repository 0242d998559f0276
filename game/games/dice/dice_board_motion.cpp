#include "game/games/dice/dice_board_motion.h"

#include <algorithm>
#include <array>

namespace tavrin {

namespace {

constexpr BeeFacing kDownLeft{false, -1};
constexpr BeeFacing kDownRight{false, 1};
constexpr BeeFacing kUpLeft{true, -1};
constexpr BeeFacing kUpRight{true, 1};

// Index = step. The platform positions in GamePanelDice.json are laid out so that every hop goes
// the way this table says; change both together.
constexpr std::array<BeeFacing, 26> kFacing = {
    kUpRight,                                          // 0, from 25
    kDownLeft,  kDownLeft, kDownLeft, kDownRight,      // 1..4
    kDownLeft,  kDownRight, kDownLeft, kDownRight,     // 5..8
    kDownRight, kDownRight, kDownRight, kUpLeft,       // 9..12
    kDownRight, kUpLeft,    kUpLeft,   kUpLeft,        // 13..16
    kUpLeft,    kUpRight,   kUpLeft,   kUpRight,       // 17..20
    kUpLeft,    kUpRight,   kUpRight,  kUpRight,       // 21..24
    kUpRight,                                          // 25
};

}  // namespace

BeeFacing BeeFacingAt(int stepIndex) {
  if (stepIndex < 0 || stepIndex >= static_cast<int>(kFacing.size())) return kFacing[0];
  return kFacing[static_cast<std::size_t>(stepIndex)];
}

engine::Vec3 HopPosition(engine::Vec3 start, engine::Vec3 end, float progress, float upMaxY) {
  const float t = std::clamp(progress, 0.0f, 1.0f);
  const float height = (t <= 0.5f ? t : 1 - t) * upMaxY;
  return start + (end - start) * t + engine::Vec3{0, height, 0};
}

}  // namespace tavrin
