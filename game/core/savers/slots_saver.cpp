/*
 * Keeps the slot machine's saved values in the saver store, with no copy in memory; the play total
 * is the upper bound for the lock index on both read and write.
 */
#include "game/core/savers/slots_saver.h"

#include "game/core/savers/saver_store.h"

namespace tavrin {

namespace {

constexpr const char* kUnlockPlayTimes = "Tavrin_SlotsUnlockPlayTimes";
constexpr const char* kTotalPlayTimes = "Tavrin_SlotsTotalPlayTimes";
constexpr const char* kLockDate = "Tavrin_SlotsLockDate";

}  // namespace

std::int32_t SlotsSaver::SlotsLockPlayTimeIndex() {
  return saver::GetIntInRange(kUnlockPlayTimes, 0, 0, SlotsTotalPlayTimes(), 0);
}
// The total has to be raised before an index that equals it: with 5 plays stored, 6 is above the
// bound.
void SlotsSaver::SlotsLockPlayTimeIndex(std::int32_t value) {
  saver::SetIfAtMost(kUnlockPlayTimes, value, SlotsTotalPlayTimes());
}

std::int32_t SlotsSaver::SlotsTotalPlayTimes() { return saver::GetCount(kTotalPlayTimes, 0); }
void SlotsSaver::SlotsTotalPlayTimes(std::int32_t value) { saver::SetIfGreater(kTotalPlayTimes, value); }

engine::DateTime SlotsSaver::SlotsLockDate() { return saver::GetDateTimeOrNow(kLockDate); }
void SlotsSaver::SlotsLockDate(const engine::DateTime& value) { saver::SetDateTime(kLockDate, value); }

}  // namespace tavrin
