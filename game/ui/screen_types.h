#pragma once
// The screens and the sprite atlases by number. A game panel's number is stored as the current
// one ("Tavrin_GamePanel"); a new game takes the next free one in its module (GamePanelType{4}),
// and the next free pop-up numbers for its pop-ups (PopPanelType{23}). Game panels and pop-ups are
// kinds apart, so the two never share a number. The pop-ups the state asks for take their numbers
// from the state's own list (core/state_pop_up.h).
#include <cstdint>

#include "game/core/state_pop_up.h"

namespace tavrin {

enum class GamePanelType : std::int32_t { ScratchPanel = 0, DicePanel = 1, SlotsPanel = 2, WheelPanel = 3 };

enum class PopPanelType : std::int32_t {
  SignPanel = 4,
  SettingPanel = 5,
  ExchangePanel = 6,
  DiceRewardPanel = static_cast<std::int32_t>(StatePopUp::DiceRewardPanel),
  DiceSlotsPanel = static_cast<std::int32_t>(StatePopUp::DiceSlotsPanel),
  ExtraRewardPanel = static_cast<std::int32_t>(StatePopUp::ExtraRewardPanel),
  ShopPanel = 10,
  Random = 11,
  BuyDiceEnergy = 12,
  DoublePanel = static_cast<std::int32_t>(StatePopUp::DoublePanel),
  CashoutPanel = static_cast<std::int32_t>(StatePopUp::CashoutPanel),
  Tips = 15,
  Rateus = 16,
  PhonePanel = static_cast<std::int32_t>(StatePopUp::PhonePanel),
  Exchange = 18,
  ExchangeTask = 19,
  Terms = 20,
  LD_Main = static_cast<std::int32_t>(StatePopUp::LD_Main),
  LD_Pop = static_cast<std::int32_t>(StatePopUp::LD_Pop),
};

// The pop-up the state asked for.
constexpr PopPanelType PopUpOf(StatePopUp popUp) { return static_cast<PopPanelType>(popUp); }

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
