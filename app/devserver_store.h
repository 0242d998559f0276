#pragma once
// What the development server remembers (a SQLite file): the events the collector received, the
// advertising ids a tester marked as attributed (with the network to report) and the package
// versions marked as under store review. Used from the server's worker threads at once.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace tavrin::app {

struct ReceivedEvent {
  std::int64_t seq = 0;  // order of arrival
  std::string id;
  std::string ifa;
  std::string token;
  std::vector<std::pair<std::string, std::string>> parameters;
  std::int64_t trackedAtMs = 0;
  std::int64_t receivedAtMs = 0;
};

class DevServerStore {
 public:
  static std::unique_ptr<DevServerStore> Open(const std::filesystem::path& path, std::string& error);
  ~DevServerStore();
  DevServerStore(const DevServerStore&) = delete;
  DevServerStore& operator=(const DevServerStore&) = delete;

  // Keeps a batch in one transaction, each event unless its id is already kept; the ids the store
  // holds once it is committed (none when the commit failed).
  std::vector<std::string> Keep(const std::vector<ReceivedEvent>& events);
  // Oldest first, or newest first; only `token` when it is not empty; at most `limit` after skipping
  // `offset` of them.
  static constexpr std::int64_t kAll = -1;
  std::vector<ReceivedEvent> Events(const std::string& token, bool newestFirst, std::int64_t limit = kAll,
                                    std::int64_t offset = 0);
  std::int64_t CountEvents(const std::string& token);

  // Every advertising id that sent events, with how many and when the last arrived; newest first.
  struct Player {
    std::string ifa;
    std::int64_t events = 0;
    std::int64_t lastReceivedAtMs = 0;
  };
  std::vector<Player> Players();

  // Forgets every event and every mark.
  void Reset();
  // Grows with every change of what the store holds, so a page can tell whether it is out of date.
  std::int64_t Revision() const { return revision_; }

  // The network an advertising id is attributed to; nothing when it is not marked.
  std::optional<std::string> AttributedNetwork(const std::string& ifa);
  void MarkAttributed(const std::string& ifa, const std::string& network, bool attributed);
  std::vector<std::pair<std::string, std::string>> Attributed();

  bool UnderReview(const std::string& package, const std::string& version);
  void MarkReview(const std::string& package, const std::string& version, bool underReview);
  std::vector<std::pair<std::string, std::string>> Reviews();

 private:
  explicit DevServerStore(sqlite3* db) : db_(db) {}
  std::mutex mutex_;
  sqlite3* db_;
  std::atomic<std::int64_t> revision_{0};
};

}  // namespace tavrin::app
