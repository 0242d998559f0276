/*
 * Keeps a map of slots between the game and the SQLite file. A read goes through Load, which fills
 * a slot on first use; a write goes through Changing, which marks the slot unsaved; Save hands the
 * unsaved slots and the queued journal records to Commit as one transaction. The counter unsaved_
 * matches the number of slots marked unsaved, and together with journal_ it decides whether there
 * is anything to commit. Prepare has to succeed before the other methods are used, because they
 * run the statements it compiles.
 */
#include "engine/platform/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <limits>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/sqlite_rows.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {

// Resets a cached statement when the call that bound it ends.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  // A reset ends the read a stepped statement may still hold open, and it leaves bound values in
  // place, so those are cleared separately.
  ~Statement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text need not outlive the
  // call. Parameter indexes start at 1.
  void BindText(int index, std::string_view text) const {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  int Step() const { return sqlite3_step(statement_); }

 private:
  sqlite3_stmt* statement_;
};

// Both ends are included: 2147483647 fits, 2147483648 does not.
bool Fits32(sqlite3_int64 value) {
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// Dereferences without a check, so HasCurrent must be true first.
PrefsStore& PrefsStore::Current() { return *Runtime::Current().store; }
bool PrefsStore::HasCurrent() { return Runtime::Current().store != nullptr; }
void PrefsStore::SetCurrent(PrefsStore* store) { Runtime::Current().store = store; }

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, std::filesystem::path path, bool inMemory)
    : db_(db), path_(std::move(path)), inMemory_(inMemory) {}

// The prefs table must already exist, or the statements that name it do not compile. The chain
// stops at the first failure; the statements compiled by then stay in their members for the
// destructor to finalize. In the journal table, seq is SQLite's own rowid, which Commit relies on
// when trimming.
bool SqlitePrefsStore::Prepare() {
  if (sqlite3_exec(db_,
                   "CREATE TABLE IF NOT EXISTS journal (seq INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                   "change INTEGER NOT NULL, after INTEGER NOT NULL);",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    return false;
  }
  const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
  };
  if (!(prepare("SELECT value FROM prefs WHERE key = ?1", &select_) &&
        prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                &upsert_) &&
        prepare("DELETE FROM prefs WHERE key = ?1", &remove_) && prepare("BEGIN IMMEDIATE", &begin_) &&
        prepare("COMMIT", &commit_) && prepare("ROLLBACK", &rollback_) &&
        prepare("PRAGMA data_version", &dataVersion_) &&
        prepare("INSERT INTO journal (name, change, after) VALUES (?1, ?2, ?3)", &appendJournal_) &&
        prepare("DELETE FROM journal WHERE seq <= ?1", &trimJournal_))) {
    return false;
  }
  // No slot is cached yet, so this only records the starting version that later calls compare
  // with.
  ForgetOthersChanges();
  return true;
}

SqlitePrefsStore::~SqlitePrefsStore() {
  if (PrefsStore::HasCurrent() && &PrefsStore::Current() == this) PrefsStore::SetCurrent(nullptr);
  // Under a hold Save would only note the request, so the hold is dropped to make the last save
  // run now.
  holds_ = 0;
  Save();
  // The last connection to close folds the journal file in by itself; one that another program
  // still reads would leave it beside the store.
  if (!inMemory_) Checkpoint();
  // sqlite3_close refuses a connection that still has statements, so they go first. Finalizing a
  // null one does nothing, which covers a Prepare that stopped halfway.
  for (sqlite3_stmt* statement :
       {select_, upsert_, remove_, begin_, commit_, rollback_, dataVersion_, appendJournal_, trimJournal_}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close(db_);
}

void SqlitePrefsStore::ReportDamage(std::string_view key, const std::string& what) const {
  if (!damagedKeys_.emplace(key).second) return;
  Log::Error("Read " + std::string(key) + " Error : " + what + " (" + path_.string() + ")");
}

// A key without a row gets an Absent slot, so asking again costs no query. The reference points
// into a std::map and survives later insertions, but not the erasing done by ForgetOthersChanges
// or DropUnsaved.
SqlitePrefsStore::Slot& SqlitePrefsStore::Load(std::string_view key) const {
  if (const auto it = slots_.find(key); it != slots_.end()) return it->second;
  Slot slot;
  Statement statement(select_);
  statement.BindText(1, key);
  if (statement.Step() == SQLITE_ROW) {
    switch (sqlite3_column_type(statement.get(), 0)) {
      case SQLITE_INTEGER:
        slot.kind = Slot::Kind::Int;
        slot.number = sqlite3_column_int64(statement.get(), 0);
        break;
      case SQLITE_TEXT: {
        slot.kind = Slot::Kind::Text;
        slot.textBytes = static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        // Text over the limit leaves slot.text empty while textBytes keeps the real size, which is
        // how GetString tells it from text that is really empty.
        if (text && slot.textBytes <= kMaxTextBytes) slot.text.assign(text, slot.textBytes);
        break;
      }
      // Reals, blobs and nulls: HasKey counts them as present, and both getters return the default
      // without a report.
      default: slot.kind = Slot::Kind::Other;
    }
  }
  return slots_.emplace(std::string(key), std::move(slot)).first->second;
}

// The stored value is left as it is when it cannot be used. With 3000000000 in the file and a
// default of 0, the call logs once and returns 0 until the key is written again.
std::int32_t SqlitePrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const Slot& slot = Load(key);
  if (slot.kind == Slot::Kind::Text) {
    ReportDamage(key, "stored as text, not as a number; read as " + std::to_string(defaultValue) + ".");
    return defaultValue;
  }
  if (slot.kind != Slot::Kind::Int) return defaultValue;
  if (!Fits32(slot.number)) {
    ReportDamage(key, "stored number " + std::to_string(slot.number) + " does not fit in 32 bits; read as " +
                          std::to_string(defaultValue) + ".");
    return defaultValue;
  }
  return static_cast<std::int32_t>(slot.number);
}

