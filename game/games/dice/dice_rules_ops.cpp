// The dice board's configuration look-ups and energy arithmetic on the game manager.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/platform/log.h"
#include "engine/time/wall_clock.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/games/dice/dice_rules.h"

namespace tavrin {

std::map<std::int32_t, DiceConfig> TavrinManager::GetConfig_Dice() const {
  if (!Game_Config) return {};
  return MapDiceConfigs(Game_Config->DiceConfigs);
}

// Gives -1 when CashRange is empty, which is why callers check the lower bound before using the
// index as a row.
int TavrinManager::Get_Config_DiceRewardRangeIndex() const {
  if (!Game_Config) return 0;
  return CashRangeIndex(Game_Config->CashRange, RewardSaver::Cash());
}

int TavrinManager::Get_Config_NextGiftStep() const {
  const int index = Get_Config_DiceRewardRangeIndex();
  if (!Game_Config || index < 0 || index >= static_cast<int>(Game_Config->ExtraBonusConfigs.size())) {
    engine::Log::Error("Get NextGiftStep Error : no ExtraBonusConfigs row for cash range " + std::to_string(index) + ".");
    // The fallback is 1 because the dice panel takes a stored count of 0 as the sign that a gift
    // is due.
    return 1;
  }
  return Game_Config->ExtraBonusConfigs[static_cast<std::size_t>(index)].NeedTargetStep;
}

int TavrinManager::Get_OfflineDiceLifeAndNextRevertTime(int& nextNeedseconds) {
  constexpr int kSecondsPerUnit = 60;
  const engine::DateTime now = engine::WallClock::CurrentNow();
  // A clock turned back gives a negative span: it credits nothing and the next unit is a full minute
  // away (a negative remainder would otherwise push it beyond a minute).
  const auto seconds = std::max<std::int64_t>(
      0, static_cast<std::int64_t>(std::trunc(now.SecondsSince(DiceSaver::LastRevertEnergyDate()))));
  const std::int64_t units = seconds / kSecondsPerUnit;
  const std::int64_t rest = seconds % kSecondsPerUnit;
  if (seconds >= kSecondsPerUnit) ledger_.RefillEnergy(units, now.AddSeconds(-static_cast<double>(rest)));
  nextNeedseconds = static_cast<int>(kSecondsPerUnit - rest);
  return DiceSaver::DiceLife();
}

int TavrinManager::AddEnergyNatural(int value) {
  ledger_.RefillEnergy(value, engine::WallClock::CurrentNow());
  return DiceSaver::DiceLife();
}

void TavrinManager::RaiseGift() {
  hasGift = true;
  ledger_.SetGift(true);
}

bool TavrinManager::TakeGift() {
  if (!hasGift || APPSaver::TodayExtraRewardTimes() <= 0) return false;
  hasGift = false;
  ledger_.SetGift(false);
  return true;
}

}  // namespace tavrin
