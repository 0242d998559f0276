/*
 * Keeps app-wide player state in the key-value store behind static getter and setter pairs, with
 * no copy held in the class, so each getter goes back to the store. Getters supply a default for
 * an absent value, and several also bound or repair what they read. Two pairs are more than plain
 * storage: the extra-reward allowance depends on a date stamped when it is lowered, and writing
 * the sign-in date also advances the sign-in count.
 */
#include "game/core/savers/app_saver.h"

#include <algorithm>
#include <limits>

#include "engine/time/wall_clock.h"
#include "game/core/balance_math.h"
#include "game/core/constants.h"
#include "game/core/savers/saver_store.h"

namespace tavrin {

namespace {

// These strings are the saved keys themselves: renaming one makes existing players read that
// setting's default.
constexpr const char* kGamePanel = "Tavrin_GamePanel";
constexpr const char* kFirstCome = "Tavrin_FirstCome";
constexpr const char* kGuideDice = "Tavrin_GuideDice";
constexpr const char* kGuideScratch = "Tavrin_GuideScratch";
constexpr const char* kGuideSlots = "Tavrin_GuideSlots";
constexpr const char* kTodayExtraTimes = "Tavrin_TodayExtraTimes";
constexpr const char* kLastGetExtraDate = "Tavrin_LastGetExtraDate";
constexpr const char* kRateus = "Tavrin_Rateus";
constexpr const char* kMusicOn = "Tavrin_MusicOn";
constexpr const char* kSoundOn = "Tavrin_SoundOn";
constexpr const char* kCurrentSignDay = "Tavrin_CurrentSignDay";
constexpr const char* kLastSignDate = "Tavrin_LastSignDate";
constexpr const char* kSignState = "Tavrin_SignState";

// Serves both as the default when nothing is stored and as the fallback for a negative number.
constexpr std::int32_t kDicePanel = 1;

}  // namespace

// A game panel's number (the dice board's 1 by default). Any number that is not negative reads as
// stored: which numbers are games is the table of games' to say (ui/game_module.h), so a game added
// there with the next number keeps it.
std::int32_t APPSaver::Current_GamePanel() {
  return saver::GetIntInRange(kGamePanel, kDicePanel, 0, std::numeric_limits<std::int32_t>::max(), kDicePanel);
}
void APPSaver::Current_GamePanel(std::int32_t value) { saver::SetInt(kGamePanel, value); }

bool APPSaver::FirstCome() { return saver::GetBool(kFirstCome, true); }
// The last argument is the one value the flag may move to, so FirstCome(true) cannot reopen a
// first run that has ended.
void APPSaver::FirstCome(bool value) { saver::SetOneWay(kFirstCome, value, false); }
bool APPSaver::GuideDice() { return saver::GetBool(kGuideDice, false); }
void APPSaver::GuideDice(bool value) { saver::SetOneWay(kGuideDice, value, true); }
bool APPSaver::GuideScratch() { return saver::GetBool(kGuideScratch, false); }
void APPSaver::GuideScratch(bool value) { saver::SetOneWay(kGuideScratch, value, true); }
bool APPSaver::GuideSlots() { return saver::GetBool(kGuideSlots, false); }
void APPSaver::GuideSlots(bool value) { saver::SetOneWay(kGuideSlots, value, true); }

bool APPSaver::Tomorrow() {
  const std::optional<engine::DateTime> last = saver::GetDateTime(kLastGetExtraDate);
  // A date in the future (the clock was turned back) is not an earlier day, so it refills nothing.
  return !last || last->IsEarlierDayThan(engine::WallClock::CurrentNow());
}

// The refill does not stamp the date, so until a decrease is written every read that day refills
// again, to the same full count.
std::int32_t APPSaver::TodayExtraRewardTimes() {
  if (Tomorrow()) {
    saver::SetInt(kTodayExtraTimes, Constants::DayMaxExtraRewardTimes);
    return Constants::DayMaxExtraRewardTimes;
  }
  return saver::GetIntClamped(kTodayExtraTimes, Constants::DayMaxExtraRewardTimes, 0,
                              Constants::DayMaxExtraRewardTimes);
}

void APPSaver::TodayExtraRewardTimes(std::int32_t value) {
  // This read must come before the date is stamped, because it applies a pending refill. With 4
  // left from yesterday and a maximum of 30, writing 29 is compared with 30 and accepted; against
  // the stale 4 it would be refused.
  if (value >= TodayExtraRewardTimes()) return;
  saver::Store().SetInt(kTodayExtraTimes, std::clamp(value, 0, Constants::DayMaxExtraRewardTimes));
  saver::SetDateTime(kLastGetExtraDate, engine::WallClock::CurrentNow());
}

bool APPSaver::HasRateus() { return saver::GetBool(kRateus, false); }
void APPSaver::HasRateus(bool value) { saver::SetBool(kRateus, value); }
bool APPSaver::MusicOn() { return saver::GetBool(kMusicOn, true); }
void APPSaver::MusicOn(bool value) { saver::SetBool(kMusicOn, value); }
bool APPSaver::SoundOn() { return saver::GetBool(kSoundOn, true); }
void APPSaver::SoundOn(bool value) { saver::SetBool(kSoundOn, value); }

std::int32_t APPSaver::LastSignDay() { return saver::GetCount(kCurrentSignDay, 0); }

engine::DateTime APPSaver::LastSignDate() {
  return saver::GetDateTimeOrStore(kLastSignDate, engine::WallClock::CurrentNow().AddDays(-1));
}

// Each call counts as one sign-in, even with an unchanged date, so call it once per sign-in. The
// default date stored by the getter leaves the count alone.
void APPSaver::LastSignDate(const engine::DateTime& value) {
  saver::Store().SetString(kLastSignDate, value.ToString());
  saver::SetInt(kCurrentSignDay, SaturatingAdd(LastSignDay(), 1));
}

// One character a card of the seven-day cycle, each '0' or '1'; the sign-in indexes it by day.
std::string APPSaver::SignState() {
  constexpr std::string_view kUnsigned = "0000000";
  std::string state = saver::Store().GetString(kSignState, std::string(kUnsigned));
  // Both tests are needed: "110000" has only valid characters but is one short for indexing by
  // day.
  if (state.size() == kUnsigned.size() && state.find_first_not_of("01") == std::string::npos) return state;
  saver::LogDamaged(kSignState, "stored text \"" + state + "\" is not seven 0 or 1 characters", kUnsigned);
  saver::SetText(kSignState, kUnsigned);
  return std::string(kUnsigned);
}
void APPSaver::SignState(std::string_view value) { saver::SetText(kSignState, value); }

}  // namespace tavrin
