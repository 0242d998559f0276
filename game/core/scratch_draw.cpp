// The scratch card's reward draw on the game manager: a cash card on schedule, else 777 or gold.
#include "game/core/scratch_draw.h"

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/time/random.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/tavrin_manager.h"

namespace tavrin {

namespace {

template <typename Start>
const ScratchConfig& RowFor(const std::vector<ScratchConfig>& rows, int value, Start start) {
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    if (start(rows[i]) <= value && value < start(rows[i + 1])) return rows[i];
  }
  return rows.back();
}

}  // namespace

const ScratchConfig& ScratchRowByCash(const std::vector<ScratchConfig>& rows, int cash) {
  return RowFor(rows, cash, [](const ScratchConfig& r) { return r.RangeCashStart; });
}

const ScratchConfig& ScratchRowBy777(const std::vector<ScratchConfig>& rows, int tokens) {
  return RowFor(rows, tokens, [](const ScratchConfig& r) { return r.RangeSssStart; });
}

int TavrinManager::Random_ScratchCardReward(int& rewardType) {
  const int cash = RewardSaver::Cash();
  const int sss = RewardSaver::SpecialToken_777();
  const int dealt = ScratchSaver::ScratchedTimes();
  const int cashOn = ScratchSaver::ScratchRewardCashAsTimeIndex();
  static const std::vector<ScratchConfig> kNoRows;
  const std::vector<ScratchConfig>& rows = Game_Config ? Game_Config->ScratchConfigs : kNoRows;

  // "At or past" the scheduled card: a card dealt on schedule while the day's extra rewards are used
  // up would otherwise move the counter past the one value that is tested, and no card would ever
  // be a cash card again.
  if (dealt >= cashOn - 1 && APPSaver::TodayExtraRewardTimes() >= 1 && !rows.empty()) {
    const ScratchConfig& row = ScratchRowByCash(rows, cash);
    const int amount = engine::Random::Range(row.minCash, row.maxCash);
    const int nextCashAt = engine::Random::Range(row.minScratchTimes, row.maxScratchTimes);
    rewardType = -2;
    ledger_.KeepScratchDraw({0, nextCashAt, amount, rewardType});
    return amount;
  }
  if (rows.empty()) {
    ledger_.KeepScratchDraw({dealt + 1});
    engine::Log::Error("Random ScratchReward Error : cash is out of range.");
    rewardType = 0;
    return 1;
  }
  const ScratchConfig& row = ScratchRowBy777(rows, sss);
  const int sssWeight = SDKSaver::PackB() ? row.sssWeight : 0;
  const bool token = engine::Random::Range(0, sssWeight + row.goldWeight) < sssWeight;
  const int amount = token ? 1 : engine::Random::Range(row.minGold, row.maxGold);
  rewardType = token ? -3 : -1;
  ledger_.KeepScratchDraw({dealt + 1, std::nullopt, amount, rewardType});
  return amount;
}

}  // namespace tavrin
