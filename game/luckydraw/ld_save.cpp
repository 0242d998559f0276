/*
 * Keeps the lucky-draw progress as one JSON text under a single store key, with a few integer
 * flags stored beside it. Reading parses the text onto a fresh default record, member by member,
 * and falls back to a new record when the text is empty or faulty. Writing turns the whole record
 * into text again. Callers receive their own copy, so a change lasts only if they pass it back to
 * Save_LD_Data, and the last save wins. The member names written by ToJson and the ones read by
 * ParseRecord must stay the same.
 */
#include "game/luckydraw/ld_save.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/time/wall_clock.h"
#include "game/core/config_json.h"
#include "game/core/savers/saver_store.h"

namespace tavrin {

namespace {

// Changing this text would make existing saves invisible, and players would start from a new
// record.
constexpr const char* kRecordKey = "LD_Save_Data";

// Used both for a first visit and as the base that ParseRecord reads onto, so these dates are also
// the values of date members absent from a stored text.
LD_Data NewRecord() {
  const engine::DateTime now = engine::WallClock::CurrentNow();
  LD_Data record;
  // A day back, so the sign-in is open and the first dial spin is free on the first visit.
  record.LastSignDate = now.AddDays(-1);
  record.LastPlayDate = now.AddDays(-1);
  record.lastOpenAppDate = now;
  return record;
}

// ordered_json keeps the members in the order written here. The task type is stored as its number,
// so reordering the LD_TaskType values would change the meaning of rows already saved.
nlohmann::ordered_json TasksJson(const std::vector<LD_Save_TaskData>& tasks) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const LD_Save_TaskData& task : tasks) {
    nlohmann::ordered_json row;
    row["_TaskHasGetReward"] = task._TaskHasGetReward;
    row["_TaskType"] = static_cast<std::int32_t>(task._TaskType);
    row["_TaskNeedNum"] = task._TaskNeedNum;
    row["_TaskHasNotice"] = task._TaskHasNotice;
    list.push_back(std::move(row));
  }
  return list;
}

// Copies the members of one stored object onto a record. A member that is absent keeps the value
// already there; one of the wrong kind is a fault, and the first fault is kept.
class StoredObjectReader {
 public:
  // The reader holds references to the object and the fault text, so both must outlive it. A
  // reader for a nested row is given the same fault text, which is how an error inside a row also
  // stops the outer reader.
  StoredObjectReader(const nlohmann::json& object, std::string path, std::string& fault)
      : object_(object), path_(std::move(path)), fault_(fault) {
    if (!object_.is_object()) Fail(path_.empty() ? "the text is not a JSON object" : path_ + " is not an object");
  }

  void Int(const char* key, int& out) {
    const nlohmann::json* value = Field(key);
    if (!value) return;
    // The size is checked before the conversion, so a number too large for an int is reported and
    // not cut down to a wrong value.
    if (!FitsInt(*value)) return Fail(Name(key) + " is not a 32-bit integer");
    out = value->get<int>();
  }
  void Bool(const char* key, bool& out) {
    const nlohmann::json* value = Field(key);
    if (!value) return;
    if (!value->is_boolean()) return Fail(Name(key) + " is not true or false");
    out = value->get<bool>();
  }
  void Date(const char* key, engine::DateTime& out) {
    const nlohmann::json* value = Field(key);
    if (!value) return;
    std::optional<engine::DateTime> date;
    // A value that is not a string and a string that does not parse both leave `date` empty and
    // end in the same fault.
    if (value->is_string()) date = engine::DateTime::ParseMonthDayYear(value->get<std::string>());
    if (!date) return Fail(Name(key) + " is not a MM/dd/yyyy HH:mm:ss date-time");
    out = *date;
  }
  void TaskType(const char* key, LD_TaskType& out) {
    const nlohmann::json* value = Field(key);
    if (!value) return;
    // FitsInt has to come first, as the range checks after it convert the value to int. Accepted
    // numbers run from 0 to kLD_TaskTypeCount - 1.
    if (!FitsInt(*value) || value->get<int>() < 0 || value->get<int>() >= kLD_TaskTypeCount) {
      return Fail(Name(key) + " is not an LD_TaskType");
    }
    out = static_cast<LD_TaskType>(value->get<int>());
  }
  void Tasks(const char* key, std::vector<LD_Save_TaskData>& out) {
    const nlohmann::json* value = Field(key);
    if (!value) return;
    if (!value->is_array()) return Fail(Name(key) + " is not a list");
    // Rows are read into a separate list and moved over only when none has a fault, so `out` is
    // never left half filled. A stored empty list does replace `out` with an empty one.
    std::vector<LD_Save_TaskData> tasks(value->size());
    for (std::size_t i = 0; i < tasks.size() && fault_.empty(); ++i) {
      // The path makes a fault point to its place, for example "MoreTimesTask[1]._TaskNeedNum is
      // not a 32-bit integer".
      StoredObjectReader row((*value)[i], Name(key) + "[" + std::to_string(i) + "]", fault_);
      row.Bool("_TaskHasGetReward", tasks[i]._TaskHasGetReward);
      row.TaskType("_TaskType", tasks[i]._TaskType);
      row.Int("_TaskNeedNum", tasks[i]._TaskNeedNum);
      row.Bool("_TaskHasNotice", tasks[i]._TaskHasNotice);
    }
    if (fault_.empty()) out = std::move(tasks);
  }

