#include "engine/platform/sqlite_rows.h"

#include <sqlite3.h>

#include <iterator>
#include <limits>

namespace engine {

namespace {

// A stored row is read into an entry; a number beyond 32 bits keeps its digits as text, so a copy or a
// dump shows what is there and a read still finds it damaged.
bool ReadRow(sqlite3_stmt* statement, PrefsStore::Entry& entry) {
  const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  if (!key) return false;
  entry = {key};
  const bool integer = sqlite3_column_type(statement, 1) == SQLITE_INTEGER;
  const sqlite3_int64 number = integer ? sqlite3_column_int64(statement, 1) : 0;
  if (integer && number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
    entry.isInt = true;
    entry.intValue = static_cast<std::int32_t>(number);
  } else if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))) {
    entry.textValue.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
  }
  return true;
}

// Reads rows in key order (or backwards) until the end or the first error; returns whether it reached
// the end. `after` skips keys up to it.
bool ScanRows(sqlite3* db, bool backwards, const std::string* after, std::vector<PrefsStore::Entry>& out) {
  sqlite3_stmt* statement = nullptr;
  const char* sql = backwards ? "SELECT key, value FROM prefs ORDER BY key DESC" : "SELECT key, value FROM prefs ORDER BY key";
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    PrefsStore::Entry entry;
    if (!ReadRow(statement, entry)) continue;
    if (after && entry.key <= *after) break;
    out.push_back(std::move(entry));
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE || (after && rc == SQLITE_ROW);
}

}  // namespace

std::vector<PrefsStore::Entry> SalvageRows(sqlite3* db, bool& complete) {
  std::vector<PrefsStore::Entry> rows;
  complete = ScanRows(db, false, nullptr, rows);
  if (complete) return rows;
  const std::string last = rows.empty() ? std::string() : rows.back().key;
  std::vector<PrefsStore::Entry> tail;
  ScanRows(db, true, rows.empty() ? nullptr : &last, tail);
  rows.insert(rows.end(), std::make_move_iterator(tail.rbegin()), std::make_move_iterator(tail.rend()));
  return rows;
}

}  // namespace engine
