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
    ScratchSaver::ScratchTicketTime("2019-01-01");
    LD_Save::PhoneTaskTip1(0);
    LD_Save::PhoneTaskTip2(0);
    LD_Save::PhoneTaskTip3(0);
    LD_Save::PhoneTaskTip4(0);
    LD_Save::PhoneTaskTip5(0);
    LD_Save::PhoneTaskTip6(0);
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
  ScratchSaver::ScratchTicketTime(now.ToString());
  if (ScratchSaver::ScratchTickets() <= 4) Add_Save_ScratchTicket(5);
  LD_Save::RefreshTask(1);
  LD_Save::PhoneTaskSign(0);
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
