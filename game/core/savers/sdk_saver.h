#pragma once
// Package mode and the ad and activity counters.
#include <cstdint>

namespace tavrin {

class SDKSaver {
 public:
  // Package B (the cash presentation) once true; until first written it follows the deployment's
  // defaultPackB setting.
  static bool PackB();
  static void PackB(bool value);

  // One-way: only ever becomes false.
  static bool NeedRV();
  static void NeedRV(bool value);

  static std::int32_t RVTime();
  static void RVTime(std::int32_t value);
  static std::int32_t ActiveTime();
  static void ActiveTime(std::int32_t value);

  // Plays of the four games together.
  static std::int32_t TotalPlayTimes();
};

}  // namespace tavrin
