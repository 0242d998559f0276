/*
 * Keeps the scratch card's progress, rewards and current card in separate store keys. Most values
 * are integers that are range-checked on reading, with a replacement chosen for each. The card
 * itself is nine cell codes joined by commas, checked part by part when read and given up as a
 * whole if one is bad. The play-times index is tied to the total play counter, which bounds both
 * its reading and its writing.
 */
#include "game/core/savers/scratch_saver.h"

#include <charconv>
#include <limits>
#include <string>

#include "engine/platform/log.h"
#include "engine/time/wall_clock.h"
#include "game/core/constants.h"
#include "game/core/savers/saver_store.h"

namespace tavrin {

namespace {

constexpr const char* kTickets = "Tavrin_ScratchToken";
constexpr const char* kTotalPlayTimes = "Tavrin_ScratchTotalPlayTimes";
constexpr const char* kLockDate = "Tavrin_ScratchLockDate";
constexpr const char* kRewardCashNeedTime = "Tavrin_ScratchRewardCashNeedTime";
constexpr const char* kScratchTimes = "Tavrin_ScratchTimes";
constexpr const char* kCardRewardNum = "Tavrin_ScratchCardRewardNum";
constexpr const char* kCardRewardIsGold = "Tavrin_ScratchCardRewardIsGold";
constexpr const char* kTargetCardIndex = "Tavrin_ScratchTargetCardIndex";
constexpr const char* kBigPrizeNum = "Tavrin_ScratchBigPrizeNum";
constexpr const char* kCardIndexs = "Tavrin_ScratchCardIndexs";
constexpr const char* kUnlockPlayTimes = "Tavrin_ScratchUnlockPlayTimes";
constexpr const char* kTicketTime = "ScratchTicketTime";

constexpr std::size_t kCardCells = 9;
constexpr std::int32_t kTargetSymbols = 10;
// A cell shows a target symbol (0..9), a plain symbol (10..19) or a reward (-3..-1).
constexpr int kLowestCellCode = -3;
// The codes from -3 to 19 have no gaps, so one range test covers the three kinds of cell.
constexpr int kHighestCellCode = 19;

void LogDamagedCard(const char* reason) {
  engine::Log::Error(std::string("Read ") + kCardIndexs + " Error : stored text " + reason + ".");
}

// One comma-separated part as a 32-bit integer: an optional '-' and digits, nothing else.
std::optional<int> ParseCell(std::string_view part) {
  int value = 0;
  const char* end = part.data() + part.size();
  const auto [ptr, ec] = std::from_chars(part.data(), end, value);
  // from_chars stops at the first character it cannot use, so "3x" gives 3 with `ptr` short of the
  // end; the second test refuses it. An empty part, a leading space or a number too large for int
  // sets `ec`.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::int32_t ScratchSaver::ScratchTickets() { return saver::GetCount(kTickets, Constants::Scratch_DefaultTickets); }
void ScratchSaver::ScratchTickets(std::int32_t value) { saver::SetNonNegative(kTickets, value); }

std::int32_t ScratchSaver::ScratchTotalPlayTimes() { return saver::GetCount(kTotalPlayTimes, 0); }
// A lower or equal value is ignored, so writing 0 does not reset the counter.
void ScratchSaver::ScratchTotalPlayTimes(std::int32_t value) { saver::SetIfGreater(kTotalPlayTimes, value); }

engine::DateTime ScratchSaver::ScratchLockDate() { return saver::GetDateTimeOrNow(kLockDate); }
void ScratchSaver::ScratchLockDate(const engine::DateTime& value) { saver::SetDateTime(kLockDate, value); }

// 2 serves both as the starting value and as the replacement for a negative stored value, matching
// what the setter stores for negative input.
std::int32_t ScratchSaver::ScratchRewardCashAsTimeIndex() { return saver::GetIntInRange(kRewardCashNeedTime, 2, 0, std::numeric_limits<std::int32_t>::max(), 2); }
void ScratchSaver::ScratchRewardCashAsTimeIndex(std::int32_t value) {
  saver::Store().SetInt(kRewardCashNeedTime, value < 0 ? 2 : value);
}

std::int32_t ScratchSaver::ScratchedTimes() { return saver::GetCount(kScratchTimes, 0); }
void ScratchSaver::ScratchedTimes(std::int32_t value) { saver::SetNonNegative(kScratchTimes, value); }

// 200 is returned while nothing is stored and also replaces a negative stored value. A stored 0 is
// valid and stays 0.
std::int32_t ScratchSaver::ScratchCardRewardNum() { return saver::GetIntInRange(kCardRewardNum, 200, 0, std::numeric_limits<std::int32_t>::max(), 200); }
void ScratchSaver::ScratchCardRewardNum(std::int32_t value) { saver::SetIfAtLeast(kCardRewardNum, value, 0); }
std::int32_t ScratchSaver::ScratchCardRewardType() { return saver::GetIntInRange(kCardRewardIsGold, -1, -3, 0, -1); }
void ScratchSaver::ScratchCardRewardType(std::int32_t value) { saver::SetInt(kCardRewardIsGold, value); }
// Valid indexes are 0 to 9. Anything else in the store is logged and replaced with 0.
std::int32_t ScratchSaver::ScratchTargetCardIndex() { return saver::GetIntInRange(kTargetCardIndex, 0, 0, kTargetSymbols - 1, 0); }
void ScratchSaver::ScratchTargetCardIndex(std::int32_t value) { saver::SetIfAtLeast(kTargetCardIndex, value, 0); }
std::int32_t ScratchSaver::ScratchBigPrizeNum() { return saver::GetCount(kBigPrizeNum, 0); }
void ScratchSaver::ScratchBigPrizeNum(std::int32_t value) { saver::SetIfAtLeast(kBigPrizeNum, value, 0); }

std::optional<std::vector<int>> ScratchSaver::ScratchCardIndexs() {
  const std::string text = saver::Store().GetString(kCardIndexs);
  if (text.empty()) return std::nullopt;
  std::vector<int> cells;
  cells.reserve(kCardCells);
  // A view into `text`, which therefore has to stay alive and unchanged while the loop runs.
  std::string_view rest = text;
  while (cells.size() < kCardCells) {
    const std::size_t comma = rest.find(',');
    // For the last part `comma` is npos, and substr(0, npos) takes all that is left.
    const std::optional<int> cell = ParseCell(rest.substr(0, comma));
    if (!cell) {
      LogDamagedCard("has a part that is not an integer");
      return std::nullopt;
    }
    if (*cell < kLowestCellCode || *cell > kHighestCellCode) {
      LogDamagedCard(("has the cell code " + std::to_string(*cell)).c_str());
      return std::nullopt;
    }
    cells.push_back(*cell);
    if (comma == std::string_view::npos) break;
    // After a trailing comma `rest` is empty, so "3,0," fails in ParseCell on its third part and
    // not in the count check below.
    rest.remove_prefix(comma + 1);
  }
  if (cells.size() < kCardCells) {
    LogDamagedCard("has fewer than nine parts");
    return std::nullopt;
  }
  return cells;
}

void ScratchSaver::ScratchCardIndexs(const std::optional<std::vector<int>>& value) {
  // A missing or short card is refused before anything is written, so the card stored earlier
  // remains.
  if (!value || value->size() < kCardCells) {
    engine::Log::Error("Save ScratchCardIndex Error : saveValue is null or not enough length.");
    return;
  }
  std::string text;
  // Cells beyond the ninth are left out. The codes are not checked here; one outside -3..19 would
  // make the next read give up the whole card.
  for (std::size_t i = 0; i < kCardCells; ++i) {
    if (i > 0) text += ',';
    text += std::to_string((*value)[i]);
  }
  saver::SetText(kCardIndexs, text);
}

std::int32_t ScratchSaver::ScratchLockPlayTimesIndex() {
  // The upper bound moves with the play counter: with 12 total plays, a stored index of 15 is
  // logged and replaced with 0.
  return saver::GetIntInRange(kUnlockPlayTimes, 0, 0, ScratchTotalPlayTimes(), 0);
}
void ScratchSaver::ScratchLockPlayTimesIndex(std::int32_t value) {
  // When both values rise, write ScratchTotalPlayTimes first. With a total still at 12, an index
  // of 13 is dropped without a message.
  saver::SetIfAtMost(kUnlockPlayTimes, value, ScratchTotalPlayTimes());
}

std::string ScratchSaver::ScratchTicketTime() { return saver::Store().GetString(kTicketTime, "2019-01-01"); }
void ScratchSaver::ScratchTicketTime(std::string_view value) { saver::SetText(kTicketTime, value); }

}  // namespace tavrin
