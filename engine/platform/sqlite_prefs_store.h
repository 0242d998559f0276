#pragma once
// PrefsStore over one SQLite file (WAL journal). Every key is read from the file once and then
// answered from memory; a write that leaves a value as it was is no write at all. Writes wait in
// memory and Save() commits them in one short transaction with prepared statements, so no
// transaction stays open between saves and another connection (the prefs tool) never finds the
// store locked for long. While saves are held (a frame), the saves asked for become one commit when
// the hold ends. A save that fails keeps its writes and tries them again at the next save; the
// failure is logged once, with its cause, until a save succeeds. Closing the store saves.
//
// Beside the values the file keeps a journal (the table "journal"): each record lands in the commit
// of the writes made before it, and the newest kJournalRecords are kept.
//
// Opening checks the file. A file that fails the check is moved aside whole, under a dated name
// beside it, and every row that still reads is copied into a fresh store. A store that cannot be
// written (a read-only folder) is copied into memory: the run plays on and keeps nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
 public:
  // A stored text longer than this was not written by the game (its largest record is a few KiB):
  // it reads as damaged rather than costing every read the time to copy it.
  static constexpr std::size_t kMaxTextBytes = 256 * 1024;
  // Enough for days of play; older records are dropped as new ones land.
  static constexpr std::int64_t kJournalRecords = 20000;
  // How long a connection waits on another that holds the file (a reader, a recovery after a kill)
  // before it gives up, at open as at save.
  static constexpr int kBusyMilliseconds = 1000;

  struct OpenResult {
    std::unique_ptr<SqlitePrefsStore> store;
    std::string error;   // set when store is null: names the path and the reason
    std::string notice;  // set when the store was mended on the way: one line saying what happened
  };
  // Creates the file and its folder when missing; mends a damaged file as described above.
  static OpenResult Open(const std::filesystem::path& path);

  struct Inspection {
    bool found = false;     // false: no store at the path
    std::vector<Entry> entries;  // every row that reads
    std::string fault;      // set when the file fails its check or cannot be read: "is damaged (...)"
    std::vector<JournalRecord> journal;  // the kept journal, oldest first
    // The sequence number of each record of `journal`: it only grows, so two listings of one store
    // line up by it even after the oldest records have gone.
    std::vector<std::int64_t> journalSeq;
  };
  // Reads a store without creating, mending or writing anything (the prefs tool's dump).
  static Inspection Inspect(const std::filesystem::path& path);

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  bool Save() override;
  // A store in memory never makes anything durable: what waits for that is dropped.
  void WhenSaved(std::function<void()> then) override;
  void Journal(JournalRecord record) override;
  std::vector<Entry> Entries() const override;
  // Copies what the journal file holds into the store file, so a journal lost or removed beside it
  // costs only what came since. False when it could not (the cause is logged).
  bool Checkpoint();

  // A frame is held so that however many values it changes, it costs one commit at most.
  void HoldSaves() override { ++holds_; }
  void ReleaseSaves() override;
  // Transactions this store has committed, for counting what a stretch of play costs the disk.
  std::int64_t Commits() const { return commits_; }

  const std::filesystem::path& Path() const { return path_; }
  // True when the store lives in memory because its file cannot be written.
  bool InMemory() const { return inMemory_; }
  // The cause of the last failed save; empty once a save succeeds.
  const std::string& SaveFailure() const { return saveFailure_; }
  // Forgets the writes no save has taken, so a tool that reported a failed save does not see it land
  // when the store closes.
  void DropUnsaved();

 private:
  // A key as the game last saw it: what the file held when the key was first read, or the last write.
  struct Slot {
    enum class Kind { Absent, Int, Text, Other } kind = Kind::Absent;  // Other: a value no setter writes
    std::int64_t number = 0;  // as stored, so a number beyond 32 bits still reads as damaged
    std::string text;         // empty when the stored text is too large to keep
    std::size_t textBytes = 0;
    bool unsaved = false;  // written since the last save that took it
  };

  SqlitePrefsStore(sqlite3* db, std::filesystem::path path, bool inMemory);
  bool Prepare();
  Slot& Load(std::string_view key) const;
  // Which slot a write lands in: null when the key already holds exactly that value.
  Slot* Changing(std::string_view key, Slot::Kind kind, std::int64_t number, std::string_view text);
  // Forgets what was read when another connection has committed since, so its writes are seen.
  void ForgetOthersChanges();
  bool Commit();
  // Logs a damaged stored value once per key and run.
  void ReportDamage(std::string_view key, const std::string& what) const;

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
  bool inMemory_ = false;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* dataVersion_ = nullptr;
  sqlite3_stmt* appendJournal_ = nullptr;
  sqlite3_stmt* trimJournal_ = nullptr;
  std::int64_t seenVersion_ = 0;
  mutable std::map<std::string, Slot, std::less<>> slots_;
  std::size_t unsaved_ = 0;
  int holds_ = 0;
  bool saveWanted_ = false;
  // Another writer kept the file when it opened, so the switch to WAL waits for a save to make it.
  bool walWanted_ = false;
  std::int64_t commits_ = 0;
  std::vector<std::function<void()>> whenSaved_;
  std::vector<JournalRecord> journal_;  // records no commit has taken yet
  std::string saveFailure_;
  mutable std::set<std::string, std::less<>> damagedKeys_;
};

}  // namespace engine
