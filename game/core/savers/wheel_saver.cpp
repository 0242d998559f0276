#include "game/core/savers/wheel_saver.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/runtime/runtime_local.h"
#include "engine/time/wall_clock.h"
#include "game/core/constants.h"
#include "game/core/savers/saver_store.h"

namespace tavrin {

namespace {

constexpr const char* kTicket = "Tavrin_WheelTicket";
constexpr const char* kLastUseDate = "Tavrin_WheelLastUseDate";
constexpr const char* kTotalPlayTimes = "Tavrin_WheelTotalPlayTimes";
constexpr const char* kLockDate = "Tavrin_WheelLockDate";
constexpr const char* kLastLockTimeIndex = "Tavrin_WheelLastLockTimeIndex";

}  // namespace

std::int32_t WheelSaver::WheelTickets() {
  const engine::DateTime now = engine::WallClock::CurrentNow();
  std::optional<engine::DateTime> stamp = saver::GetDateTime(kLastUseDate);
  if (!stamp) {
    stamp = now;
    saver::Store().SetString(kLastUseDate, now.ToString());
  }
  const std::int32_t stored = saver::GetCount(kTicket, Constants::Wheel_DefaultTickets);
  const bool refill = !stamp->IsSameDay(now);
  const std::int32_t tickets = refill ? Constants::Wheel_DefaultTickets : stored;
  // The refill stamps its day: tickets granted later that day are the player's, not refilled away by
  // the next read.
  if (refill) saver::Store().SetString(kLastUseDate, now.ToString());
  saver::SetInt(kTicket, tickets);
  // The daily refill is a balance change like a spend or a grant.
  saver::Journal("WheelTickets", stored, tickets);
  if (tickets != stored) Refilled().Emit(stored, tickets);
  return tickets;
}

engine::Signal<std::int32_t, std::int32_t>& WheelSaver::Refilled() {
  // The session's own: another session's refill is not this one's to show.
  static engine::RuntimeLocal<engine::Signal<std::int32_t, std::int32_t>> refilled;
  return *refilled;
}

void WheelSaver::WheelTickets(std::int32_t value) {
  if (value < 0) value = 0;
  // The stamp has to move with a spend, or the next read would refill. With yesterday's stamp,
  // writing 14 is compared with a fresh 15 and stamps today, so the next read today gives 14.
  if (value < WheelTickets()) saver::Store().SetString(kLastUseDate, engine::WallClock::CurrentNow().ToString());
  saver::Store().SetInt(kTicket, value);
}

std::int32_t WheelSaver::WheelTotalPlayTimes() { return saver::GetCount(kTotalPlayTimes, 0); }
void WheelSaver::WheelTotalPlayTimes(std::int32_t value) { saver::SetIfGreater(kTotalPlayTimes, value); }

engine::DateTime WheelSaver::WheelLastLockDate() { return saver::GetDateTimeOrNow(kLockDate); }
void WheelSaver::WheelLastLockDate(const engine::DateTime& value) { saver::SetDateTime(kLockDate, value); }

// -1 (no lock yet) or the spin count of the last lock, which the write rule keeps a multiple of 3.
std::int32_t WheelSaver::WheelLockTimeIndex() {
  const std::int32_t index = saver::GetInt(kLastLockTimeIndex, -1);
  // -1 is tested by itself because -1 % 3 is -1 in C++ and would count as damage.
  if (index == -1 || index % 3 == 0) return index;
  saver::LogDamaged(kLastLockTimeIndex, "stored value " + std::to_string(index) + " is not a multiple of 3", "-1");
  saver::SetInt(kLastLockTimeIndex, -1);
  return -1;
}

void WheelSaver::WheelLockTimeIndex(std::int32_t value) {
  // This turns away -1 as well; only the read's repair stores it.
  if (value % 3 != 0) {
    engine::Log::Error("Set WheelLockIndex Error : index is not 3's mutiple.");
    return;
  }
  saver::SetInt(kLastLockTimeIndex, value);
}

}  // namespace tavrin
