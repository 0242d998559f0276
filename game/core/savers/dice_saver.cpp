/*
 * Keeps the dice game's state in the saver store under string keys. Single values go through
 * shared helpers with a default or a range, while the board is packed into one text with a digit
 * per step. The board's setter and getter must agree on that format; when the getter gives
 * nullopt, the caller has no board to restore and needs a new one.
 */
#include "game/core/savers/dice_saver.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"
#include "engine/time/wall_clock.h"
#include "game/core/constants.h"
#include "game/core/savers/saver_store.h"
#include "game/core/tavrin_config.h"

namespace tavrin {

namespace {

constexpr const char* kStep = "Tavrin_DiceStep";
constexpr const char* kRewardEveryStep = "Tavrin_DiceRewardEveryStep";
constexpr const char* kNextGiftTime = "Tavrin_DiceNextGiftTime";
constexpr const char* kHasGift = "Tavrin_DiceHasGift";
constexpr const char* kLife = "Tavrin_DiceLife";
constexpr const char* kTotalPlayTimes = "Tavrin_DiceTotalPlayTimes";
constexpr const char* kLastRevertEnergyDate = "Tavrin_DiceLastRevertEnergyDate";

// Steps count from 0, so a last index of 25 makes 26 steps.
constexpr std::size_t kBoardSteps = Constants::DiceMaxBrickIndex + 1;

}  // namespace

std::int32_t DiceSaver::DiceCurrentStep() { return saver::GetIntInRange(kStep, 0, 0, Constants::DiceMaxBrickIndex, 0); }

void DiceSaver::DiceCurrentStep(std::int32_t value) {
  // A bad step goes back to the start, not to the nearest end: 26 becomes 0, not 25.
  if (value < 0 || value > Constants::DiceMaxBrickIndex) {
    engine::Log::Error("Set Tavrin_DiceCurrentStep Error : value is out of index.");
    value = 0;
  }
  saver::SetInt(kStep, value);
}

std::optional<std::vector<int>> DiceSaver::DiceRewardEveryStep() {
  const std::string text = saver::Store().GetString(kRewardEveryStep);
  // No text is the normal state before the first deal, so nothing is logged, unlike the damaged
  // cases below.
  if (text.empty()) return std::nullopt;
  if (text.size() != kBoardSteps) {
    engine::Log::Error("Read SaveDiceStepReward Error : lose data.");
    return std::nullopt;
  }
  std::vector<int> steps;
  steps.reserve(kBoardSteps);
  for (const char c : text) {
    if (c < '0' || c > '9') {
      engine::Log::Error(std::string("Read ") + kRewardEveryStep + " Error : stored text has a non-digit part.");
      return std::nullopt;
    }
    // A digit may still name no step type. Only good steps have been pushed so far, so the
    // vector's size is the index of the bad one.
    if (c - '0' >= kDiceStepTypeCount) {
      saver::LogDamaged(kRewardEveryStep, "step " + std::to_string(steps.size()) + " holds " + std::string(1, c) +
                                              ", which is no step type", "a new board");
      return std::nullopt;
    }
    steps.push_back(c - '0');
  }
  return steps;
}

void DiceSaver::DiceRewardEveryStep(const std::optional<std::vector<int>>& value) {
  // A refused board returns before any write, so the stored one stays as it was.
  if (!value || value->size() != kBoardSteps) {
    engine::Log::Error("Save SaveDiceStepReward Error : lose data.");
    return;
  }
  // One character a step: a value of two digits (or a sign) would shift every later step and the
  // board would read back as lost, so such a board is refused whole.
  if (std::any_of(value->begin(), value->end(), [](int v) { return v < 0 || v > 9; })) {
    engine::Log::Error("Save SaveDiceStepReward Error : a step value is not a single digit.");
    return;
  }
  std::string text;
  text.reserve(kBoardSteps);
  // Values 0, 2, 1 become "021"; the getter subtracts '0' to get them back.
  for (const int v : *value) text.push_back(static_cast<char>('0' + v));
  saver::SetText(kRewardEveryStep, text);
}

std::int32_t DiceSaver::DiceNextGiftTime() { return saver::GetCount(kNextGiftTime, 2); }
void DiceSaver::DiceNextGiftTime(std::int32_t value) { saver::SetNonNegative(kNextGiftTime, value); }

bool DiceSaver::DiceHasGift() { return saver::GetBool(kHasGift, false); }
void DiceSaver::DiceHasGift(bool value) { saver::SetBool(kHasGift, value); }

// Energy defaults to full. The limits apply on reading as well as writing, so a stored amount
// above the maximum is cut when read.
std::int32_t DiceSaver::DiceLife() { return saver::GetIntClamped(kLife, Constants::DiceMaxLife, 0, Constants::DiceMaxLife); }
void DiceSaver::DiceLife(std::int32_t value) { saver::SetInt(kLife, std::clamp(value, 0, Constants::DiceMaxLife)); }

std::int32_t DiceSaver::DiceTotalPlayTimes() { return saver::GetCount(kTotalPlayTimes, 0); }
// A value not above the stored total is dropped, so a write with an older count cannot lower it.
void DiceSaver::DiceTotalPlayTimes(std::int32_t value) { saver::SetIfGreater(kTotalPlayTimes, value); }

engine::DateTime DiceSaver::LastRevertEnergyDate() {
  // Storing the first read's time fixes the start of the refill clock; an unsaved "now" would move
  // forward with every read.
  return saver::GetDateTimeOrStore(kLastRevertEnergyDate, engine::WallClock::CurrentNow());
}

void DiceSaver::LastRevertEnergyDate(const engine::DateTime& value) { saver::SetDateTime(kLastRevertEnergyDate, value); }

}  // namespace tavrin
