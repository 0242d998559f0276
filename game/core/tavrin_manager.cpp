#include "game/core/tavrin_manager.h"

#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/time/wall_clock.h"
#include "game/core/savers/ld_save.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/setting.h"

namespace tavrin {

TavrinManager::~TavrinManager() {
  if (Instance == this) Instance = nullptr;
}

void TavrinManager::InitReporter() {
  engine::Scene* scene = GetNode()->GetScene();
  engine::Node* reporter = scene ? scene->Find("Reporter") : nullptr;
  if (!reporter || !reporter->IsShown()) return;
  reporter->SetShown(Setting::setting().isDebug);
}

void TavrinManager::OnFirstFrame() { DailyReset(); }

void TavrinManager::DailyReset() {
  if (!engine::PrefsStore::Current().HasKey("ScratchTicketTime")) {
    ledger_.StampDailyReset("2019-01-01");
    for (const Flag tip : {Flag::PhoneTaskTip1, Flag::PhoneTaskTip2, Flag::PhoneTaskTip3, Flag::PhoneTaskTip4,
                           Flag::PhoneTaskTip5, Flag::PhoneTaskTip6}) {
      ledger_.Set(tip, false);
    }
  }
  const engine::DateTime now = engine::WallClock::CurrentNow();
  const std::string stamp = ScratchSaver::ScratchTicketTime();
  const std::optional<engine::DateTime> last = engine::DateTime::Parse(stamp);
  if (!last) {
    // A stamp the game did not write: treat the reset as due rather than never running it again.
    engine::Log::Error("Read ScratchTicketTime Error : stored text \"" + stamp + "\" is not a date-time.");
  } else if (now.DaysSince(*last) < -1.0) {
    // The device clock was ahead once and has been put back: waiting for the clock to catch up
    // with this stamp would stop every daily top-up for as long, so the stamp counts as damaged.
    engine::Log::Error("Read ScratchTicketTime Error : stamp \"" + stamp +
                       "\" is more than a day ahead of the clock; the daily reset runs now.");
  } else if (now.DaysSince(*last) < 1.0) {
    return;
  }
  Add_Save_ActiveTime(1);
  ledger_.StampDailyReset(now.ToString());
  if (ScratchSaver::ScratchTickets() <= 4) Add_Save_ScratchTicket(5);
  ledger_.Set(Flag::RefreshTask, true);
  ledger_.Set(Flag::PhoneTaskSign, false);
  LD_Data record = LD_Save::Get_LD_Data();
  record.todayPlayDiceTime = 0;
  record.todayPlayDiceCircle = 0;
  record.todayWatchVideoTime = 0;
  record.scratchCount = 0;
  record.wheelCount = 0;
  record.slotsCount = 0;
  ledger_.SaveLuckyDraw(record);
}

void TavrinManager::EndLoading() {
  loadEnd = true;
  events_.loadingEnded.Emit();
}

// What the last run left unanswered comes back once the menu and the board are up, ahead of
// anything the player does in this run.
void TavrinManager::ShowMenuPanel() {
  events_.menuDue.Emit();
  ResumePendingRewards();
}

}  // namespace tavrin
