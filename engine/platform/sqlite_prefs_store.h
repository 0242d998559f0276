#pragma once
// PrefsStore over one SQLite file (WAL journal). Writes go into an open transaction; Save() commits
// it and opens the next, so an unsaved write is lost only if the process dies before a save. Closing
// the store commits.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
 public:
  struct OpenResult {
    std::unique_ptr<SqlitePrefsStore> store;
    std::string error;  // set when store is null: names the path and the reason
  };
  // Creates the file and its folder when missing.
  static OpenResult Open(const std::filesystem::path& path);

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void Save() override;
  std::vector<Entry> Entries() const override;

  const std::filesystem::path& Path() const { return path_; }

 private:
  SqlitePrefsStore(sqlite3* db, std::filesystem::path path);
  bool Prepare();
  void Exec(const char* sql) const;
  void ReportFailure(const char* operation) const;

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
};

}  // namespace engine
