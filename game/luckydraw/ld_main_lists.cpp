// The lists of the lucky-draw screen: the prize row, the daily ticket tasks, the phone-piece
// tasks and the seven-day sign list, with their claims.
#include <string>

#include "engine/platform/log.h"
#include "engine/res/template.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/core/balance_math.h"
#include "game/core/tavrin_manager.h"
#include "game/luckydraw/ld_main.h"
#include "game/core/savers/ld_save.h"
#include "game/services/localizations.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

// Gaps between neighbouring rows, added to the row's own size in BuildRows: kRowGap for lists
// running down, kDayGap for the one running across.
constexpr float kRowGap = 16;
constexpr float kDayGap = 8;

int TodayCount(const LD_Data& record, LD_TaskType type) {
  switch (type) {
    case LD_TaskType::PlayDiceTime: return record.todayPlayDiceTime;
    case LD_TaskType::DiceCircleTime: return record.todayPlayDiceCircle;
    case LD_TaskType::WatchVideo: return record.todayWatchVideoTime;
    case LD_TaskType::ScratchPlayCount: return record.scratchCount;
    case LD_TaskType::WheelPlayCount: return record.wheelCount;
    case LD_TaskType::SlotsPlayCount: return record.slotsCount;
  }
  // Reached only by a value outside the cases above; 0 keeps a task with a positive need from
  // being claimed.
  return 0;
}

// Reads the saved record at each call instead of holding a copy, so a row's refresh sees counts
// that changed after its Init.
std::function<int()> Counter(LD_TaskType type) {
  return [type] { return TodayCount(LD_Save::Get_LD_Data(), type); };
}

// Requests the reward pop-up, whose claim does the crediting. The callers in this file therefore
// write only counts, marks and dates to the record, not the balance.
void Present(LD_RewardType type, int num) { LD_Main::RequestReward({type, num}); }

// The saved row `index` of `tasks`, made to match its table row.
void SyncSavedRow(std::vector<LD_Save_TaskData>& tasks, std::size_t index, LD_TaskType type, int need) {
  // An existing row keeps its claimed mark; only type, need and notice are overwritten. A missing
  // row is appended unclaimed, which lands at `index` because the callers walk up from 0 and so
  // are at most one past the end.
  if (index < tasks.size()) {
    tasks[index]._TaskType = type;
    tasks[index]._TaskNeedNum = need;
    tasks[index]._TaskHasNotice = false;
  } else {
    tasks.push_back({false, type, need, false});
  }
}

// Signing needs a last sign on an earlier day and a day still left in the list. SignDay counts the
// days already signed: with 7 days, 6 still allows the last one and 7 closes the list. The test
// against 0 comes before the cast, which would turn a negative count into a huge one.
bool SignOpen(const LD_Data& record, std::size_t days) {
  return record.LastSignDate.IsEarlierDayThan(engine::WallClock::CurrentNow()) &&
         record.SignDay >= 0 && static_cast<std::size_t>(record.SignDay) < days;
}

}  // namespace

// Texts are resolved here and stored as plain strings, so the localizations must be ready first,
// and a language change shows only after another run.
void LD_Main::InitConfigs() {
  using Type = LD_TaskType;
  const auto format = [](const char* key, int n) { return Localizations::GetTXT(key, std::to_string(n)); };
  // The position in this table is also the position in the saved MoreTimesTask list. Reordering or
  // inserting rows would hand one task's claimed mark to another.
  moretimes_configs = {
      {Type::WatchVideo, Localizations::GetTXT("VideoTaskDes"), TicketAdd(1), 3, 1},
      {Type::ScratchPlayCount, format("ScratchTaskDes", 10), TicketAdd(1), 10, 1},
      {Type::WheelPlayCount, format("WheelTaskDes", 10), TicketAdd(1), 10, 1},
      {Type::SlotsPlayCount, format("SlotsTaskDes", 15), TicketAdd(1), 15, 1},
      {Type::PlayDiceTime, format("DiceTaskDes", 10), TicketAdd(1), 10, 1},
  };
  // Both rows watch the same counter: the fifth circuit of the day fills the first and the tenth
  // fills the second. Saved marks pair up by position here too.
  moredebris_configs = {
      {Type::DiceCircleTime, format("CircuitsTaskDes", 5), PuzzleAdd(1), 5, 1},
      {Type::DiceCircleTime, format("CircuitsTaskDes", 10), PuzzleAdd(1), 10, 1},
  };
  // Cleared first because the days are appended, and a second run would otherwise double the list.
  // Days 1 to 6 give one ticket each and day 7 gives two.
  sign_configs.clear();
  for (int day = 1; day <= 7; ++day) {
    const int num = day == 7 ? 2 : 1;
    sign_configs.push_back({LD_SignRewardType::Ticket, num, std::to_string(day), TicketAdd(num)});
  }
}

