#pragma once
// The reward kinds and pop-up payload records that the ledger, the games and the reward pop-ups
// share. Payloads travel boxed in std::any through UIManager::ShowPopPanelAsync.
#include <cstdint>
#include <string>

namespace tavrin {

enum class PopRewardPanel_RewardType : std::int32_t {
  Cash = 0,
  Gold = 1,
  Extra = 2,
  ExtraCash = 3,
  ExtraGold = 4,
  SignGold = 5,
  SignCash = 6,
};

enum class PopDoublePanel_RewardType : std::int32_t {
  Gold = 0,
  Diamond = 1,
  Cherry = 2,
  Orange = 3,
  Watermalen = 4,
  SSS = 5,
  ScratchTicket = 6,
  Amazon = 7,
  WheelTicket = 8,
  SignScratchTicket = 9,
  TypeNum = 10,
};

enum class MenuFlyTarget : std::int32_t {
  Gold = 0,
  Cash = 1,
  Amazon = 2,
  ScratchTicket = 3,
  SSS = 4,
  Orange = 5,
  Cherry = 6,
  Watermalen = 7,
  Diamond = 8,
  WheelTicket = 9,
};

enum class SpecialTokenType : std::int32_t { ScratchToken = 0, SlotsToken = 1, DiceToken = 2, Null = 3 };

enum class ExchangeType : std::int32_t { Cash = 0, Token = 1 };

struct PopRewardPanelData {
  PopRewardPanel_RewardType _rewardType = PopRewardPanel_RewardType::Cash;
  std::int32_t _rewardNum = 0;
  float _rewardMutiple = 1.0f;
};

struct PopDoublePanelData {
  PopDoublePanel_RewardType _rewardType = PopDoublePanel_RewardType::Gold;
  std::int32_t _rewardNum = 0;
};

struct PopTipsPanelData {
  std::string _content;
  float _time = 0;
};

}  // namespace tavrin
