// Opening a store: the check that finds a damaged file, moving it aside, salvaging its rows, and the
// copy in memory for a store that cannot be written.
#include <sqlite3.h>

#include <unistd.h>

#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/platform/sqlite_prefs_store.h"
#include "engine/platform/sqlite_rows.h"

namespace engine {

namespace {

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// Closes the connection when it goes out of scope, unless handed on.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close(db); }
  sqlite3* Release() { return std::exchange(db, nullptr); }
};

// Opens `path` with the busy time-out set before anything reads it: another program may hold the
// file for a moment (a reader, or the recovery of a journal that a killed run left), and the check
// and the pragmas that follow must wait for it as a save does, not take it for a store that cannot
// be written.
int OpenWaiting(const char* path, int flags, sqlite3** db) {
  const int rc = sqlite3_open_v2(path, db, flags, nullptr);
  if (*db) sqlite3_busy_timeout(*db, SqlitePrefsStore::kBusyMilliseconds);
  return rc;
}

// The first finding of an integrity report, past its "*** in database main ***" heading.
std::string FirstFinding(std::string text) {
  if (text.rfind("***", 0) == 0 && text.find('\n') != std::string::npos) text.erase(0, text.find('\n') + 1);
  if (const auto end = text.find('\n'); end != std::string::npos) text.resize(end);
  if (text.size() > 160) text = text.substr(0, 160) + "...";
  return text;
}

// Empty when the store reads whole; otherwise what is wrong with it.
std::string CheckStore(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  std::string fault;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW) {
    fault = sqlite3_errmsg(db);
  } else if (const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
             !first || std::string_view(first) != "ok") {
    fault = "integrity check: " + FirstFinding(first ? first : "no answer");
  }
  sqlite3_finalize(statement);
  if (!fault.empty()) return fault;
  // The game creates a store with its table in one step, so a file without it (emptied, cut to a
  // few bytes) lost what it held.
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &statement,
                         nullptr) != SQLITE_OK) {
    return sqlite3_errmsg(db);
  }
  const int found = sqlite3_step(statement);
  fault = found == SQLITE_ROW ? "" : found == SQLITE_DONE ? "the file holds no store" : sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return fault;
}

// SQLite's message with the system's reason where it has one ("unable to open database file:
// Read-only file system").
std::string Cause(sqlite3* db) {
  std::string cause = sqlite3_errmsg(db);
  if (const int error = sqlite3_system_errno(db); error != 0) cause += std::string(": ") + std::strerror(error);
  return cause;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What a failed step left as the connection's error code, for telling damage from a folder that
// cannot be written.
int LastCode(sqlite3* db) { return sqlite3_extended_errcode(db); }

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  std::filesystem::path out = path;
  out += suffix;
  return out;
}

// "prefs.db.damaged-20240515-143000", with "-2", "-3" when that name is taken.
std::filesystem::path DatedName(const std::filesystem::path& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path name = WithSuffix(path, std::string(".damaged-") + stamp);
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(name, ec); ++n) {
    name = WithSuffix(path, std::string(".damaged-") + stamp + "-" + std::to_string(n));
  }
  return name;
}

// Moves the file and its journal aside together, so the kept copy opens as it was.
bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside, std::string& reason) {
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  if (std::filesystem::exists(WithSuffix(path, "-wal"), ec)) {
    std::filesystem::rename(WithSuffix(path, "-wal"), WithSuffix(aside, "-wal"), ec);
  }
  std::filesystem::remove(WithSuffix(path, "-shm"), ec);
  return true;
}