 private:
  static bool FitsInt(const nlohmann::json& value) {
    // Unsigned values are tested first because is_number_integer is true for them too, and one
    // above the int64 range would turn negative in the signed read below. 2147483647 passes,
    // 2147483648 does not, and 3.0 is refused as a floating-point number.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    const auto v = value.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  }
  // Returns null for an absent member and also once a fault is set, so after the first fault the
  // remaining reads do nothing and ParseRecord needs a single check at its end.
  const nlohmann::json* Field(const char* key) const {
    if (!fault_.empty()) return nullptr;
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  std::string Name(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }
  void Fail(std::string text) {
    if (fault_.empty()) fault_ = std::move(text);
  }

  const nlohmann::json& object_;
  std::string path_;
  std::string& fault_;
};

// The stored record, or nullopt with `fault` set when the text cannot be read back as one.
std::optional<LD_Data> ParseRecord(std::string_view text, std::string& fault) {
  const std::optional<nlohmann::json> json = ParseConfigJson(text, fault);
  if (!json) return std::nullopt;
  // Starting from a new record lets a text that lacks some members still load, with defaults in
  // their place.
  LD_Data record = NewRecord();
  StoredObjectReader reader(*json, {}, fault);
  reader.Int("Ticket", record.Ticket);
  reader.Int("PhoneDebris", record.PhoneDebris);
  reader.Int("PlayTime", record.PlayTime);
  reader.Tasks("MoreTimesTask", record.MoreTimesTask);
  reader.Tasks("MoreDebrisTask", record.MoreDebrisTask);
  reader.Int("SignDay", record.SignDay);
  reader.Date("LastSignDate", record.LastSignDate);
  reader.Date("LastPlayDate", record.LastPlayDate);
  reader.Int("todayPlayDiceTime", record.todayPlayDiceTime);
  reader.Int("todayPlayDiceCircle", record.todayPlayDiceCircle);
  reader.Int("todayWatchVideoTime", record.todayWatchVideoTime);
  reader.Int("scratchCount", record.scratchCount);
  reader.Int("wheelCount", record.wheelCount);
  reader.Int("slotsCount", record.slotsCount);
  reader.Bool("signHasNotice", record.signHasNotice);
  reader.Date("lastOpenAppDate", record.lastOpenAppDate);
  // One bad member rejects the whole record; the members read before it are not kept.
  if (!fault.empty()) return std::nullopt;
  return record;
}

int GetFlag(const char* key, int defaultValue) { return saver::GetInt(key, defaultValue); }
void SetFlag(const char* key, int value) { saver::SetNonNegative(key, value); }

}  // namespace

std::string LD_Save::ToJson(const LD_Data& data) {
  nlohmann::ordered_json json;
  json["Ticket"] = data.Ticket;
  json["PhoneDebris"] = data.PhoneDebris;
  json["PlayTime"] = data.PlayTime;
  json["MoreTimesTask"] = TasksJson(data.MoreTimesTask);
  json["MoreDebrisTask"] = TasksJson(data.MoreDebrisTask);
  json["SignDay"] = data.SignDay;
  json["LastSignDate"] = data.LastSignDate.ToMonthDayYearString();
  json["LastPlayDate"] = data.LastPlayDate.ToMonthDayYearString();
  json["todayPlayDiceTime"] = data.todayPlayDiceTime;
  json["todayPlayDiceCircle"] = data.todayPlayDiceCircle;
  json["todayWatchVideoTime"] = data.todayWatchVideoTime;
  json["scratchCount"] = data.scratchCount;
  json["wheelCount"] = data.wheelCount;
  json["slotsCount"] = data.slotsCount;
  json["signHasNotice"] = data.signHasNotice;
  json["lastOpenAppDate"] = data.lastOpenAppDate.ToMonthDayYearString();
  return json.dump();
}

// Always gives a usable record, and may write to the store while doing so. Each call reads and
// parses the text again, so two calls return independent copies.
LD_Data LD_Save::Get_LD_Data() {
  const std::string text = saver::Store().GetString(kRecordKey);
  if (!text.empty()) {
    std::string fault;
    if (std::optional<LD_Data> record = ParseRecord(text, fault)) return *std::move(record);
    // The game only ever writes readable records, so this text was damaged outside it; starting
    // over keeps the lucky draw usable.
    engine::Log::Error(std::string("Read ") + kRecordKey + " Error : " + fault + "; a new record is used.");
  }
  LD_Data record = NewRecord();
  // Saved at once so that the dates set by NewRecord stay fixed; otherwise every read before the
  // first save would make a record with new dates.
  Save_LD_Data(record);
  return record;
}

// Replaces the whole stored text. A copy loaded earlier and saved later overwrites whatever was
// saved in between, so load, change and save close together.
void LD_Save::Save_LD_Data(const LD_Data& _Data) { saver::SetText(kRecordKey, ToJson(_Data)); }

// Defaults to 1, so on a first run LD_Main::InitDailyTaskList clears the claimed marks and then
// sets the flag to 0. The flags have their own keys, so replacing a damaged record does not reset
// them.
int LD_Save::RefreshTask() { return GetFlag("RefreshTask", 1); }
void LD_Save::RefreshTask(int value) { SetFlag("RefreshTask", value); }
// This flag and those below read as 0 until they are set. The text passed on is the store key, so
// getter and setter must use the same one.
int LD_Save::PhoneTaskSign() { return GetFlag("PhoneTaskSign", 0); }
void LD_Save::PhoneTaskSign(int value) { SetFlag("PhoneTaskSign", value); }
int LD_Save::PhoneTaskSign2() { return GetFlag("PhoneTaskSign2", 0); }
void LD_Save::PhoneTaskSign2(int value) { SetFlag("PhoneTaskSign2", value); }
int LD_Save::PhoneTaskTip1() { return GetFlag("PhoneTaskTip1", 0); }
void LD_Save::PhoneTaskTip1(int value) { SetFlag("PhoneTaskTip1", value); }
int LD_Save::PhoneTaskTip2() { return GetFlag("PhoneTaskTip2", 0); }
void LD_Save::PhoneTaskTip2(int value) { SetFlag("PhoneTaskTip2", value); }
int LD_Save::PhoneTaskTip3() { return GetFlag("PhoneTaskTip3", 0); }
void LD_Save::PhoneTaskTip3(int value) { SetFlag("PhoneTaskTip3", value); }
int LD_Save::PhoneTaskTip4() { return GetFlag("PhoneTaskTip4", 0); }
void LD_Save::PhoneTaskTip4(int value) { SetFlag("PhoneTaskTip4", value); }
int LD_Save::PhoneTaskTip5() { return GetFlag("PhoneTaskTip5", 0); }
void LD_Save::PhoneTaskTip5(int value) { SetFlag("PhoneTaskTip5", value); }
int LD_Save::PhoneTaskTip6() { return GetFlag("PhoneTaskTip6", 0); }
void LD_Save::PhoneTaskTip6(int value) { SetFlag("PhoneTaskTip6", value); }

}  // namespace tavrin
