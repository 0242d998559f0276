#pragma once
// The scratch card's saved state: tickets, the play counter and lock, the cash-reward schedule, the
// current card and the daily-reset stamp.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/date_time.h"

namespace tavrin {

class ScratchSaver {
 public:
  static std::int32_t ScratchTickets();
  static void ScratchTickets(std::int32_t value);

  // Never decreases.
  static std::int32_t ScratchTotalPlayTimes();
  static void ScratchTotalPlayTimes(std::int32_t value);

  // The current date-time until first written; reading writes nothing.
  static engine::DateTime ScratchLockDate();
  static void ScratchLockDate(const engine::DateTime& value);

  // Negative values become 2. The write does not save: it reaches disk with the next save of any key.
  static std::int32_t ScratchRewardCashAsTimeIndex();
  static void ScratchRewardCashAsTimeIndex(std::int32_t value);

  static std::int32_t ScratchedTimes();
  static void ScratchedTimes(std::int32_t value);
  // Any value, -1 until a card reward was drawn.
  static std::int32_t ScratchCardRewardType();
  static void ScratchCardRewardType(std::int32_t value);
  // The three below drop negative values.
  static std::int32_t ScratchCardRewardNum();
  static void ScratchCardRewardNum(std::int32_t value);
  static std::int32_t ScratchTargetCardIndex();
  static void ScratchTargetCardIndex(std::int32_t value);
  static std::int32_t ScratchBigPrizeNum();
  static void ScratchBigPrizeNum(std::int32_t value);

  // The nine cells of the current card, stored as "3,0,1,4,2,2,0,1,3"; nullopt when there is no card
  // or the stored text is damaged.
  static std::optional<std::vector<int>> ScratchCardIndexs();
  static void ScratchCardIndexs(const std::optional<std::vector<int>>& value);

  // Stored only when it is not above ScratchTotalPlayTimes.
  static std::int32_t ScratchLockPlayTimesIndex();
  static void ScratchLockPlayTimesIndex(std::int32_t value);

  // The daily-reset stamp, a date-time text ("2019-01-01" until the first reset).
  static std::string ScratchTicketTime();
  static void ScratchTicketTime(std::string_view value);
};

}  // namespace tavrin
