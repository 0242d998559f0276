/*
 * Turns the tuning asset's JSON text into one Tavrin_Config and gives its enumerations printable
 * names. LoadTavrinConfig hands ParseTavrinConfig to the shared asset loader; the parser first
 * turns the text into JSON, then takes the top-level lists through one reader, with a Read
 * function to fill the records of each record list. Those functions only name keys and fields, and
 * the reader holds any fault, so the result is either a whole config or nullopt.
 */
#include "game/core/tavrin_config.h"

#include "game/core/config_json.h"

namespace tavrin {

const char* ToString(Dice_StepType type) {
  switch (type) {
    case Dice_StepType::Cash: return "Cash";
    case Dice_StepType::Gold: return "Gold";
    case Dice_StepType::Slots: return "Slots";
    case Dice_StepType::Scratch: return "Scratch";
    case Dice_StepType::Amazon: return "Amazon";
    case Dice_StepType::Empty: return "Empty";
  }
  // Reached only by a number cast to the type that matches no enumerator. Leaving out a default
  // label lets compilers warn when a new enumerator has no case.
  return "?";
}

const char* ToString(Slots_RewardType type) {
  switch (type) {
    case Slots_RewardType::Gold: return "Gold";
    case Slots_RewardType::Diamond: return "Diamond";
    case Slots_RewardType::Cash: return "Cash";
    case Slots_RewardType::Gift: return "Gift";
    case Slots_RewardType::Cherry: return "Cherry";
    case Slots_RewardType::Orange: return "Orange";
    case Slots_RewardType::Watermalen: return "Watermalen";
    case Slots_RewardType::SSS: return "SSS";
    case Slots_RewardType::Null: return "Null";
    case Slots_RewardType::SS_Other: return "SS_Other";
  }
  return "?";
}

const char* ToString(Wheel_RewardType type) {
  switch (type) {
    case Wheel_RewardType::Gold: return "Gold";
    case Wheel_RewardType::Cash: return "Cash";
    case Wheel_RewardType::Scratch: return "Scratch";
    case Wheel_RewardType::Gift: return "Gift";
    case Wheel_RewardType::Amazon: return "Amazon";
    case Wheel_RewardType::WheelTicket: return "WheelTicket";
    // Named although it is no prize, because ReadWheel accepts its value 6 from the asset.
    case Wheel_RewardType::TypeNum: return "TypeNum";
  }
  return "?";
}

namespace {

void ReadDice(ConfigJsonReader& r, DiceConfig& row) {
  r.Enum("stepType", row.stepType, kDiceStepTypeCount, "Dice_StepType");
  r.Int("MinRandomNum", row.MinRandomNum);
  r.Int("MaxRandomNum", row.MaxRandomNum);
  r.Int("Weight", row.Weight);
  r.Int("MaxCanGetValue", row.MaxCanGetValue);
}

void ReadExtraBonus(ConfigJsonReader& r, ExtraBonusConfig& row) {
  r.Int("RangeIndex", row.RangeIndex);
  r.Int("NeedTargetStep", row.NeedTargetStep);
  r.Float("CashBonusRate", row.CashBonusRate);
  r.Int("MinCashBonus", row.MinCashBonus);
  r.Int("MaxCashBonus", row.MaxCashBonus);
  r.Float("GoldBonusRate", row.GoldBonusRate);
  r.Int("MinGoldBonus", row.MinGoldBonus);
  r.Int("MaxGoldBonus", row.MaxGoldBonus);
}

void ReadSpecialProps(ConfigJsonReader& r, SpecialPropsConfig& row) {
  r.Int("RangeIndex", row.RangeIndex);
  r.Int("MinCashReward", row.MinCashReward);
  r.Int("MaxCashReward", row.MaxCashReward);
  r.FloatList("CashMutiple", row.CashMutiple);
  r.Int("MinGoldReward", row.MinGoldReward);
  r.Int("MaxGoldReward", row.MaxGoldReward);
  r.FloatList("GoldMutiple", row.GoldMutiple);
}

void ReadJackpot(ConfigJsonReader& r, JackpotConfig& row) {
  r.Float("noRewardRate", row.noRewardRate);
  r.Float("cashRewardRate", row.cashRewardRate);
  r.IntList("cashPool", row.cashPool);
  r.Float("goldRewardRate", row.goldRewardRate);
  r.IntList("goldPool", row.goldPool);
  r.FloatList("mutiplePool", row.mutiplePool);
}

// One row serves two separate look-ups: ScratchRowByCash goes by RangeCashStart, ScratchRowBy777
// by RangeSssStart. Both compare a row's start with the next row's, so each column has to rise
// down the list. With cash starts 0 and 100 and token starts 0 and 10, cash 150 picks the second
// row while 4 tokens pick the first.
void ReadScratch(ConfigJsonReader& r, ScratchConfig& row) {
  r.Int("RangeCashStart", row.RangeCashStart);
  r.Int("minScratchTimes", row.minScratchTimes);
  r.Int("maxScratchTimes", row.maxScratchTimes);
  r.Int("minCash", row.minCash);
  r.Int("maxCash", row.maxCash);
  r.Int("RangeSssStart", row.RangeSssStart);
  r.Int("sssWeight", row.sssWeight);
  r.Int("goldWeight", row.goldWeight);
  r.Int("minGold", row.minGold);
  r.Int("maxGold", row.maxGold);
}

void ReadSlots(ConfigJsonReader& r, SlotsConfig& row) {
  // JSON keys are case-sensitive: this one has a capital R, the wheel's has a small one.
  r.Enum("RewardType", row.RewardType, kSlotsRewardTypeCount, "Slots_RewardType");
  r.Int("Weight", row.Weight);
  r.IntList("RewardThisWhereIndex", row.RewardThisWhereIndex);
  r.Float("RewardPercentRangeMin", row.RewardPercentRangeMin);
  r.Float("RewardPercentRangeMax", row.RewardPercentRangeMax);
  r.Int("MaxCanGetValue", row.MaxCanGetValue);
}

void ReadWheel(ConfigJsonReader& r, WheelConfig& row) {
  // The argument is a count, one more than the highest value: 6 + 1 = 7 lets 0 to 6 through,
  // TypeNum included.
  r.Enum("rewardType", row.rewardType, static_cast<std::int32_t>(Wheel_RewardType::TypeNum) + 1, "Wheel_RewardType");
  r.Int("rewardNum", row.rewardNum);
  r.Int("weight", row.weight);
  r.Int("rewardThisWhereIndex", row.rewardThisWhereIndex);
  r.Int("maxCanGetValue", row.maxCanGetValue);
}

}  // namespace

std::optional<Tavrin_Config> ParseTavrinConfig(std::string_view jsonText, std::string& fault) {
  const std::optional<nlohmann::json> json = ParseConfigJson(jsonText, fault);
  if (!json) return std::nullopt;
  // Collects the reader's fault apart from the caller's text, which receives it only when the read
  // fails.
  std::string readFault;
  ConfigJsonReader r(*json, "", readFault);
  Tavrin_Config config;
  r.RecordList("DiceConfigs", config.DiceConfigs, ReadDice);
  r.IntList("CashRange", config.CashRange);
  r.RecordList("ExtraBonusConfigs", config.ExtraBonusConfigs, ReadExtraBonus);
  r.RecordList("SpecialPropsConfigs", config.SpecialPropsConfigs, ReadSpecialProps);
  r.RecordList("JackpotConfigs", config.JackpotConfigs, ReadJackpot);
  r.RecordList("ScratchConfigs", config.ScratchConfigs, ReadScratch);
  r.RecordList("SlotsConfigs", config.SlotsConfigs, ReadSlots);
  r.RecordList("WheelConfigs", config.WheelConfigs, ReadWheel);
  // Tested once, after all the lists: a fault in any of them drops the records already read, so a
  // caller never gets a half-filled config.
  if (!r.Ok()) {
    fault = readFault;
    return std::nullopt;
  }
  return config;
}

std::optional<Tavrin_Config> LoadTavrinConfig(std::string_view resourcePath) {
  return LoadConfigAsset<Tavrin_Config>(resourcePath, ParseTavrinConfig);
}

}  // namespace tavrin
