/*
 * Typed reads and writes over the current preferences store, which holds all the state; nothing is
 * kept here. The integer and text setters end in SetInt or SetText, which write and then save. The
 * checked reads are not pure: a damaged number is logged and overwritten during the read. Journal
 * stands apart, since it records a change of balance and leaves writing the balance itself to its
 * caller.
 */
#include "game/core/savers/saver_store.h"

#include <limits>
#include <string>

#include "engine/platform/log.h"
#include "engine/time/wall_clock.h"

namespace tavrin::saver {

std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) { return Store().GetInt(key, defaultValue); }

std::int32_t GetIntInRange(std::string_view key, std::int32_t defaultValue, std::int32_t minimum, std::int32_t maximum,
                           std::int32_t neutral) {
  // Testing for the key first lets a default lie outside the range, such as -1 for a 0..8 index,
  // without being logged as damage.
  if (!Store().HasKey(key)) return defaultValue;
  const std::int32_t value = Store().GetInt(key, defaultValue);
  if (value >= minimum && value <= maximum) return value;
  LogDamaged(key,
             "stored value " + std::to_string(value) + " is out of range " + std::to_string(minimum) + ".." +
                 std::to_string(maximum),
             std::to_string(neutral));
  SetInt(key, neutral);
  return neutral;
}

std::int32_t GetIntClamped(std::string_view key, std::int32_t defaultValue, std::int32_t minimum,
                           std::int32_t maximum) {
  const std::int32_t value = GetInt(key, defaultValue);
  // The first read only picks the replacement. With bounds 0..10, a stored 14 becomes 10 and a
  // stored -3 becomes 0; for a value in range the choice goes unused.
  return GetIntInRange(key, defaultValue, minimum, maximum, value < minimum ? minimum : maximum);
}

std::int32_t GetCount(std::string_view key, std::int32_t defaultValue) {
  return GetIntInRange(key, defaultValue, 0, std::numeric_limits<std::int32_t>::max(), 0);
}

void LogDamaged(std::string_view key, std::string_view reason, std::string_view replacement) {
  engine::Log::Error("Read " + std::string(key) + " Error : " + std::string(reason) + "; " + std::string(replacement) +
                     " is used.");
}

void Journal(std::string_view balance, std::int64_t before, std::int64_t after) {
  if (after == before) return;
  // The 64-bit difference cannot overflow for 32-bit balances. A move from 12 to 15 logs "+3 ->
  // 15"; a negative change brings its own minus sign.
  const std::int64_t kept = after - before;
  Store().Journal({std::string(balance), kept, after});
  Store().WhenSaved([line = "Ledger " + std::string(balance) + " " + (kept > 0 ? "+" : "") + std::to_string(kept) +
                            " -> " + std::to_string(after)] { engine::Log::Info(line); });
}

// A stored 2 reads as false even when the default is true.
bool GetBool(std::string_view key, bool defaultValue) { return Store().GetInt(key, defaultValue ? 1 : 0) == 1; }

void SetInt(std::string_view key, std::int32_t value) {
  Store().SetInt(key, value);
  Store().Save();
}

void SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

void SetText(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
  Store().Save();
}

void SetDateTime(std::string_view key, const engine::DateTime& value) { SetText(key, value.ToString()); }

void SetNonNegative(std::string_view key, std::int32_t value) { SetInt(key, value < 0 ? 0 : value); }

void SetIfAtLeast(std::string_view key, std::int32_t value, std::int32_t minimum) {
  if (value >= minimum) SetInt(key, value);
}

void SetIfAtMost(std::string_view key, std::int32_t value, std::int32_t maximum) {
  if (value <= maximum) SetInt(key, value);
}

void SetOneWay(std::string_view key, bool value, bool latched) {
  if (value == latched) SetBool(key, latched);
}

void SetIfGreater(std::string_view key, std::int32_t value) {
  // An absent key counts as 0, so a first write of 0 or less stores nothing.
  if (value > GetInt(key, 0)) SetInt(key, value);
}

std::optional<engine::DateTime> GetDateTime(std::string_view key) {
  const std::string text = Store().GetString(key);
  // Returning before the parse keeps an absent key out of the error log.
  if (text.empty()) return std::nullopt;
  std::optional<engine::DateTime> parsed = engine::DateTime::Parse(text);
  if (!parsed) engine::Log::Error("Read " + std::string(key) + " Error : stored text is not a date-time.");
  return parsed;
}

engine::DateTime GetDateTimeOrNow(std::string_view key) {
  return GetDateTime(key).value_or(engine::WallClock::CurrentNow());
}

engine::DateTime GetDateTimeOrStore(std::string_view key, const engine::DateTime& fallback) {
  if (const std::optional<engine::DateTime> stored = GetDateTime(key)) return *stored;
  // This also overwrites a text that failed to parse, so the next read does not log it again.
  SetDateTime(key, fallback);
  return fallback;
}

}  // namespace tavrin::saver
