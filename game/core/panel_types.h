#pragma once
// The pop-ups by number: the state asks for the reward pop-ups and the phone reminder by these, and
// a stored pending reward names its pop-up by its number.
#include <cstdint>

namespace tavrin {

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

}  // namespace tavrin
