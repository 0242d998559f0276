#pragma once
// The attribution client's outbox: tracked events wait here, on disk, until the collector has
// acknowledged them. A file of its own (not the player's store), so the delivery thread never holds
// the store's lock; WAL journaling, so an event added before the process is killed is still there
// at the next start. Safe to use from the main thread and the delivery thread at once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

struct OutboxEvent {
  std::int64_t seq = 0;  // order of tracking
  std::string id;        // unique across installs and runs (a UUID); the collector dedups by it
  std::string token;
  std::vector<std::pair<std::string, std::string>> parameters;
  std::int64_t trackedAtMs = 0;  // Unix time in milliseconds
};

class EventOutbox {
 public:
  // nullptr with `error` set when the file cannot be opened or is not an outbox.
  static std::unique_ptr<EventOutbox> Open(const std::filesystem::path& path, std::string& error);
  ~EventOutbox();
  EventOutbox(const EventOutbox&) = delete;
  EventOutbox& operator=(const EventOutbox&) = delete;

  // Keeps the event and gives it a new id; false when the write failed (disk full, read-only).
  bool Add(const std::string& token, const std::vector<std::pair<std::string, std::string>>& parameters,
           std::int64_t trackedAtMs, std::string* id = nullptr);
  // The oldest `limit` events, oldest first.
  std::vector<OutboxEvent> Oldest(std::size_t limit);
  // Drops the acknowledged events; unknown ids are ignored.
  void Remove(const std::vector<std::string>& ids);
  std::size_t Count();

 private:
  explicit EventOutbox(sqlite3* db) : db_(db) {}
  std::mutex mutex_;
  sqlite3* db_;
};

}  // namespace engine
