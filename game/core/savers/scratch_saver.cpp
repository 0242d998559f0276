#include "game/core/savers/scratch_saver.h"

#include <charconv>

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

void LogDamagedCard(const char* reason) {
  engine::Log::Error(std::string("Read ") + kCardIndexs + " Error : stored text " + reason + ".");
}

// One comma-separated part as a 32-bit integer: an optional '-' and digits, nothing else.
std::optional<int> ParseCell(std::string_view part) {
  int value = 0;
  const char* end = part.data() + part.size();
  const auto [ptr, ec] = std::from_chars(part.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::int32_t ScratchSaver::ScratchTickets() { return saver::GetInt(kTickets, Constants::Scratch_DefaultTickets); }
void ScratchSaver::ScratchTickets(std::int32_t value) { saver::SetNonNegative(kTickets, value); }

std::int32_t ScratchSaver::ScratchTotalPlayTimes() { return saver::GetInt(kTotalPlayTimes, 0); }
void ScratchSaver::ScratchTotalPlayTimes(std::int32_t value) { saver::SetIfGreater(kTotalPlayTimes, value); }

engine::DateTime ScratchSaver::ScratchLockDate() { return saver::GetDateTimeOrNow(kLockDate); }
void ScratchSaver::ScratchLockDate(const engine::DateTime& value) { saver::SetDateTime(kLockDate, value); }

std::int32_t ScratchSaver::ScratchRewardCashAsTimeIndex() { return saver::GetInt(kRewardCashNeedTime, 2); }
void ScratchSaver::ScratchRewardCashAsTimeIndex(std::int32_t value) {
  saver::Store().SetInt(kRewardCashNeedTime, value < 0 ? 2 : value);
}

std::int32_t ScratchSaver::ScratchedTimes() { return saver::GetInt(kScratchTimes, 0); }
void ScratchSaver::ScratchedTimes(std::int32_t value) { saver::SetNonNegative(kScratchTimes, value); }

std::int32_t ScratchSaver::ScratchCardRewardNum() { return saver::GetInt(kCardRewardNum, 200); }
void ScratchSaver::ScratchCardRewardNum(std::int32_t value) { saver::SetIfAtLeast(kCardRewardNum, value, 0); }
std::int32_t ScratchSaver::ScratchCardRewardType() { return saver::GetInt(kCardRewardIsGold, -1); }
void ScratchSaver::ScratchCardRewardType(std::int32_t value) { saver::SetInt(kCardRewardIsGold, value); }
std::int32_t ScratchSaver::ScratchTargetCardIndex() { return saver::GetInt(kTargetCardIndex, 0); }
void ScratchSaver::ScratchTargetCardIndex(std::int32_t value) { saver::SetIfAtLeast(kTargetCardIndex, value, 0); }
std::int32_t ScratchSaver::ScratchBigPrizeNum() { return saver::GetInt(kBigPrizeNum, 0); }
void ScratchSaver::ScratchBigPrizeNum(std::int32_t value) { saver::SetIfAtLeast(kBigPrizeNum, value, 0); }

std::optional<std::vector<int>> ScratchSaver::ScratchCardIndexs() {
  const std::string text = saver::Store().GetString(kCardIndexs);
  if (text.empty()) return std::nullopt;
  std::vector<int> cells;
  cells.reserve(kCardCells);
  std::string_view rest = text;
  while (cells.size() < kCardCells) {
    const std::size_t comma = rest.find(',');
    const std::optional<int> cell = ParseCell(rest.substr(0, comma));
    if (!cell) {
      LogDamagedCard("has a part that is not an integer");
      return std::nullopt;
    }
    cells.push_back(*cell);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (cells.size() < kCardCells) {
    LogDamagedCard("has fewer than nine parts");
    return std::nullopt;
  }
  return cells;
}

void ScratchSaver::ScratchCardIndexs(const std::optional<std::vector<int>>& value) {
  if (!value || value->size() < kCardCells) {
    engine::Log::Error("Save ScratchCardIndex Error : saveValue is null or not enough length.");
    return;
  }
  std::string text;
  for (std::size_t i = 0; i < kCardCells; ++i) {
    if (i > 0) text += ',';
    text += std::to_string((*value)[i]);
  }
  saver::SetText(kCardIndexs, text);
}

std::int32_t ScratchSaver::ScratchLockPlayTimesIndex() { return saver::GetInt(kUnlockPlayTimes, 0); }
void ScratchSaver::ScratchLockPlayTimesIndex(std::int32_t value) {
  saver::SetIfAtMost(kUnlockPlayTimes, value, ScratchTotalPlayTimes());
}

std::string ScratchSaver::ScratchTicketTime() { return saver::Store().GetString(kTicketTime, "2019-01-01"); }
void ScratchSaver::ScratchTicketTime(std::string_view value) { saver::SetText(kTicketTime, value); }

}  // namespace tavrin
