#pragma once
// The prize wheel's saved state: the daily tickets, the play counter and the lock.
#include <cstdint>

#include "engine/scene/signal.h"
#include "engine/time/date_time.h"

namespace tavrin {

class WheelSaver {
 public:
  // Refilled to 15 on every read on a calendar day other than that of the last spend, so tickets
  // granted on such a day last only until the next read. A write below the current count (a spend)
  // moves the spend stamp to today. The write does not save: it reaches disk with the next save.
  static std::int32_t WheelTickets();
  static void WheelTickets(std::int32_t value);
  // Emitted by the read that refilled the tickets, with the count before and after, so the refill
  // reaches the screens like any other change of the balance.
  static engine::Signal<std::int32_t, std::int32_t>& Refilled();

  // Never decreases.
  static std::int32_t WheelTotalPlayTimes();
  static void WheelTotalPlayTimes(std::int32_t value);

  // The current date-time until first written; reading writes nothing.
  static engine::DateTime WheelLastLockDate();
  static void WheelLastLockDate(const engine::DateTime& value);

  // The wheel locks after every third spin, so only multiples of 3 are stored (-1 until the first).
  static std::int32_t WheelLockTimeIndex();
  static void WheelLockTimeIndex(std::int32_t value);
};

}  // namespace tavrin
