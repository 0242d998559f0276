#pragma once
// One prepared SQLite statement for the span of one call: bind, step, read columns, finalize.
//
//   SqliteQuery q(db, "SELECT v FROM t WHERE k = ?");
//   q.Text(1, key);
//   while (q.Row()) use(q.ColumnText(0));
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace engine {

class SqliteQuery {
 public:
  SqliteQuery(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~SqliteQuery() { sqlite3_finalize(statement_); }
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;

  explicit operator bool() const { return statement_ != nullptr; }
  SqliteQuery& Text(int index, const std::string& text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  SqliteQuery& Int(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  bool Row() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
  bool Done() { return statement_ && sqlite3_step(statement_) == SQLITE_DONE; }
  // Makes the statement ready to bind and run again.
  void Reset() { sqlite3_reset(statement_); }
  std::string ColumnText(int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
  }
  std::int64_t ColumnInt(int column) { return sqlite3_column_int64(statement_, column); }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine
