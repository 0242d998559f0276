/*
 * Keeps events as rows of a SQLite table, reads them in the order they were added and deletes them
 * by id. Open hands out an object only once the table is in place. The other methods share one
 * connection and hold the mutex throughout their database work, so another thread cannot slip a
 * statement into Remove's transaction. Oldest leaves the rows where they are, so the same events
 * come back until Remove is called with their ids.
 */
#include "engine/platform/desktop/event_outbox.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "engine/platform/device.h"
#include "engine/platform/sqlite_query.h"

namespace engine {

namespace {

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

std::unique_ptr<EventOutbox> EventOutbox::Open(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  // A folder that cannot be made is not reported here; the open below then fails and gives the
  // error.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails. It carries the message and still
    // has to be closed; closing null does nothing.
    error = "Open Outbox Error : cannot open " + path.string() + " (" + (db ? sqlite3_errmsg(db) : "no memory") + ")";
    sqlite3_close(db);
    return nullptr;
  }
  // Wait up to 2000 ms for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(db, 2000);
  // WAL with NORMAL sync survives a killed process (not a power cut) and keeps an insert cheap
  // enough for the frame that tracks it.
  if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=NORMAL") ||
      !Exec(db,
            "CREATE TABLE IF NOT EXISTS outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, "
            "token TEXT NOT NULL, parameters TEXT NOT NULL, tracked_at_ms INTEGER NOT NULL)")) {
    error = "Open Outbox Error : " + path.string() + " is not a usable outbox (" + sqlite3_errmsg(db) + ")";
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<EventOutbox>(new EventOutbox(db));
}

EventOutbox::~EventOutbox() { sqlite3_close(db_); }

bool EventOutbox::Add(const std::string& token, const std::vector<std::pair<std::string, std::string>>& parameters,
                      std::int64_t trackedAtMs, std::string* id) {
  // An array of pairs keeps the order and repeated keys, which a JSON object would not: a=1, a=2
  // becomes [["a","1"],["a","2"]]. No parameters gives [].
  nlohmann::json pairs = nlohmann::json::array();
  for (const auto& [key, value] : parameters) pairs.push_back({key, value});
  const std::string newId = NewUuid();
  std::lock_guard lock(mutex_);
  SqliteQuery insert(db_, "INSERT INTO outbox (id, token, parameters, tracked_at_ms) VALUES (?, ?, ?, ?)");
  if (!insert) return false;
  insert.Text(1, newId);
  insert.Text(2, token);
  // Invalid UTF-8 in a value is replaced rather than thrown on.
  insert.Text(3, pairs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  insert.Int(4, trackedAtMs);
  if (!insert.Done()) return false;
  // Set only once the row is written, so a failed Add leaves the caller's string alone.
  if (id) *id = newId;
  return true;
}

std::vector<OutboxEvent> EventOutbox::Oldest(std::size_t limit) {
  std::vector<OutboxEvent> events;
  std::lock_guard lock(mutex_);
  SqliteQuery select(db_, "SELECT seq, id, token, parameters, tracked_at_ms FROM outbox ORDER BY seq LIMIT ?");
  if (!select) return events;
  select.Int(1, static_cast<std::int64_t>(limit));
  while (select.Row()) {
    OutboxEvent event;
    // Columns count from 0, while the bound parameters above count from 1.
    event.seq = select.ColumnInt(0);
    event.id = select.ColumnText(1);
    event.token = select.ColumnText(2);
    // With exceptions off, unreadable text parses to a value that is not an array. The event is
    // then returned without parameters instead of being dropped, so its id can still be removed.
    const nlohmann::json pairs = nlohmann::json::parse(select.ColumnText(3), nullptr, false);
    if (pairs.is_array()) {
      for (const auto& pair : pairs) {
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
          event.parameters.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        }
      }
    }
    event.trackedAtMs = select.ColumnInt(4);
    events.push_back(std::move(event));
  }
  return events;
}

void EventOutbox::Remove(const std::vector<std::string>& ids) {
  std::lock_guard lock(mutex_);
  // One transaction for the batch means one commit instead of one for each id.
  Exec(db_, "BEGIN");
  SqliteQuery remove(db_, "DELETE FROM outbox WHERE id = ?");
  for (const std::string& id : ids) {
    remove.Text(1, id);
    remove.Done();
    // Makes the prepared statement ready for the next id.
    remove.Reset();
  }
  Exec(db_, "COMMIT");
}

std::size_t EventOutbox::Count() {
  std::lock_guard lock(mutex_);
  SqliteQuery count(db_, "SELECT COUNT(*) FROM outbox");
  // Zero also stands for a count that could not be read.
  return count.Row() ? static_cast<std::size_t>(count.ColumnInt(0)) : 0;
}

}  // namespace engine
