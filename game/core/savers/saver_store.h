#pragma once
// The store conventions every saver shares: bools as 1 (true) or anything else (false), date-times
// as DateTime::ToString text, and the write rules that recur from one saver to the next. Each write
// helper saves the store after it writes.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/platform/prefs_store.h"
#include "engine/time/date_time.h"

namespace tavrin::saver {

inline engine::PrefsStore& Store() { return engine::PrefsStore::Current(); }

std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
// A stored value the game uses as an index, a code or a count. One outside minimum..maximum was not
// written by the game: it is logged as "Read <key> Error : stored value V is out of range
// minimum..maximum.", stored as `neutral` (so it is reported once) and read as `neutral`. An absent
// key reads as `defaultValue` unchecked.
std::int32_t GetIntInRange(std::string_view key, std::int32_t defaultValue, std::int32_t minimum, std::int32_t maximum,
                           std::int32_t neutral);
// As GetIntInRange for a count kept inside its bounds: a stored value outside them reads as the
// nearer bound, as the write rule would have stored it.
std::int32_t GetIntClamped(std::string_view key, std::int32_t defaultValue, std::int32_t minimum,
                           std::int32_t maximum);
// A count that is never negative; a negative stored value reads as 0.
std::int32_t GetCount(std::string_view key, std::int32_t defaultValue);
// Logs that the stored value of `key` was damaged and is replaced: "Read <key> Error : <reason>; <replacement> is used."
void LogDamaged(std::string_view key, std::string_view reason, std::string_view replacement);
bool GetBool(std::string_view key, bool defaultValue);

// Journals a balance that moved from `before` to `after`: C, the change the store kept, and A, so
// that the journal replays onto the stored balances whatever the clamps took. A change that kept
// nothing is no record. The record lands in the store's journal with the balance itself, and once
// both are on disk the log repeats it as "Ledger <balance> +C -> A"; a run killed at any moment
// never logged a balance it lost, nor stored one its journal misses.
void Journal(std::string_view balance, std::int64_t before, std::int64_t after);

void SetInt(std::string_view key, std::int32_t value);
void SetBool(std::string_view key, bool value);
void SetText(std::string_view key, std::string_view value);
void SetDateTime(std::string_view key, const engine::DateTime& value);

// Negative values are stored as 0.
void SetNonNegative(std::string_view key, std::int32_t value);
// Stored only when `value` is at least `minimum`; anything lower is dropped.
void SetIfAtLeast(std::string_view key, std::int32_t value, std::int32_t minimum);
// Stored only when `value` is at most `maximum`.
void SetIfAtMost(std::string_view key, std::int32_t value, std::int32_t maximum);
// A one-way flag: only a write of `latched` is stored; the other value does nothing.
void SetOneWay(std::string_view key, bool value, bool latched);
// Play counters never go down: the value is stored only when it is above the stored one.
void SetIfGreater(std::string_view key, std::int32_t value);

// The stored date-time, or nullopt when the key is absent or empty. A text that does not parse was
// not written by the game; it is logged as "Read <key> Error : stored text is not a date-time." and
// also gives nullopt, so the caller's rule for an absent key keeps the game going.
std::optional<engine::DateTime> GetDateTime(std::string_view key);
// The stored date-time, else the current one (nothing is written).
engine::DateTime GetDateTimeOrNow(std::string_view key);
// The stored date-time; when there is none, `fallback` is stored, saved and returned.
engine::DateTime GetDateTimeOrStore(std::string_view key, const engine::DateTime& fallback);

}  // namespace tavrin::saver
