#include "game/core/savers/ld_save.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/runtime/runtime_local.h"
#include "engine/time/wall_clock.h"
#include "game/core/config_json.h"
#include "game/core/savers/saver_store.h"

namespace tavrin {

namespace {

// Also quoted in the error log. Under another name the records already stored would no longer be
// found, and Get_LD_Data would start a new one.
constexpr const char* kRecordKey = "LD_Save_Data";
// The sign list has seven days; SignDay counts the sign-ins made, 0 to 7.
constexpr int kSignDays = 7;

// The clock is read once, so the three dates derive from the same instant. Fields not set here
// keep the defaults of LD_Data. ParseRecord starts from this record too, so a value chosen here is
// also what an absent or damaged stored field falls back to.
LD_Data NewRecord() {
  const engine::DateTime now = engine::WallClock::CurrentNow();
  LD_Data record;
  // A day back, so the sign-in is open and the first dial spin is free on the first visit.
  record.LastSignDate = now.AddDays(-1);
  record.LastPlayDate = now.AddDays(-1);
  record.lastOpenAppDate = now;
  return record;
}

// ordered_json keeps members in the order they are inserted, so the statements below fix the order
// in the text. The list starts as array() because a default-constructed value is null: an empty
// task vector would then be written as null, which StoredObjectReader::Tasks rejects as "is not a
// list".
nlohmann::ordered_json TasksJson(const std::vector<LD_Save_TaskData>& tasks) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const LD_Save_TaskData& task : tasks) {
    nlohmann::ordered_json row;
    row["_TaskHasGetReward"] = task._TaskHasGetReward;
    // Stored as the enumerator's number, which TaskType casts back on reading. Renumbering
    // LD_TaskType would change the meaning of tasks already stored.
    row["_TaskType"] = static_cast<std::int32_t>(task._TaskType);
    row["_TaskNeedNum"] = task._TaskNeedNum;
    row["_TaskHasNotice"] = task._TaskHasNotice;
    list.push_back(std::move(row));
  }
  return list;
}

// Copies the members of one stored object onto a record. A member that is absent keeps the value
// already there; one of the wrong kind or out of its range also keeps it and is named in `faults`, so
// one damaged field costs that field alone.
class StoredObjectReader {
 public:
  // Keeps references to `object` and `faults`, so both must outlive the reader. `path` is the
  // prefix for fault names and is empty for the top-level record.
  StoredObjectReader(const nlohmann::json& object, std::string path, std::vector<std::string>& faults)
      : object_(object), path_(std::move(path)), faults_(faults) {}

  // A count or an index: an integer in minimum..maximum.
  void Int(const char* key, int& out, int minimum = 0, int maximum = std::numeric_limits<int>::max()) {
    const nlohmann::json* value = Field(key);
    if (!value) return;
    // Must come before get<int>(), which converts without a range check: 4294967297 would quietly
    // turn into 1. A number written with a fraction, such as 3.0, is refused here as well.
    if (!FitsInt(*value)) return Fail(key, "is not a 32-bit integer");
    const int v = value->get<int>();
    // Both bounds are allowed. A SignDay of 9 with bounds 0..7 adds the fault "SignDay is 9, out
    // of range 0..7" and leaves `out` as it was.
    if (v < minimum || v > maximum) {
      return Fail(key, "is " + std::to_string(v) + ", out of range " + std::to_string(minimum) + ".." +
                           std::to_string(maximum));
    }
    out = v;
  }
  void Bool(const char* key, bool& out) {
    const nlohmann::json* value = Field(key);
    if (!value) return;
    if (!value->is_boolean()) return Fail(key, "is not true or false");
    out = value->get<bool>();
  }
  void Date(const char* key, engine::DateTime& out) {
    const nlohmann::json* value = Field(key);
    if (!value) return;
    std::optional<engine::DateTime> date;
    // get<std::string>() throws on a value of another kind, hence the is_string test. A number and
    // an unparsable text both leave `date` empty and share the fault below.
    if (value->is_string()) date = engine::DateTime::ParseMonthDayYear(value->get<std::string>());
    if (!date) return Fail(key, "is not a MM/dd/yyyy HH:mm:ss date-time");
    out = *date;
  }
  void TaskType(const char* key, LD_TaskType& out) {
    const nlohmann::json* value = Field(key);
    if (!value) return;
    // FitsInt comes first so that the get<int>() calls after it see a number that fits. The range
    // test precedes the cast, so `out` receives only values from 0 to kLD_TaskTypeCount - 1.
    if (!FitsInt(*value) || value->get<int>() < 0 || value->get<int>() >= kLD_TaskTypeCount) {
      return Fail(key, "is not an LD_TaskType");
    }
    out = static_cast<LD_TaskType>(value->get<int>());
  }
  void Tasks(const char* key, std::vector<LD_Save_TaskData>& out) {
    const nlohmann::json* value = Field(key);
    if (!value) return;
    if (!value->is_array()) return Fail(key, "is not a list");
    // The list is built aside with one default task per stored element and replaces `out` in one
    // step at the end. A value that is no list therefore leaves `out` untouched, while a list with
    // damaged rows still replaces it.
    std::vector<LD_Save_TaskData> tasks(value->size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      // The row reader shares the fault list and extends the path, so a bad count in the second
      // task is reported as "MoreTimesTask[1]._TaskNeedNum is not a 32-bit integer".
      StoredObjectReader row((*value)[i], Name(key) + "[" + std::to_string(i) + "]", faults_);
      // A row that is no object stays a default task instead of being dropped, so the tasks after
      // it keep their positions.
      if (!row.IsObject()) continue;
      row.Bool("_TaskHasGetReward", tasks[i]._TaskHasGetReward);
      row.TaskType("_TaskType", tasks[i]._TaskType);
      row.Int("_TaskNeedNum", tasks[i]._TaskNeedNum);
      row.Bool("_TaskHasNotice", tasks[i]._TaskHasNotice);
    }
    out = std::move(tasks);
  }