bool InsertRows(sqlite3* db, const std::vector<PrefsStore::Entry>& rows) {
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &insert, nullptr) !=
      SQLITE_OK) {
    return false;
  }
  bool ok = true;
  for (const PrefsStore::Entry& row : rows) {
    sqlite3_bind_text(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
    if (row.isInt) {
      sqlite3_bind_int64(insert, 2, row.intValue);
    } else {
      sqlite3_bind_text(insert, 2, row.textValue.data(), static_cast<int>(row.textValue.size()), SQLITE_STATIC);
    }
    ok = ok && sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  return ok;
}

// Builds a store holding `rows` beside the path and renames it into place, so a process that dies
// meanwhile never leaves an empty or half-made file under the store's name.
bool CreateStore(const std::filesystem::path& path, const std::vector<PrefsStore::Entry>& rows, std::string& reason) {
  const std::filesystem::path fresh = WithSuffix(path, ".new");
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(WithSuffix(fresh, suffix), ec);
  {
    Connection connection;
    if (OpenWaiting(fresh.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &connection.db) != SQLITE_OK ||
        sqlite3_exec(connection.db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(connection.db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(connection.db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        !InsertRows(connection.db, rows) ||
        sqlite3_exec(connection.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      reason = connection.db ? sqlite3_errmsg(connection.db) : "out of memory";
      std::filesystem::remove(fresh, ec);
      return false;
    }
  }
  std::filesystem::rename(fresh, path, ec);
  if (ec) reason = ec.message();
  return !ec;
}

// A store opened for reading only. Where the file cannot be opened in place (a journal left in a
// read-only folder needs an index file beside it), it is read from a copy in the temporary folder,
// so the journal's rows are read as well.
class Reader {
 public:
  explicit Reader(const std::filesystem::path& path) {
    if (OpenAt(path)) return;
    fault_ = db_.db ? sqlite3_errmsg(db_.db) : "out of memory";
    sqlite3_close(db_.Release());
    std::error_code ec;
    copy_ = std::filesystem::temp_directory_path(ec) /
            ("tavrin-store-" + std::to_string(getpid()) + "-" + std::to_string(std::time(nullptr)));
    std::filesystem::create_directories(copy_, ec);
    for (const char* suffix : {"", "-wal"}) {
      if (std::filesystem::exists(WithSuffix(path, suffix), ec)) {
        std::filesystem::copy_file(WithSuffix(path, suffix), WithSuffix(copy_ / "prefs.db", suffix), ec);
      }
    }
    if (ec || !OpenAt(copy_ / "prefs.db")) sqlite3_close(db_.Release());
  }
  ~Reader() {
    sqlite3_close(db_.Release());
    std::error_code ec;
    if (!copy_.empty()) std::filesystem::remove_all(copy_, ec);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  sqlite3* Db() const { return db_.db; }
  // Why the file could not be opened in place.
  const std::string& Fault() const { return fault_; }

 private:
  bool OpenAt(const std::filesystem::path& path) {
    if (OpenWaiting(("file:" + path.string() + "?mode=ro").c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &db_.db) !=
        SQLITE_OK) {
      return false;
    }
    // Opening is lazy: the first read finds whether the journal can be reached.
    return sqlite3_exec(db_.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK ||
           IsDamage(sqlite3_extended_errcode(db_.db));
  }
  Connection db_;
  std::filesystem::path copy_;
  std::string fault_;
};

// The kept journal and its sequence numbers, oldest first; none in a store made before the game kept one.
void ReadJournal(sqlite3* db, SqlitePrefsStore::Inspection& inspection) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT seq, name, change, after FROM journal ORDER BY seq", -1, &statement, nullptr) !=
      SQLITE_OK) {
    return;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    inspection.journalSeq.push_back(sqlite3_column_int64(statement, 0));
    inspection.journal.push_back(
        {name ? name : "", sqlite3_column_int64(statement, 2), sqlite3_column_int64(statement, 3)});
  }
  sqlite3_finalize(statement);
}

std::string Count(std::size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

}  // namespace

SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    return {nullptr, "Open PrefsStore Error : cannot create folder " + path.parent_path().string() + " (" +
                         ec.message() + ")"};
  }
  const std::string where = path.string();
  // Plays on `rows` in memory: the file cannot take writes, and the player still gets a game.
  const auto inMemory = [&](const std::vector<Entry>& rows, std::string notice) -> OpenResult {
    Connection connection;
    std::unique_ptr<SqlitePrefsStore> store;
    if (sqlite3_open_v2(":memory:", &connection.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(connection.db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
        InsertRows(connection.db, rows)) {
      store.reset(new SqlitePrefsStore(connection.Release(), path, true));
    }
    if (!store || !store->Prepare()) return {nullptr, notice};
    return {std::move(store), {}, std::move(notice)};
  };
  std::string notice;
  if (!std::filesystem::exists(path, ec)) {
    std::string reason;
    if (!CreateStore(path, {}, reason)) {
      return inMemory({}, "Open PrefsStore Error : cannot create " + where + " (" + reason +
                              "); the game plays on a store in memory and keeps nothing from this run.");
    }
  }
  Connection connection;
  int rc = OpenWaiting(path.c_str(), SQLITE_OPEN_READWRITE, &connection.db);
  std::string fault = rc == SQLITE_OK ? CheckStore(connection.db) : sqlite3_errstr(rc);
  if (rc == SQLITE_OK && !fault.empty()) rc = LastCode(connection.db);
  const bool damaged = !fault.empty() && (IsDamage(rc) || fault.rfind("integrity check", 0) == 0 ||
                                          fault == "the file holds no store");
  if (damaged) {
    bool complete = false;
    std::vector<Entry> rows = connection.db ? SalvageRows(connection.db, complete) : std::vector<Entry>{};
    sqlite3_close(connection.Release());
    const std::filesystem::path aside = DatedName(path);
    std::string reason;
    if (!MoveAside(path, aside, reason)) {
      return inMemory(rows, "Open PrefsStore Error : " + where + " is damaged (" + fault + ") and cannot be moved aside (" +
                                reason + "); the game plays on the " + Count(rows.size()) +
                                " that still read, in memory, and keeps nothing from this run.");
    }
    if (!CreateStore(path, rows, reason)) {
      return inMemory(rows, "Open PrefsStore Error : " + where + " is damaged (" + fault + "), moved aside as " +
                                aside.string() + "; a fresh store cannot be created (" + reason +
                                "), so the game plays in memory and keeps nothing from this run.");
    }
    notice = "Open PrefsStore Error : " + where + " is damaged (" + fault + "); moved aside as " + aside.string() +
             ", and the " + Count(rows.size()) + " that still read copied into a fresh store.";
    rc = OpenWaiting(path.c_str(), SQLITE_OPEN_READWRITE, &connection.db);
    fault = rc == SQLITE_OK ? CheckStore(connection.db) : sqlite3_errstr(rc);
  }
  if (fault.empty()) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(connection.Release(), path, false));
    sqlite3* db = store->db_;
    // A probe write: a store that reads but cannot be written (a read-only folder or file) would
    // otherwise fail every save of the run. One that another program writes at this moment is busy,
    // not read-only: its saves wait their turn. So does the switch to WAL of a store kept in another
    // journal mode, which needs the file to itself: the next save makes it.
    const auto busy = [db] { return (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY; };
    const bool wal = sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if ((wal || busy()) && sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) == SQLITE_OK &&
        store->Prepare()) {
      store->walWanted_ = !wal;
      const int probe = sqlite3_exec(db, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
      if (probe == SQLITE_OK || busy()) return {std::move(store), {}, std::move(notice)};
    }
    fault = Cause(db);
  }
  sqlite3_close(connection.Release());
  // The file reads but cannot be written here (a read-only folder): play on what it holds.
  Reader reader(path);
  if (reader.Db() && CheckStore(reader.Db()).empty()) {
    bool complete = false;
    std::vector<Entry> rows = SalvageRows(reader.Db(), complete);
    return inMemory(rows, "Open PrefsStore Error : " + where + " cannot be written (" + fault + "); the game plays on " +
                              "a copy of its " + Count(rows.size()) + " in memory and keeps nothing from this run.");
  }
  return {nullptr, "Open PrefsStore Error : " + where + " is not a usable store (" + fault + ")"};
}

SqlitePrefsStore::Inspection SqlitePrefsStore::Inspect(const std::filesystem::path& path) {
  Inspection inspection;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return inspection;
  inspection.found = true;
  Reader reader(path);
  if (!reader.Db()) {
    inspection.fault = "cannot be read (" + reader.Fault() + ")";
    return inspection;
  }
  if (const std::string damage = CheckStore(reader.Db()); !damage.empty()) inspection.fault = "is damaged (" + damage + ")";
  bool complete = false;
  inspection.entries = SalvageRows(reader.Db(), complete);
  ReadJournal(reader.Db(), inspection);
  if (inspection.fault.empty() && !complete) inspection.fault = "is damaged (" + std::string(sqlite3_errmsg(reader.Db())) + ")";
  return inspection;
}

}  // namespace engine
