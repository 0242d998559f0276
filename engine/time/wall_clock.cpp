/*
 * Supplies the local date-time from the clock the current runtime holds, creating a system clock
 * on first use or after nullptr was installed.
 */
#include "engine/time/wall_clock.h"

#include <cmath>
#include <ctime>

#include "engine/runtime/runtime.h"

namespace engine {

const WallClock& WallClock::Current() {
  std::shared_ptr<WallClock>& clock = Runtime::Current().clock;
  if (!clock) clock = std::make_shared<SystemClock>();
  return *clock;
}

void WallClock::Install(std::shared_ptr<WallClock> clock) { Runtime::Current().clock = std::move(clock); }

DateTime SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec);
}

void ManualClock::Advance(double seconds) {
  fraction_ += seconds;
  // Whole seconds move the date and the rest waits: with 0.7 held, advancing 0.5 moves one second
  // and keeps about 0.2.
  const double whole = std::floor(fraction_);
  fraction_ -= whole;
  now_ = now_.AddSeconds(whole);
}

}  // namespace engine