  // Names the object itself as a fault when it is not one.
  bool IsObject() {
    // Call this before reading members. find() on a JSON value that is not an object just finds
    // nothing, so without this check each member would pass as absent and no fault would be
    // recorded.
    if (object_.is_object()) return true;
    faults_.push_back((path_.empty() ? std::string("the text") : path_) + " is not an object");
    return false;
  }

 private:
  static bool FitsInt(const nlohmann::json& value) {
    // The unsigned case is compared as 64 bits without sign. Read as int64_t, 18446744073709551615
    // would become -1 and pass as a valid int.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    const auto v = value.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  }
  // The pointer leads into the parsed document and is valid only while that document lives.
  // nullptr means absent, which the readers accept without a fault.
  const nlohmann::json* Field(const char* key) const {
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  std::string Name(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }
  void Fail(const char* key, const std::string& reason) { faults_.push_back(Name(key) + " " + reason); }

  const nlohmann::json& object_;
  std::string path_;
  std::vector<std::string>& faults_;
};

constexpr const char* kDateFields[] = {"LastSignDate", "LastPlayDate", "lastOpenAppDate"};

// The stored record; every field that cannot be read keeps its new-record value and is named in
// `faults`. nullopt (with `faults` naming why) when the text is no JSON object at all. `dated` tells
// whether the text holds every date itself: an absent one reads as the clock's time.
std::optional<LD_Data> ParseRecord(std::string_view text, std::vector<std::string>& faults, bool& dated) {
  std::string fault;
  const std::optional<nlohmann::json> json = ParseConfigJson(text, fault);
  if (!json) {
    faults.push_back(fault);
    return std::nullopt;
  }
  StoredObjectReader reader(*json, {}, faults);
  if (!reader.IsObject()) return std::nullopt;
  dated = std::all_of(std::begin(kDateFields), std::end(kDateFields), [&](const char* key) { return json->contains(key); });
  LD_Data record = NewRecord();
  reader.Int("Ticket", record.Ticket);
  reader.Int("PhoneDebris", record.PhoneDebris);
  reader.Int("PlayTime", record.PlayTime);
  reader.Tasks("MoreTimesTask", record.MoreTimesTask);
  reader.Tasks("MoreDebrisTask", record.MoreDebrisTask);
  reader.Int("SignDay", record.SignDay, 0, kSignDays);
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
  return record;
}

std::string JoinFaults(const std::vector<std::string>& faults) {
  std::string text;
  // The separator goes in front of each fault except the first, which is recognised by `text`
  // still being empty: "a" and "b" give "a, b".
  for (const std::string& fault : faults) text += (text.empty() ? "" : ", ") + fault;
  return text;
}

// Every flag is 0 or 1; a damaged one reads as its default.
int GetFlag(const char* key, int defaultValue) { return saver::GetIntInRange(key, defaultValue, 0, 1, defaultValue); }
// Only negative values are adjusted on the way in, so callers must pass 0 or 1. A stored 2 would
// be logged by the next GetFlag and replaced with that flag's default.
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
  // The date members must use this format, since StoredObjectReader::Date parses them with
  // ParseMonthDayYear.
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

LD_Data LD_Save::Get_LD_Data() {
  // Every roll of the dice reads the record (its ledger entry reads it twice more), and parsing it
  // costs more than the rest of the roll's bookkeeping: the last record that read cleanly, dates
  // and all, is kept with its text, and the same text gives it again.
  struct LastRead {
    std::string text;
    LD_Data record;
  };
  static engine::RuntimeLocal<LastRead> lastRead;
  std::string text = saver::Store().GetString(kRecordKey);
  if (!text.empty() && text == lastRead->text) return lastRead->record;
  if (!text.empty()) {
    std::vector<std::string> faults;
    bool dated = false;
    std::optional<LD_Data> record = ParseRecord(text, faults, dated);
    if (record && faults.empty()) {
      if (dated) *lastRead = {std::move(text), *record};
      return *std::move(record);
    }
    // The game only ever writes readable records, so this text was damaged outside it. Whatever
    // still reads is kept; the repaired record is written back so the damage is reported once.
    engine::Log::Error(std::string("Read ") + kRecordKey + " Error : " + JoinFaults(faults) +
                       (record ? "; these fields fell back to a new record's values." : "; a new record is used."));
    if (record) {
      Save_LD_Data(*record);
      return *std::move(record);
    }
  }
  LD_Data record = NewRecord();
  Save_LD_Data(record);
  return record;
}

void LD_Save::Save_LD_Data(const LD_Data& _Data) { saver::SetText(kRecordKey, ToJson(_Data)); }

// The one flag that starts at 1. A damaged stored value also reads as 1 here, where the flags
// below read as 0.
int LD_Save::RefreshTask() { return GetFlag("RefreshTask", 1); }
void LD_Save::RefreshTask(int value) { SetFlag("RefreshTask", value); }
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
