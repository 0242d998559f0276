#include "engine/platform/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/platform/log.h"

namespace engine {

namespace {

PrefsStore* g_current = nullptr;

// Binds and resets a cached statement for the span of one call.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  ~Statement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }
  void BindText(int index, std::string_view text) const {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

PrefsStore& PrefsStore::Current() { return *g_current; }
bool PrefsStore::HasCurrent() { return g_current != nullptr; }
void PrefsStore::SetCurrent(PrefsStore* store) { g_current = store; }

SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    return {nullptr, "Open PrefsStore Error : cannot create folder " + path.parent_path().string() + " (" +
                         ec.message() + ")"};
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return {nullptr, "Open PrefsStore Error : cannot open " + path.string() + " (" + reason + ")"};
  }
  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(db, path));
  if (!store->Prepare()) {
    std::string reason = sqlite3_errmsg(db);
    return {nullptr, "Open PrefsStore Error : " + path.string() + " is not a usable store (" + reason + ")"};
  }
  return {std::move(store), {}};
}

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

bool SqlitePrefsStore::Prepare() {
  sqlite3_busy_timeout(db_, 2000);
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
  if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  if (sqlite3_prepare_v3(db_, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &select_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_,
                         "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_,
                         nullptr) != SQLITE_OK) {
    return false;
  }
  return sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqlitePrefsStore::~SqlitePrefsStore() {
  if (PrefsStore::HasCurrent() && &PrefsStore::Current() == this) PrefsStore::SetCurrent(nullptr);
  if (sqlite3_get_autocommit(db_) == 0) Exec("COMMIT");
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  sqlite3_close(db_);
}

void SqlitePrefsStore::ReportFailure(const char* operation) const {
  Log::Error(std::string(operation) + " PrefsStore Error : " + sqlite3_errmsg(db_) + " (" + path_.string() + ")");
}

void SqlitePrefsStore::Exec(const char* sql) const {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ReportFailure(sql);
}

std::int32_t SqlitePrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  Statement statement(select_);
  statement.BindText(1, key);
  if (sqlite3_step(statement.get()) != SQLITE_ROW) return defaultValue;
  if (sqlite3_column_type(statement.get(), 0) != SQLITE_INTEGER) return defaultValue;
  return static_cast<std::int32_t>(sqlite3_column_int64(statement.get(), 0));
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  Statement statement(select_);
  statement.BindText(1, key);
  if (sqlite3_step(statement.get()) != SQLITE_ROW || sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0)));
}

void SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) {
  Statement statement(upsert_);
  statement.BindText(1, key);
  sqlite3_bind_int64(statement.get(), 2, value);
  if (sqlite3_step(statement.get()) != SQLITE_DONE) ReportFailure("SetInt");
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
  Statement statement(upsert_);
  statement.BindText(1, key);
  statement.BindText(2, value);
  if (sqlite3_step(statement.get()) != SQLITE_DONE) ReportFailure("SetString");
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
  Statement statement(select_);
  statement.BindText(1, key);
  return sqlite3_step(statement.get()) == SQLITE_ROW;
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
  Statement statement(remove_);
  statement.BindText(1, key);
  if (sqlite3_step(statement.get()) != SQLITE_DONE) ReportFailure("DeleteKey");
}

void SqlitePrefsStore::Save() {
  if (sqlite3_get_autocommit(db_) == 0) Exec("COMMIT");
  Exec("BEGIN");
}

std::vector<PrefsStore::Entry> SqlitePrefsStore::Entries() const {
  std::vector<Entry> entries;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key", -1, &statement, nullptr) != SQLITE_OK) {
    ReportFailure("Entries");
    return entries;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    Entry entry;
    entry.key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
      entry.isInt = true;
      entry.intValue = static_cast<std::int32_t>(sqlite3_column_int64(statement, 1));
    } else {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      entry.textValue = text ? text : "";
    }
    entries.push_back(std::move(entry));
  }
  sqlite3_finalize(statement);
  return entries;
}

}  // namespace engine
