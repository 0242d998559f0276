/*
 * Picks the slot a wheel spin lands on and builds the ring the player sees, both from the same
 * configuration rows, so an index from the draw fits the layout too. The TavrinManager methods
 * collect the saved balances and counters and pass them to the free functions. The draw goes by
 * the rows' own types: package A's swap of gift cards for gold happens only in the layout, so the
 * gift-card cap still applies there.
 */
#include "game/games/wheel/wheel_draw.h"

#include "engine/platform/log.h"
#include "engine/time/random.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/savers/wheel_saver.h"

namespace tavrin {

namespace {

constexpr int kPackAGiftCardGold = 500;

// The caps are strict: with maxCanGetValue 5, a balance of 4 keeps the row in and 5 drops it.
bool TakesPart(const WheelConfig& row, const WheelDrawState& state) {
  switch (row.rewardType) {
    case Wheel_RewardType::Amazon: return state.amazon < row.maxCanGetValue;
    case Wheel_RewardType::Cash: return state.cash < row.maxCanGetValue && state.todayExtraRewardTimes >= 1;
    default: return true;
  }
}

}  // namespace

int DrawWheelSlot(const std::vector<WheelConfig>& rows, const WheelDrawState& state,
                  std::vector<TavrinManager::Wheel_RandomInfo>& info) {
  info.clear();
  int total = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const WheelConfig& row = rows[i];
    // Tested before the caps, so a forced row wins even when its balance is full. Returning here
    // leaves info with only the rows before it.
    if (row.rewardThisWhereIndex == state.playTimes + 1) return static_cast<int>(i);
    if (!TakesPart(row, state)) {
      // The empty entry keeps info aligned with rows, because the loop below returns its own index
      // as the slot.
      info.push_back({false, 0, 0});
      continue;
    }
    // Weights 10 and 20 with a capped row between them give 0-10, nothing, 10-30; a draw of 10
    // picks row 0.
    info.push_back({true, total, total + row.weight});
    total += row.weight;
  }
  const int r = engine::Random::Range(0, total);
  // Both ends count, so a value on a boundary belongs to the earlier row.
  for (std::size_t i = 0; i < info.size(); ++i) {
    if (info[i].hasThis && info[i].startIndex <= r && r <= info[i].endIndex) return static_cast<int>(i);
  }
  engine::Log::Error("Random Wheel Reward Error : no reward random.");
  return -1;
}

std::vector<Wheel_RewardType> WheelLayout(const std::vector<WheelConfig>& rows, bool packB, std::vector<int>& rewardNum) {
  std::vector<Wheel_RewardType> kinds;
  rewardNum.clear();
  for (const WheelConfig& row : rows) {
    const bool shownAsGold = !packB && row.rewardType == Wheel_RewardType::Amazon;
    kinds.push_back(shownAsGold ? Wheel_RewardType::Gold : row.rewardType);
    rewardNum.push_back(shownAsGold ? kPackAGiftCardGold : row.rewardNum);
  }
  return kinds;
}

std::string GetShowNumString(int num) {
  std::string text = std::to_string(num);
  // 12345 has five digits, so the comma goes in at position 2: "12,345".
  if (num >= 1000 && num <= 999999) text.insert(text.size() - 3, ",");
  return text;
}

int TavrinManager::Random_WheelReward() {
  static const std::vector<WheelConfig> kNone;
  const WheelDrawState state{WheelSaver::WheelTotalPlayTimes(), RewardSaver::Cash(), RewardSaver::Amazon(),
                             APPSaver::TodayExtraRewardTimes()};
  return DrawWheelSlot(Game_Config ? Game_Config->WheelConfigs : kNone, state, list_index_info);
}

std::vector<Wheel_RewardType> TavrinManager::GetWheelRewardConfig(std::vector<int>& rewardNum) const {
  static const std::vector<WheelConfig> kNone;
  return WheelLayout(Game_Config ? Game_Config->WheelConfigs : kNone, SDKSaver::PackB(), rewardNum);
}

}  // namespace tavrin
