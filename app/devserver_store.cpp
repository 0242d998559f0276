/*
 * Keeps received events and a tester's marks in three SQLite tables over one connection that the
 * server's threads share. Open prepares the file and the tables; after that each query or change
 * holds the mutex from its first statement to its last, so no other thread's statement can slip
 * into a transaction in progress. The mutex is not recursive, so a method that holds it must not
 * call another that takes it. Changes raise the revision, which can be read without the lock.
 */
#include "app/devserver_store.h"

#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/platform/sqlite_query.h"

namespace tavrin::app {

namespace {

// Takes no lock itself: the caller holds the mutex. The statement has to yield two text columns,
// which become first and second in row order.
std::vector<std::pair<std::string, std::string>> Pairs(sqlite3* db, const char* sql) {
  std::vector<std::pair<std::string, std::string>> pairs;
  engine::SqliteQuery query(db, sql);
  while (query.Row()) pairs.emplace_back(query.ColumnText(0), query.ColumnText(1));
  return pairs;
}

}  // namespace

std::unique_ptr<DevServerStore> DevServerStore::Open(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  // A failure here is not reported on its own; the open below then fails and gives the error.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    error = "cannot open the state file " + path.string() + " (" + (db ? sqlite3_errmsg(db) : "no memory") + ")";
    // SQLite can hand back a connection even when opening failed, and it still has to be closed;
    // closing null does nothing. The message is copied into the error first because it belongs to
    // the connection.
    sqlite3_close(db);
    return nullptr;
  }
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      // A commit waits for no disk flush: the file stays whole, only a power cut could lose the last
      // batches, which is fine for a tester's server; on a busy disk each acknowledgement took seconds.
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS events (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, "
      "ifa TEXT NOT NULL, token TEXT NOT NULL, parameters TEXT NOT NULL, tracked_at_ms INTEGER NOT NULL, "
      "received_at_ms INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS attributed (ifa TEXT PRIMARY KEY, network TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS review (package TEXT NOT NULL, version TEXT NOT NULL, PRIMARY KEY (package, version));";
  // SQLite does not read the file while opening it, so a file that is no database is noticed only
  // here. Tables already there keep their rows.
  if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = path.string() + " is not a devserver state file (" + sqlite3_errmsg(db) + ")";
    sqlite3_close(db);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it. From here on the store owns the
  // connection and its destructor closes it.
  std::unique_ptr<DevServerStore> store(new DevServerStore(db));
  // From the clock, so a page left open across a restart of the server sees a new revision.
  store->revision_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  return store;
}

// SQLite refuses to close a connection with unfinished statements. The queries here are locals of
// the methods, gone by the time those return.
DevServerStore::~DevServerStore() { sqlite3_close(db_); }

std::vector<std::string> DevServerStore::Keep(const std::vector<ReceivedEvent>& events) {
  std::vector<std::string> kept;
  std::lock_guard lock(mutex_);
  // Without a transaction nothing is stored, so no id is returned and the revision stays.
  if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return kept;
  engine::SqliteQuery insert(db_,
                             "INSERT OR IGNORE INTO events (id, ifa, token, parameters, tracked_at_ms, received_at_ms) "
                             "VALUES (?, ?, ?, ?, ?, ?)");
  for (const ReceivedEvent& event : events) {
    nlohmann::json pairs = nlohmann::json::array();
    // An array of two-element arrays rather than an object, so order and repeated keys survive:
    // a=1, a=2 is stored as [["a","1"],["a","2"]].
    for (const auto& [key, value] : event.parameters) pairs.push_back({key, value});
    insert.Text(1, event.id)
        .Text(2, event.ifa)
        .Text(3, event.token)
        .Text(4, pairs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        .Int(5, event.trackedAtMs)
        .Int(6, event.receivedAtMs);
    // A repeated id is ignored by the insert without an error, so it counts as kept too and the
    // sender can stop sending it.
    if (insert.Done()) kept.push_back(event.id);
    // A statement that has run must be reset before new values can be bound for the next event.
    insert.Reset();
  }
  // Ids collected so far are only promises until the commit; when it fails, the list is emptied
  // along with the rollback.
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    kept.clear();
  }
  // Also rises for a batch of known ids only: a new revision means the content may have changed.
  ++revision_;
  return kept;
}

std::vector<ReceivedEvent> DevServerStore::Events(const std::string& token, bool newestFirst, std::int64_t limit,
                                                  std::int64_t offset) {
  std::vector<ReceivedEvent> events;
  std::lock_guard lock(mutex_);
  engine::SqliteQuery query(db_, newestFirst ? "SELECT seq, id, ifa, token, parameters, tracked_at_ms, received_at_ms FROM events "
                                 "WHERE ?1 = '' OR token = ?1 ORDER BY seq DESC LIMIT ?2 OFFSET ?3"
                               : "SELECT seq, id, ifa, token, parameters, tracked_at_ms, received_at_ms FROM events "
                                 "WHERE ?1 = '' OR token = ?1 ORDER BY seq LIMIT ?2 OFFSET ?3");
  // ?1 appears twice in the statement but is bound once. SQLite takes a negative limit as no
  // limit, which is how kAll works; limit 200 with offset 200 gives the second page of 200.
  query.Text(1, token).Int(2, limit).Int(3, offset);
  while (query.Row()) {
    ReceivedEvent event{query.ColumnInt(0), query.ColumnText(1), query.ColumnText(2), query.ColumnText(3), {},
                        query.ColumnInt(5), query.ColumnInt(6)};
    // Parsing without exceptions yields a discarded value for bad text; that is no array, so the
    // event is still returned, with no parameters.
    const nlohmann::json pairs = nlohmann::json::parse(query.ColumnText(4), nullptr, false);
    if (pairs.is_array()) {
      for (const auto& pair : pairs) event.parameters.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
    }
    events.push_back(std::move(event));
  }
  return events;
}

// Uses the same condition as Events, so the total agrees with what paging through that token
// returns.
std::int64_t DevServerStore::CountEvents(const std::string& token) {
  std::lock_guard lock(mutex_);
  engine::SqliteQuery query(db_, "SELECT count(*) FROM events WHERE ?1 = '' OR token = ?1");
  query.Text(1, token);
  return query.Row() ? query.ColumnInt(0) : 0;
}

// Ordered by arrival number, not by clock: if A sent events 7 and 9 and B sent 8, A comes first.
// Events without an advertising id are left out here, though Events returns them.
std::vector<DevServerStore::Player> DevServerStore::Players() {
  std::vector<Player> players;
  std::lock_guard lock(mutex_);
  engine::SqliteQuery query(db_, "SELECT ifa, count(*), max(received_at_ms) FROM events WHERE ifa != '' GROUP BY ifa "
                                 "ORDER BY max(seq) DESC");
  while (query.Row()) players.push_back({query.ColumnText(0), query.ColumnInt(1), query.ColumnInt(2)});
  return players;
}

// AUTOINCREMENT does not reuse numbers after a delete, so events that arrive later go on counting
// from the old seq.
void DevServerStore::Reset() {
  std::lock_guard lock(mutex_);
  sqlite3_exec(db_, "BEGIN; DELETE FROM events; DELETE FROM attributed; DELETE FROM review; COMMIT;", nullptr, nullptr, nullptr);
  ++revision_;
}

// A mark with an empty network name still returns a value, the empty string; only a missing row
// gives nullopt.
std::optional<std::string> DevServerStore::AttributedNetwork(const std::string& ifa) {
  std::lock_guard lock(mutex_);
  engine::SqliteQuery query(db_, "SELECT network FROM attributed WHERE ifa = ?");
  query.Text(1, ifa);
  if (query.Row()) return query.ColumnText(0);
  return std::nullopt;
}

// The id is the primary key, so marking it again replaces its network. Unmarking ignores the
// network, and an id that is not marked is simply not found.
void DevServerStore::MarkAttributed(const std::string& ifa, const std::string& network, bool attributed) {
  std::lock_guard lock(mutex_);
  if (attributed) {
    engine::SqliteQuery(db_, "INSERT OR REPLACE INTO attributed (ifa, network) VALUES (?, ?)").Text(1, ifa).Text(2, network).Done();
  } else {
    engine::SqliteQuery(db_, "DELETE FROM attributed WHERE ifa = ?").Text(1, ifa).Done();
  }
  ++revision_;
}

std::vector<std::pair<std::string, std::string>> DevServerStore::Attributed() {
  std::lock_guard lock(mutex_);
  return Pairs(db_, "SELECT ifa, network FROM attributed ORDER BY ifa");
}

// Both columns are compared as text, so "1.0" and "1.0.0" are different versions.
bool DevServerStore::UnderReview(const std::string& package, const std::string& version) {
  std::lock_guard lock(mutex_);
  engine::SqliteQuery query(db_, "SELECT 1 FROM review WHERE package = ? AND version = ?");
  query.Text(1, package).Text(2, version);
  return query.Row();
}

void DevServerStore::MarkReview(const std::string& package, const std::string& version, bool underReview) {
  std::lock_guard lock(mutex_);
  if (underReview) {
    // The row is nothing but its key, so a repeated mark has nothing to update and can be ignored.
    engine::SqliteQuery(db_, "INSERT OR IGNORE INTO review (package, version) VALUES (?, ?)").Text(1, package).Text(2, version).Done();
  } else {
    engine::SqliteQuery(db_, "DELETE FROM review WHERE package = ? AND version = ?").Text(1, package).Text(2, version).Done();
  }
  ++revision_;
}

std::vector<std::pair<std::string, std::string>> DevServerStore::Reviews() {
  std::lock_guard lock(mutex_);
  return Pairs(db_, "SELECT package, version FROM review ORDER BY package, version");
}

}  // namespace tavrin::app