// A stored empty text is returned as empty, not replaced by the default.
std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Slot& slot = Load(key);
  if (slot.kind == Slot::Kind::Int) {
    ReportDamage(key, "stored as a number, not as text; read as the default.");
    return std::string(defaultValue);
  }
  if (slot.kind != Slot::Kind::Text) return std::string(defaultValue);
  if (slot.textBytes > kMaxTextBytes) {
    ReportDamage(key, "stored text of " + std::to_string(slot.textBytes) +
                          " bytes is far beyond any value the game writes; read as the default.");
    return std::string(defaultValue);
  }
  return slot.text;
}

// Loads the slot first, so the comparison is with the stored value even for a key not read before.
// With 5 stored, writing 5 changes nothing; writing 6 raises unsaved_ to 1, and writing 7 after it
// leaves the count at 1.
SqlitePrefsStore::Slot* SqlitePrefsStore::Changing(std::string_view key, Slot::Kind kind, std::int64_t number,
                                                   std::string_view text) {
  Slot& slot = Load(key);
  // The size test matters for oversized text, whose slot.text is empty: without it, writing an
  // empty text over such a row would look like no change and the row would stay.
  const bool same = slot.kind == kind && (kind != Slot::Kind::Int || slot.number == number) &&
                    (kind != Slot::Kind::Text || (slot.textBytes <= kMaxTextBytes && slot.text == text));
  if (same) return nullptr;
  // A new value makes the old report obsolete, so later damage under this key is logged again.
  damagedKeys_.erase(std::string(key));
  if (!slot.unsaved) ++unsaved_;
  slot = Slot{kind, number, std::string(text), text.size(), true};
  return &slot;
}

void SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) { Changing(key, Slot::Kind::Int, value, {}); }

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
  Changing(key, Slot::Kind::Text, 0, value);
}

bool SqlitePrefsStore::HasKey(std::string_view key) const { return Load(key).kind != Slot::Kind::Absent; }

// The slot stays as an unsaved Absent one, so HasKey is false at once and the next commit deletes
// the row.
void SqlitePrefsStore::DeleteKey(std::string_view key) { Changing(key, Slot::Kind::Absent, 0, {}); }

void SqlitePrefsStore::ForgetOthersChanges() {
  std::int64_t version = seenVersion_;
  {
    Statement statement(dataVersion_);
    if (statement.Step() == SQLITE_ROW) version = sqlite3_column_int64(statement.get(), 0);
  }
  if (version == seenVersion_) return;
  seenVersion_ = version;
  std::erase_if(slots_, [](const auto& entry) { return !entry.second.unsaved; });
}

// Erased slots are read from the file again at their next use. Callbacks waiting for a save are
// discarded without being called.
void SqlitePrefsStore::DropUnsaved() {
  std::erase_if(slots_, [](const auto& entry) { return entry.second.unsaved; });
  unsaved_ = 0;
  whenSaved_.clear();
  journal_.clear();
}

void SqlitePrefsStore::Journal(JournalRecord record) { journal_.push_back(std::move(record)); }

bool SqlitePrefsStore::Checkpoint() {
  int logFrames = 0, checkpointed = 0;
  // Passive: readers are not waited for; what they still need is folded in at the next checkpoint.
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &checkpointed) == SQLITE_OK) {
    return true;
  }
  Log::Warning("Checkpoint PrefsStore : " + std::string(sqlite3_errmsg(db_)) + " (" + path_.string() +
               "); tried again at the next checkpoint.");
  return false;
}

