#pragma once
// The screens of the game by number. Game panels and pop-ups share one number space (game panels
// 0..3, pop-ups 4..22) so one map keyed by the number holds both.
#include <cstdint>
#include <string_view>

namespace tavrin {

enum class GamePanelType : std::int32_t { ScratchPanel = 0, DicePanel = 1, SlotsPanel = 2, WheelPanel = 3 };

enum class PopPanelType : std::int32_t {
  SignPanel = 4,
  SettingPanel = 5,
  ExchangePanel = 6,
  DiceRewardPanel = 7,
  DiceSlotsPanel = 8,
  ExtraRewardPanel = 9,
  ShopPanel = 10,
  Random = 11,
  BuyDiceEnergy = 12,
  DoublePanel = 13,
  CashoutPanel = 14,
  Tips = 15,
  Rateus = 16,
  PhonePanel = 17,
  Exchange = 18,
  ExchangeTask = 19,
  Terms = 20,
  LD_Main = 21,
  LD_Pop = 22,
};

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

// "DicePanel" for GamePanelType::DicePanel; used in log messages.
std::string_view GamePanelTypeName(GamePanelType type);

}  // namespace tavrin
