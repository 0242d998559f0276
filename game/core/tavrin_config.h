#pragma once
// The tuning asset "ConfigAssets/Tavrin_Config": the reward tables of the dice board, the extra and
// special rewards, the dice slots, the scratch card, the slot machine and the prize wheel. Plain
// records whose JSON keys are the field names; enumerations are stored as their integer values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

enum class Dice_StepType : std::int32_t { Cash = 0, Gold = 1, Slots = 2, Scratch = 3, Amazon = 4, Empty = 5 };
inline constexpr std::int32_t kDiceStepTypeCount = 6;

enum class Slots_RewardType : std::int32_t {
  Gold = 0,
  Diamond = 1,
  Cash = 2,
  Gift = 3,
  Cherry = 4,
  Orange = 5,
  Watermalen = 6,
  SSS = 7,
  Null = 8,
  SS_Other = 9,
};
inline constexpr std::int32_t kSlotsRewardTypeCount = 10;

// TypeNum is the count of prize kinds, not a prize.
enum class Wheel_RewardType : std::int32_t {
  Gold = 0,
  Cash = 1,
  Scratch = 2,
  Gift = 3,
  Amazon = 4,
  WheelTicket = 5,
  TypeNum = 6,
};

const char* ToString(Dice_StepType type);
const char* ToString(Slots_RewardType type);
const char* ToString(Wheel_RewardType type);

struct DiceConfig {
  Dice_StepType stepType = Dice_StepType::Cash;
  std::int32_t MinRandomNum = 0;
  std::int32_t MaxRandomNum = 0;
  std::int32_t Weight = 0;
  std::int32_t MaxCanGetValue = 0;
};

struct ExtraBonusConfig {
  std::int32_t RangeIndex = 0;
  std::int32_t NeedTargetStep = 0;
  float CashBonusRate = 0;
  std::int32_t MinCashBonus = 0;
  std::int32_t MaxCashBonus = 0;
  float GoldBonusRate = 0;
  std::int32_t MinGoldBonus = 0;
  std::int32_t MaxGoldBonus = 0;
};

struct SpecialPropsConfig {
  std::int32_t RangeIndex = 0;
  std::int32_t MinCashReward = 0;
  std::int32_t MaxCashReward = 0;
  std::vector<float> CashMutiple;
  std::int32_t MinGoldReward = 0;
  std::int32_t MaxGoldReward = 0;
  std::vector<float> GoldMutiple;
};

struct JackpotConfig {
  float noRewardRate = 0;
  float cashRewardRate = 0;
  std::vector<std::int32_t> cashPool;
  float goldRewardRate = 0;
  std::vector<std::int32_t> goldPool;
  std::vector<float> mutiplePool;
};

struct ScratchConfig {
  std::int32_t RangeCashStart = 0;
  std::int32_t minScratchTimes = 0;
  std::int32_t maxScratchTimes = 0;
  std::int32_t minCash = 0;
  std::int32_t maxCash = 0;
  std::int32_t RangeSssStart = 0;
  std::int32_t sssWeight = 0;
  std::int32_t goldWeight = 0;
  std::int32_t minGold = 0;
  std::int32_t maxGold = 0;
};

struct SlotsConfig {
  Slots_RewardType RewardType = Slots_RewardType::Gold;
  std::int32_t Weight = 0;
  std::vector<std::int32_t> RewardThisWhereIndex;
  float RewardPercentRangeMin = 0;
  float RewardPercentRangeMax = 0;
  std::int32_t MaxCanGetValue = 0;
};

struct WheelConfig {
  Wheel_RewardType rewardType = Wheel_RewardType::Gold;
  std::int32_t rewardNum = 0;
  std::int32_t weight = 0;
  std::int32_t rewardThisWhereIndex = 0;
  std::int32_t maxCanGetValue = 0;
};

struct Tavrin_Config {
  std::vector<DiceConfig> DiceConfigs;
  std::vector<std::int32_t> CashRange;
  std::vector<ExtraBonusConfig> ExtraBonusConfigs;
  std::vector<SpecialPropsConfig> SpecialPropsConfigs;
  std::vector<JackpotConfig> JackpotConfigs;
  std::vector<ScratchConfig> ScratchConfigs;
  std::vector<SlotsConfig> SlotsConfigs;
  std::vector<WheelConfig> WheelConfigs;
};

// The asset's JSON text as records; on a fault `fault` names it and nothing is returned.
std::optional<Tavrin_Config> ParseTavrinConfig(std::string_view jsonText, std::string& fault);

// Loads the asset by resource path. A missing, unreadable or mistyped asset is logged as an error
// naming the resource and the fault, and gives nullopt.
std::optional<Tavrin_Config> LoadTavrinConfig(std::string_view resourcePath = "ConfigAssets/Tavrin_Config");

}  // namespace tavrin