// On failure it returns with the transaction possibly still open and the flags untouched; Save
// does the rollback and the bookkeeping.
bool SqlitePrefsStore::Commit() {
  // SQLite cannot switch to WAL inside a transaction, so this comes before BEGIN. A failed switch
  // does not stop the commit and is tried again next time.
  if (walWanted_) walWanted_ = sqlite3_exec(db_, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) != SQLITE_OK;
  // IMMEDIATE takes the write lock here, so a competing writer makes the save fail before any row
  // is touched.
  if (Statement(begin_).Step() != SQLITE_DONE) return false;
  for (const auto& [key, slot] : slots_) {
    if (!slot.unsaved) continue;
    const bool present = slot.kind != Slot::Kind::Absent;
    Statement statement(present ? upsert_ : remove_);
    statement.BindText(1, key);
    if (slot.kind == Slot::Kind::Int) sqlite3_bind_int64(statement.get(), 2, slot.number);
    // The data of a std::string is not null even when it is empty, so an empty value is stored as
    // text, not as NULL.
    if (slot.kind == Slot::Kind::Text) statement.BindText(2, slot.text);
    if (statement.Step() != SQLITE_DONE) return false;
  }
  for (const JournalRecord& record : journal_) {
    Statement statement(appendJournal_);
    statement.BindText(1, record.name);
    sqlite3_bind_int64(statement.get(), 2, record.change);
    sqlite3_bind_int64(statement.get(), 3, record.after);
    if (statement.Step() != SQLITE_DONE) return false;
  }
  if (!journal_.empty()) {
    Statement statement(trimJournal_);
    // The last inserted rowid is the newest record's seq. With 20005, rows up to 5 go and 6 to
    // 20005 remain, 20000 in all; below 20001 the bound is zero or negative and nothing is
    // deleted.
    sqlite3_bind_int64(statement.get(), 1, sqlite3_last_insert_rowid(db_) - kJournalRecords);
    if (statement.Step() != SQLITE_DONE) return false;
  }
  return Statement(commit_).Step() == SQLITE_DONE;
}

// Holds nest: after two holds and a Save, the first release does nothing and the second commits. A
// release without a hold is ignored.
void SqlitePrefsStore::ReleaseSaves() {
  if (holds_ > 0 && --holds_ == 0 && saveWanted_) Save();
}

// With nothing pending the callback runs inside this call; otherwise it waits for a save that
// succeeds, through failed ones too.
void SqlitePrefsStore::WhenSaved(std::function<void()> then) {
  if (inMemory_) return;
  if (unsaved_ == 0 && journal_.empty()) {
    then();
  } else {
    whenSaved_.push_back(std::move(then));
  }
}

bool SqlitePrefsStore::Save() {
  if (holds_ > 0) {
    saveWanted_ = true;
    // Nothing is written yet, so the answer reflects the last attempted save.
    return saveFailure_.empty();
  }
  saveWanted_ = false;
  if (unsaved_ == 0 && journal_.empty()) return true;
  ForgetOthersChanges();
  if (Commit()) {
    ++commits_;
    for (auto& [key, slot] : slots_) slot.unsaved = false;
    unsaved_ = 0;
    journal_.clear();
    // A page's file reaches the browser's storage only now, so a tab closed after a save keeps it.
    platform::PersistCommittedStore(path_);
    if (!saveFailure_.empty()) {
      saveFailure_.clear();
      Log::Info("Save PrefsStore : writes reach " + path_.string() + " again.");
    }
    std::vector<std::function<void()>> landed;
    // The list is emptied before the callbacks run, so one that calls WhenSaved or Save again
    // cannot disturb the loop.
    landed.swap(whenSaved_);
    for (const auto& then : landed) then();
    return true;
  }
  // The cause is read before the rollback replaces it.
  const std::string cause = sqlite3_errmsg(db_);
  // Autocommit is off only while a transaction is open. A BEGIN that failed opened none, and some
  // errors make SQLite roll back by itself.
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

// Lays unsaved writes over the rows in the file, so the list shows what the getters would see
// before a save. The map keeps the result in key order.
std::vector<PrefsStore::Entry> SqlitePrefsStore::Entries() const {
  bool complete = false;
  std::map<std::string, Entry, std::less<>> merged;
  for (Entry& entry : SalvageRows(db_, complete)) merged.emplace(entry.key, std::move(entry));
  for (const auto& [key, slot] : slots_) {
    if (!slot.unsaved) continue;
    if (slot.kind == Slot::Kind::Absent) {
      merged.erase(key);
    } else if (slot.kind == Slot::Kind::Int) {
      merged.insert_or_assign(key, Entry{key, true, static_cast<std::int32_t>(slot.number), {}});
    } else {
      merged.insert_or_assign(key, Entry{key, false, 0, slot.text});
    }
  }
  std::vector<Entry> entries;
  for (auto& [key, entry] : merged) entries.push_back(std::move(entry));
  return entries;
}

}  // namespace engine
