#pragma once
// The slot machine's saved state: the play counter and its lock.
#include <cstdint>

#include "engine/time/date_time.h"

namespace tavrin {

class SlotsSaver {
 public:
  // Stored only when it is not above SlotsTotalPlayTimes.
  static std::int32_t SlotsLockPlayTimeIndex();
  static void SlotsLockPlayTimeIndex(std::int32_t value);

  // Never decreases.
  static std::int32_t SlotsTotalPlayTimes();
  static void SlotsTotalPlayTimes(std::int32_t value);

  // The current date-time until first written; reading writes nothing.
  static engine::DateTime SlotsLockDate();
  static void SlotsLockDate(const engine::DateTime& value);
};

}  // namespace tavrin
