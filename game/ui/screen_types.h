#pragma once
// The game panels and the sprite atlases by number. A game panel's number is stored as the current
// one ("Tavrin_GamePanel"); a new game takes the next free one in its module
// (GamePanelType{4}). Pop-ups are a kind of their own (core/panel_types.h), so the two never share
// a number.
#include <cstdint>

#include "game/core/panel_types.h"

namespace tavrin {

enum class GamePanelType : std::int32_t { ScratchPanel = 0, DicePanel = 1, SlotsPanel = 2, WheelPanel = 3 };

enum class SpriteAtlasType : std::int32_t {
  FlyReward = 0,
  Bee = 1,
  Dice = 2,
  DiceStep = 3,
  Menu = 4,
  PanelReward = 5,
  Scratch = 6,
  Pack_EN = 7,
  Pack_PT = 8,
};

}  // namespace tavrin
