#pragma once
// PrefsStore over one SQLite file (WAL journal). Writes wait in memory and Save() commits them in
// one short transaction, so no transaction stays open between saves and another connection (the
// prefs tool) never finds the store locked for long. A save that fails keeps its writes and tries
// them again at the next save; the failure is logged once, with its cause, until a save succeeds.
// Closing the store saves.
//
// Opening checks the file. A file that fails the check is moved aside whole, under a dated name
// beside it, and every row that still reads is copied into a fresh store. A store that cannot be
// written (a read-only folder) is copied into memory: the run plays on and keeps nothing.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/platform/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
 public:
  // A stored text longer than this was not written by the game (its largest record is a few KiB):
  // it reads as damaged rather than costing every read the time to copy it.
  static constexpr std::size_t kMaxTextBytes = 256 * 1024;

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
  std::vector<Entry> Entries() const override;

  const std::filesystem::path& Path() const { return path_; }
  // True when the store lives in memory because its file cannot be written.
  bool InMemory() const { return inMemory_; }
  // The cause of the last failed save; empty once a save succeeds.
  const std::string& SaveFailure() const { return saveFailure_; }
  // Forgets the writes no save has taken, so a tool that reported a failed save does not see it land
  // when the store closes.
  void DropUnsaved() { pending_.clear(); }

 private:
  using Pending = std::optional<std::variant<std::int32_t, std::string>>;  // nullopt: deleted

  SqlitePrefsStore(sqlite3* db, std::filesystem::path path, bool inMemory);
  bool Prepare();
  const Pending* FindPending(std::string_view key) const;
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
  std::map<std::string, Pending, std::less<>> pending_;
  std::string saveFailure_;
  mutable std::set<std::string, std::less<>> damagedKeys_;
};

}  // namespace engine
