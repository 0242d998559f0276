/*
 * Holds the shared clock that Current reads and Install replaces, starting with the device's local
 * time.
 */
#include "engine/time/wall_clock.h"

#include <cmath>
#include <ctime>

namespace engine {

namespace {
std::shared_ptr<WallClock>& Installed() {
  static std::shared_ptr<WallClock> clock = std::make_shared<SystemClock>();
  return clock;
}
}  // namespace

const WallClock& WallClock::Current() { return *Installed(); }

void WallClock::Install(std::shared_ptr<WallClock> clock) {
  Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

DateTime SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec);
}

void ManualClock::Advance(double seconds) {
  // Holding 0.75 and adding 0.5 gives 1.25: one second moves now_ and 0.25 stays. A step of -0.25
  // from zero passes on -1 and leaves 0.75.
  fraction_ += seconds;
  const double whole = std::floor(fraction_);
  fraction_ -= whole;
  now_ = now_.AddSeconds(whole);
}

}  // namespace engine
