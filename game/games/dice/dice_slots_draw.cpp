/*
 * Decides a dice slots spin in one weighted draw between a miss, gold and cash.
 * GetRandomDiceSlotsReward finds the jackpot row for the player's cash range and hands it to
 * DrawDiceSlotsReward, which picks the amount and the multiple from that row's pools. A missing
 * row or an empty pool is logged and ends as a miss.
 */
#include "game/games/dice/dice_slots_draw.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/time/random.h"
#include "game/core/tavrin_manager.h"

namespace tavrin {

namespace {

// The pointer leads into the caller's list and must not outlive it; an empty list gives nullptr.
template <typename T>
const T* UniformPick(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

PopRewardPanelData Miss() { return {PopRewardPanel_RewardType::Cash, 0, 0}; }

}  // namespace

PopRewardPanelData DrawDiceSlotsReward(const JackpotConfig& row, bool& isGold) {
  const float a = row.noRewardRate;
  const float b = a + row.goldRewardRate;
  // The rates need not add up to 1 or 100, because the draw spans their sum: with 50, 30 and 20, a
  // is 50 and b is 80, so 65 wins gold and 85 wins cash.
  const float r = engine::Random::Range(0.0f, b + row.cashRewardRate);
  isGold = true;
  if (r < a) return Miss();
  const bool gold = r < b;
  const std::vector<std::int32_t>& pool = gold ? row.goldPool : row.cashPool;
  const std::int32_t* amount = UniformPick(pool);
  const float* multiple = UniformPick(row.mutiplePool);
  if (!amount || !multiple) {
    const char* emptyList = amount ? "mutiplePool" : gold ? "goldPool" : "cashPool";
    engine::Log::Error(std::string("Get DiceSlotsReward Error : ") + emptyList + " is empty.");
    return Miss();
  }
  isGold = gold;
  return {gold ? PopRewardPanel_RewardType::Gold : PopRewardPanel_RewardType::Cash, *amount, *multiple};
}

PopRewardPanelData TavrinManager::GetRandomDiceSlotsReward(bool& isGold) {
  const int index = Get_Config_DiceRewardRangeIndex();
  if (!Game_Config || index < 0 || index >= static_cast<int>(Game_Config->JackpotConfigs.size())) {
    engine::Log::Error("Get DiceSlotsReward Error : no JackpotConfigs row for cash range " + std::to_string(index) +
                       ".");
    isGold = true;
    return Miss();
  }
  return DrawDiceSlotsReward(Game_Config->JackpotConfigs[static_cast<std::size_t>(index)], isGold);
}

}  // namespace tavrin
