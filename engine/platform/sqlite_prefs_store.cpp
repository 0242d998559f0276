#include "engine/platform/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <limits>

#include "engine/platform/log.h"
#include "engine/platform/sqlite_rows.h"

namespace engine {

namespace {

PrefsStore* g_current = nullptr;

// Resets a cached statement when the call that bound it ends.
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
  int Step() const { return sqlite3_step(statement_); }

 private:
  sqlite3_stmt* statement_;
};

bool Fits32(sqlite3_int64 value) {
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

PrefsStore& PrefsStore::Current() { return *g_current; }
bool PrefsStore::HasCurrent() { return g_current != nullptr; }
void PrefsStore::SetCurrent(PrefsStore* store) { g_current = store; }

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, std::filesystem::path path, bool inMemory)
    : db_(db), path_(std::move(path)), inMemory_(inMemory) {}

bool SqlitePrefsStore::Prepare() {
  // Another connection (the prefs tool) holds the write lock only for its own short commit.
  sqlite3_busy_timeout(db_, 1000);
  const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
  };
  return prepare("SELECT value FROM prefs WHERE key = ?1", &select_) &&
         prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &upsert_) &&
         prepare("DELETE FROM prefs WHERE key = ?1", &remove_) && prepare("BEGIN IMMEDIATE", &begin_) &&
         prepare("COMMIT", &commit_) && prepare("ROLLBACK", &rollback_);
}

SqlitePrefsStore::~SqlitePrefsStore() {
  if (PrefsStore::HasCurrent() && &PrefsStore::Current() == this) PrefsStore::SetCurrent(nullptr);
  Save();
  for (sqlite3_stmt* statement : {select_, upsert_, remove_, begin_, commit_, rollback_}) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

const SqlitePrefsStore::Pending* SqlitePrefsStore::FindPending(std::string_view key) const {
  const auto it = pending_.find(key);
  return it == pending_.end() ? nullptr : &it->second;
}

void SqlitePrefsStore::ReportDamage(std::string_view key, const std::string& what) const {
  if (!damagedKeys_.emplace(key).second) return;
  Log::Error("Read " + std::string(key) + " Error : " + what + " (" + path_.string() + ")");
}

std::int32_t SqlitePrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  if (const Pending* pending = FindPending(key)) {
    const auto* number = *pending ? std::get_if<std::int32_t>(&**pending) : nullptr;
    return number ? *number : defaultValue;
  }
  if (damagedKeys_.contains(key)) return defaultValue;
  Statement statement(select_);
  statement.BindText(1, key);
  if (statement.Step() != SQLITE_ROW || sqlite3_column_type(statement.get(), 0) != SQLITE_INTEGER) return defaultValue;
  const sqlite3_int64 value = sqlite3_column_int64(statement.get(), 0);
  if (!Fits32(value)) {
    ReportDamage(key, "stored number " + std::to_string(value) + " does not fit in 32 bits; read as " +
                          std::to_string(defaultValue) + ".");
    return defaultValue;
  }
  return static_cast<std::int32_t>(value);
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (const Pending* pending = FindPending(key)) {
    const auto* text = *pending ? std::get_if<std::string>(&**pending) : nullptr;
    return text ? *text : std::string(defaultValue);
  }
  if (damagedKeys_.contains(key)) return std::string(defaultValue);
  Statement statement(select_);
  statement.BindText(1, key);
  if (statement.Step() != SQLITE_ROW || sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0));
  if (size > kMaxTextBytes) {
    ReportDamage(key, "stored text of " + std::to_string(size) + " bytes is far beyond any value the game writes; " +
                          "read as the default.");
    return std::string(defaultValue);
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  return text ? std::string(text, size) : std::string(defaultValue);
}

void SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) {
  damagedKeys_.erase(std::string(key));
  pending_.insert_or_assign(std::string(key), Pending(value));
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
  damagedKeys_.erase(std::string(key));
  pending_.insert_or_assign(std::string(key), Pending(std::string(value)));
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
  if (const Pending* pending = FindPending(key)) return pending->has_value();
  Statement statement(select_);
  statement.BindText(1, key);
  return statement.Step() == SQLITE_ROW;
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
  damagedKeys_.erase(std::string(key));
  pending_.insert_or_assign(std::string(key), Pending());
}

bool SqlitePrefsStore::Commit() {
  if (Statement(begin_).Step() != SQLITE_DONE) return false;
  for (const auto& [key, value] : pending_) {
    Statement statement(value ? upsert_ : remove_);
    statement.BindText(1, key);
    if (value) {
      if (const auto* number = std::get_if<std::int32_t>(&*value)) {
        sqlite3_bind_int64(statement.get(), 2, *number);
      } else {
        statement.BindText(2, std::get<std::string>(*value));
      }
    }
    if (statement.Step() != SQLITE_DONE) return false;
  }
  return Statement(commit_).Step() == SQLITE_DONE;
}

bool SqlitePrefsStore::Save() {
  if (pending_.empty()) return true;
  if (Commit()) {
    pending_.clear();
    if (!saveFailure_.empty()) {
      saveFailure_.clear();
      Log::Info("Save PrefsStore : writes reach " + path_.string() + " again.");
    }
    return true;
  }
  // The cause is read before the rollback replaces it.
  const std::string cause = sqlite3_errmsg(db_);
  if (sqlite3_get_autocommit(db_) == 0) Statement(rollback_).Step();
  // A busy or full store may take the writes later: they wait for the next save. One line says so;
  // a store that keeps failing every frame must not fill the log.
  if (saveFailure_.empty()) {
    Log::Error("Save PrefsStore Error : " + cause + " (" + path_.string() +
               "); the writes are kept and tried again at the next save.");
  }
  saveFailure_ = cause;
  return false;
}

std::vector<PrefsStore::Entry> SqlitePrefsStore::Entries() const {
  bool complete = false;
  std::map<std::string, Entry, std::less<>> merged;
  for (Entry& entry : SalvageRows(db_, complete)) merged.emplace(entry.key, std::move(entry));
  for (const auto& [key, value] : pending_) {
    if (!value) {
      merged.erase(key);
    } else if (const auto* number = std::get_if<std::int32_t>(&*value)) {
      merged.insert_or_assign(key, Entry{key, true, *number, {}});
    } else {
      merged.insert_or_assign(key, Entry{key, false, 0, std::get<std::string>(*value)});
    }
  }
  std::vector<Entry> entries;
  for (auto& [key, entry] : merged) entries.push_back(std::move(entry));
  return entries;
}

}  // namespace engine
