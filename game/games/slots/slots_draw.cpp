#include "game/games/slots/slots_draw.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/platform/log.h"
#include "engine/time/random.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/savers/slots_saver.h"
#include "game/core/tavrin_manager.h"

namespace tavrin {

namespace {

using Kind = Slots_RewardType;

// The order in which a forced spin looks for its row, and the order of the weighted shares (the
// last two swap places between them).
constexpr std::array<Kind, kSlotsRewardTypeCount> kForcedOrder = {
    Kind::Gold, Kind::Cash, Kind::Diamond, Kind::Gift, Kind::Cherry, Kind::Orange, Kind::Watermalen, Kind::SSS,
    Kind::SS_Other, Kind::Null};
constexpr std::array<Kind, kSlotsRewardTypeCount> kShareOrder = {
    Kind::Gold, Kind::Cash, Kind::Diamond, Kind::Gift, Kind::Cherry, Kind::Orange, Kind::Watermalen, Kind::SSS,
    Kind::Null, Kind::SS_Other};

// The outcome a row stands for as it pays out: the "777" share is shown and paid as a no-win.
Kind Reward(const SlotsConfig& row, int useNum, int& num) {
  switch (row.RewardType) {
    case Kind::Gold:
    case Kind::Diamond:
      num = static_cast<int>(engine::Random::Range(row.RewardPercentRangeMin, row.RewardPercentRangeMax) *
                             static_cast<float>(useNum));
      return row.RewardType;
    case Kind::Cash:
      num = static_cast<int>(engine::Random::Range(row.RewardPercentRangeMin, row.RewardPercentRangeMax) * 100.0f);
      return Kind::Cash;
    case Kind::Gift:
    case Kind::Cherry:
    case Kind::Orange:
    case Kind::Watermalen:
      num = 1;
      return row.RewardType;
    case Kind::SS_Other:
      num = 0;
      return Kind::SS_Other;
    case Kind::SSS:
    case Kind::Null:
      break;
  }
  num = 0;
  return Kind::Null;
}

// Whether a drawn share may pay now; a share that may not passes the draw on to the next one.
bool MayPay(const SlotsConfig& row, const SlotsDrawState& state) {
  switch (row.RewardType) {
    case Kind::Gold: return true;
    case Kind::Cash: return state.cash < row.MaxCanGetValue;
    case Kind::Diamond: return state.diamond < row.MaxCanGetValue;
    case Kind::Gift: return state.cash < row.MaxCanGetValue && state.todayExtraRewardTimes >= 1;
    case Kind::Cherry:
    case Kind::Orange:
    case Kind::Watermalen: return state.fruits < row.MaxCanGetValue && state.packB;
    default: return false;
  }
}

}  // namespace

Slots_RewardType DrawSlotsReward(const std::map<std::int32_t, SlotsConfig>& rows, const SlotsDrawState& state,
                                 int useNum, int& num) {
  num = 0;
  std::array<const SlotsConfig*, kSlotsRewardTypeCount> row{};
  for (Kind kind : kShareOrder) {
    const auto found = rows.find(static_cast<std::int32_t>(kind));
    if (found == rows.end()) {
      engine::Log::Error(std::string("Random Slots Reward Error : SlotsConfigs has no row for ") + ToString(kind) + ".");
      return Kind::Null;
    }
    row[static_cast<std::size_t>(kind)] = &found->second;
  }
  const auto rowOf = [&row](Kind kind) -> const SlotsConfig& { return *row[static_cast<std::size_t>(kind)]; };

  if (state.packB) {
    for (Kind kind : kForcedOrder) {
      const std::vector<std::int32_t>& spins = rowOf(kind).RewardThisWhereIndex;
      if (std::find(spins.begin(), spins.end(), state.spinNumber) != spins.end()) return Reward(rowOf(kind), useNum, num);
    }
  }

  std::array<std::int64_t, kSlotsRewardTypeCount> bound{};
  std::int64_t total = 0;
  for (std::size_t i = 0; i < kShareOrder.size(); ++i) {
    total += std::max(0, rowOf(kShareOrder[i]).Weight);
    bound[i] = total;
  }
  const std::int64_t r = engine::Random::Range(0, static_cast<int>(std::min<std::int64_t>(total, INT32_MAX)));
  // The paying shares, Gold to Watermalen: the first whose bound lies above r and that may pay.
  for (std::size_t i = 0; i < 7; ++i) {
    if (r < bound[i] && MayPay(rowOf(kShareOrder[i]), state)) return Reward(rowOf(kShareOrder[i]), useNum, num);
  }
  return r < bound[8] ? Kind::Null : Kind::SS_Other;
}

Slots_RewardType TavrinManager::Random_SlotsReward(int useNum, int& num) {
  if (dic_type_slotsConfigs.empty() && Game_Config) {
    for (const SlotsConfig& row : Game_Config->SlotsConfigs) dic_type_slotsConfigs[static_cast<std::int32_t>(row.RewardType)] = row;
  }
  const SlotsDrawState state{SlotsSaver::SlotsTotalPlayTimes(), RewardSaver::Cash(), RewardSaver::Diamond(),
                             RewardSaver::SpecialToken_Fruits(), APPSaver::TodayExtraRewardTimes(), SDKSaver::PackB()};
  return DrawSlotsReward(dic_type_slotsConfigs, state, useNum, num);
}

}  // namespace tavrin