// Creates only the rows that are still missing, so a repeated call reuses the earlier ones. True
// means `items` holds at least `rows` entries, and callers may then index by config position.
// After a failed template the rows built so far stay in `items`, and the next call carries on
// behind them.
template <typename Item>
bool LD_Main::BuildRows(engine::Node* listParent, const char* rowTemplate, std::size_t rows, std::vector<Item*>& items,
                        const char* emptyError, bool across) {
  if (rows == 0) {
    engine::Log::Error(emptyError);
    return false;
  }
  if (!listParent) return false;
  while (items.size() < rows) {
    engine::Node* row = engine::Template::Instantiate(rowTemplate, *listParent);
    Item* item = row ? row->GetComponent<Item>() : nullptr;
    if (!item) {
      engine::Log::Error(std::string("LD_Main Error : row template ") + rowTemplate + " has no row view.");
      // An instance without the expected view would otherwise stay in the list as a stray row that
      // `items` does not know.
      if (row) row->Destroy();
      return false;
    }
    // Taken before the push, so the first row has index 0 and keeps the template's position. For a
    // list running down, a row 100 high at index 2 moves by (100 + 16) * 2 = 232.
    const float index = static_cast<float>(items.size());
    row->SetName("row_" + std::to_string(items.size()));
    if (across) {
      row->rect.anchoredPosition.x += (row->rect.sizeDelta.x + kDayGap) * index;
    } else {
      row->rect.anchoredPosition.y -= (row->rect.sizeDelta.y + kRowGap) * index;
    }
    items.push_back(item);
  }
  return items.size() >= rows;
}

void LD_Main::InitMyPrizeList() {
  if (!BuildRows(tran_PrizeList, "LuckyDraw/LD_Prefabs/LD_PrizeItem", prize_configs.size(), list_part2Items,
                 "LD Prize_Config Error : count is less than 1.", false)) {
    return;
  }
  for (std::size_t i = 0; i < prize_configs.size(); ++i) {
    const LD_Main_MyPrizeConfig& prize = prize_configs[i];
    // Only the phone prize has a live count, the saved pieces. Other prizes count 0, which leaves
    // their bar at 0 and their button off.
    const bool phone = prize._PrizeType == LD_PrizeType::Phone;
    list_part2Items[i]->Init(sp_phoneDebris_target, prize._PrizeName, prize._PrizeNeedNum,
                             phone ? Localizations::GetTXT("Exchange") : "", [] {},
                             phone ? std::function<int()>([] { return LD_Save::Get_LD_Data().PhoneDebris; })
                                   : std::function<int()>([] { return 0; }));
  }
}

void LD_Main::InitDailyTaskList() {
  LD_Data record = LD_Save::Get_LD_Data();
  if (!BuildRows(tran_TaskList, "LuckyDraw/LD_Prefabs/LD_MoreTimesItem", moretimes_configs.size(), list_part3Items,
                 "LD MoreTimes_Config Error : count is less than 1.", false)) {
    return;
  }
  for (std::size_t i = 0; i < moretimes_configs.size(); ++i) {
    const LD_Main_MoreTimesConfig& task = moretimes_configs[i];
    // Also guarantees that MoreTimesTask[i] exists for the accesses below.
    SyncSavedRow(record.MoreTimesTask, i, task._TaskType, task._TaskNeedNum);
    TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
    const bool watchAd = task._TaskType == LD_TaskType::WatchVideo;
    if (LD_Save::RefreshTask() == 1) {
      record.MoreTimesTask[i]._TaskHasGetReward = false;
      // The flag is cleared only at the last row. Clearing it earlier would leave the rows after
      // that point with their old claimed marks.
      if (i + 1 == moretimes_configs.size()) TavrinManager::Instance->Ledger().Set(Flag::RefreshTask, false);
    }
    std::function<bool(bool)> claim;
    if (watchAd) {
      // No claim mark: each completed ad pays while the day's lucky-draw ads are short of the need.
      claim = [task](bool hasGet) {
        TavrinManager::Play_ButtonClick();
        LD_Data now = LD_Save::Get_LD_Data();
        // With a need of 3, a count of 2 pays and becomes 3, and the next call pays nothing. The
        // result is false on every path, so the row is not marked as claimed.
        if (hasGet || now.todayWatchVideoTime >= task._TaskNeedNum) return false;
        Present(LD_RewardType::Ticekt, task._TaskRewardTicketNum);
        now.todayWatchVideoTime = SaturatingAdd(now.todayWatchVideoTime, 1);
        TavrinManager::Instance->Ledger().SaveLuckyDraw(now);
        return false;
      };
    } else {
      claim = [task, i](bool hasGet) {
        TavrinManager::Play_ButtonClick();
        // Read afresh at the tap. Saving the record from when the list was built would roll back
        // whatever changed since.
        LD_Data now = LD_Save::Get_LD_Data();
        if (i >= now.MoreTimesTask.size()) return hasGet;
        // A reference into `now`, so setting the mark below changes the record that is saved.
        LD_Save_TaskData& saved = now.MoreTimesTask[i];
        // The stored mark is the truth: a row shown before a claim elsewhere must not pay again, and a
        // row whose count fell short (a new day) pays nothing.
        if (hasGet || saved._TaskHasGetReward) return true;
        if (TodayCount(now, task._TaskType) < task._TaskNeedNum) return false;
        Present(LD_RewardType::Ticekt, task._TaskRewardTicketNum);
        saved._TaskHasGetReward = true;
        TavrinManager::Instance->Ledger().SaveLuckyDraw(now);
        return true;
      };
    }
    // The mark is read after the refresh above, so a row that was just reset starts as unclaimed.
    list_part3Items[i]->Init(task._TaskDes, task._TaskRewardDes, TodayCount(record, task._TaskType), task._TaskNeedNum,
                             std::move(claim), Counter(task._TaskType), record.MoreTimesTask[i]._TaskHasGetReward,
                             watchAd);
  }
  // A mark cleared inside the loop is stored by the next row's save; the last row has no next one
  // and relies on this save.
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
}

