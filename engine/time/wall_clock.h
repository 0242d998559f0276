#pragma once
// The wall clock: the local date-time the game reads for its daily rules. It is injectable so tests
// and automation can start on any date and jump ahead.
#include <memory>

#include "engine/time/date_time.h"

namespace engine {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime Now() const = 0;

  // The clock in use (the system clock unless one was installed).
  static const WallClock& Current();
  static DateTime CurrentNow() { return Current().Now(); }
  // Installs a clock for the rest of the run; nullptr returns to the system clock.
  static void Install(std::shared_ptr<WallClock> clock);
};

// The device's local time.
class SystemClock final : public WallClock {
 public:
  DateTime Now() const override;
};

// A clock that starts at a given moment and moves only when told: by the frame loop (unscaled frame
// time, so a fixed-step run is deterministic) and by explicit jumps.
class ManualClock final : public WallClock {
 public:
  explicit ManualClock(DateTime start) : now_(start) {}
  DateTime Now() const override { return now_; }
  void Advance(double seconds);
  void Set(DateTime now) { now_ = now; fraction_ = 0; }

 private:
  DateTime now_;
  double fraction_ = 0;  // sub-second remainder so many short frames add up exactly
};

}  // namespace engine
