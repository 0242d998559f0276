#pragma once
// App-wide player state: the open game panel, first-run and guide flags, the daily extra-reward
// allowance, rate-us, music and sound switches, and the sign-in cycle.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/time/date_time.h"

namespace tavrin {

class APPSaver {
 public:
  static std::int32_t Current_GamePanel();
  static void Current_GamePanel(std::int32_t value);

  // One-way flags: FirstCome only ever becomes false, the guide flags only ever become true.
  static bool FirstCome();
  static void FirstCome(bool value);
  static bool GuideDice();
  static void GuideDice(bool value);
  static bool GuideScratch();
  static void GuideScratch(bool value);
  static bool GuideSlots();
  static void GuideSlots(bool value);

  // Extra rewards the player may still take today. The first read on a calendar day after the last
  // decrease refills it to 30; a write only ever lowers it.
  static std::int32_t TodayExtraRewardTimes();
  static void TodayExtraRewardTimes(std::int32_t value);
  // True when no extra reward was taken yet or the last one was on an earlier calendar day.
  static bool Tomorrow();

  static bool HasRateus();
  static void HasRateus(bool value);
  static bool MusicOn();
  static void MusicOn(bool value);
  static bool SoundOn();
  static void SoundOn(bool value);

  // Raised by one with every LastSignDate write.
  static std::int32_t LastSignDay();
  // A fresh install reads yesterday at the current time of day (stored), so a sign-in is open at once.
  static engine::DateTime LastSignDate();
  static void LastSignDate(const engine::DateTime& value);
  // Seven '0'/'1' characters, one per day of the sign-in cycle.
  static std::string SignState();
  static void SignState(std::string_view value);
};

}  // namespace tavrin
