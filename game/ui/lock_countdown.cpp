#include "game/ui/lock_countdown.h"

#include "engine/time/date_time.h"
#include "engine/time/frame_time.h"
#include "engine/ui/text_label.h"
#include "game/core/tavrin_manager.h"
#include "game/services/localizations.h"

namespace tavrin {

engine::Routine LockCountdown(engine::TextLabel* label, int seconds, std::function<void()> done) {
  for (int s = seconds; s > 0; --s) {
    if (label) label->SetText(Localizations::GetLockTimeText((s % 3600) / 60, s % 60));
    // One real second whatever the time scale.
    co_await engine::WaitSeconds{engine::Time::TimeScale()};
  }
  if (done) done();
}

int LockSecondsLeft(const engine::DateTime& stamp, const engine::DateTime& now, int length, SideGame game) {
  if (stamp > now) {
    TavrinManager::Instance->Ledger().StampLock(game, now);
    return length;
  }
  const double elapsed = now.SecondsSince(stamp);
  return elapsed >= length ? 0 : length - static_cast<int>(elapsed);
}

}  // namespace tavrin