// Works like the daily list, but reads no refresh flag and leaves the stored claimed marks as they
// are.
void LD_Main::InitMoreDebrisList() {
  LD_Data record = LD_Save::Get_LD_Data();
  if (!BuildRows(tran_DebrisList, "LuckyDraw/LD_Prefabs/LD_MoreDebrisItem", moredebris_configs.size(),
                 list_part4Items, "LD MoreDebris_Config Error : count is less than 1.", false)) {
    return;
  }
  for (std::size_t i = 0; i < moredebris_configs.size(); ++i) {
    const LD_Main_MoreDebrisConfig& task = moredebris_configs[i];
    SyncSavedRow(record.MoreDebrisTask, i, task._TaskType, task._TaskNeedNum);
    TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
    auto claim = [task, i](bool hasGet) {
      TavrinManager::Play_ButtonClick();
      LD_Data now = LD_Save::Get_LD_Data();
      if (i >= now.MoreDebrisTask.size()) return hasGet;
      LD_Save_TaskData& saved = now.MoreDebrisTask[i];
      if (hasGet || saved._TaskHasGetReward) return true;
      if (TodayCount(now, task._TaskType) < task._TaskNeedNum) return false;
      // The amount is in tenths of a piece, so 1 is shown as 0.1.
      Present(LD_RewardType::PhoneDebris, task._TaskRewardPhoneDebrisNum);
      saved._TaskHasGetReward = true;
      TavrinManager::Instance->Ledger().SaveLuckyDraw(now);
      return true;
    };
    list_part4Items[i]->Init(task._TaskDes, task._TaskRewardDes, task._TaskNeedNum, std::move(claim),
                             Counter(task._TaskType), record.MoreDebrisTask[i]._TaskHasGetReward);
  }
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
}

void LD_Main::InitSignList() {
  if (btn_signin) {
    btn_signin->RemoveAllListeners();
    btn_signin->AddListener([this] { OnSigninButtonClick(); });
    if (auto* label = btn_signin->GetNode()->GetComponentInChildren<engine::TextLabel>()) label->SetText("Sign In");
  }
  LD_Data record = LD_Save::Get_LD_Data();
  if (!BuildRows(tran_SignDayList, "LuckyDraw/LD_Prefabs/LD_SignItem", sign_configs.size(), list_part5Items,
                 "LD Sign_Config Error : count is less than 1.", true)) {
    return;
  }
  UpdateSignState();
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
}

// Rows below SignDay show as signed: a value of 3 marks the rows at 0, 1 and 2. The loop stops at
// the shorter of the two lists, so it does nothing before the rows exist.
void LD_Main::UpdateSignState() {
  const LD_Data record = LD_Save::Get_LD_Data();
  for (std::size_t i = 0; i < list_part5Items.size() && i < sign_configs.size(); ++i) {
    list_part5Items[i]->Init(sp_phoneDebris_target, sign_configs[i]._SignDay, sign_configs[i]._SignRewardDes,
                             static_cast<int>(i) < record.SignDay);
  }
}

// The button and the notice share one condition, so the notice shows only when a sign is possible.
void LD_Main::UpdateSignButtonState() {
  const bool open = SignOpen(LD_Save::Get_LD_Data(), sign_configs.size());
  if (btn_signin) btn_signin->interactable = open;
  signNotice = open;
}

void LD_Main::OnSigninButtonClick() {
  if (btn_signin) btn_signin->interactable = false;
  LD_Data record = LD_Save::Get_LD_Data();
  TavrinManager::Play_ButtonClick();
  // Checked again here: a list shown before midnight, or a second tap before the refresh, must
  // not sign a day twice or go past the seventh day.
  if (!SignOpen(record, sign_configs.size())) return;
  // Taken before the increment, as the old count is the index of the day being signed. At 6 this
  // is the seventh entry, and the count then becomes 7, which closes the list.
  const auto day = static_cast<std::size_t>(record.SignDay);
  record.SignDay = SaturatingAdd(record.SignDay, 1);
  record.LastSignDate = engine::WallClock::CurrentNow();
  // Saved before the reward is requested, so a further call finds today's date and stops at the
  // check above.
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
  signNotice = false;
  if (sign_configs[day]._SignRewardType == LD_SignRewardType::Ticket) {
    Present(LD_RewardType::Ticekt, sign_configs[day]._SignRewardNum);
  }
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
}

}  // namespace tavrin
