#pragma once
// The desktop attribution SDK: a client of our event collector. TrackEvent writes the event to the
// outbox (a SQLite file in the data folder) and returns; a thread of its own posts the oldest events
// in batches, in tracking order, and removes them only once the collector has acknowledged their ids.
// A failed post is retried with a doubling pause, so events wait while the collector is away and
// arrive when it is back; one killed between post and removal is posted again and the collector,
// which ignores an id it already has, keeps it once. The collector's answer names the network this
// advertising id is attributed to; a change reaches the attribution callback from Poll().
//
// The exchange: POST <collectorUrl>/collect with
//   {"app_token": "...", "ifa": "...", "events": [{"id", "token", "parameters": [[key, value], ...],
//    "tracked_at_ms"}, ...]}
// answered 200 with {"acknowledged": [id, ...], "network": "..."}.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/attribution_sdk.h"
#include "engine/platform/desktop/event_outbox.h"

namespace engine {

struct CurlLibrary;

struct CollectorOptions {
  std::string collectorUrl;  // scheme, host and port; "/collect" is added
  std::filesystem::path outboxPath;
  std::size_t batchSize = 100;
  std::chrono::milliseconds firstRetry{500};
  std::chrono::milliseconds maxRetry{30000};
  long connectTimeoutMs = 3000;
  long totalTimeoutMs = 10000;
  std::size_t maxAnswerBytes = 64 * 1024;
};

class CollectorAttributionSdk final : public AttributionSdk {
 public:
  // nullptr with `error` set when the outbox cannot be opened.
  static std::unique_ptr<CollectorAttributionSdk> Create(CollectorOptions options, std::string& error);
  // Stops the delivery thread (an exchange in flight is cut off); what is not acknowledged stays in
  // the outbox for the next run.
  ~CollectorAttributionSdk() override;

  void Start(AttributionConfig config) override;
  void TrackEvent(const AttributionEvent& event) override;
  void SetAdvertisingId(std::string id) override;
  void Poll() override;

  // Waits up to `timeout` for the outbox to empty (the app calls it on the way out, so the last
  // events of a session are not left for the next run); false when events are still waiting. Gives
  // up at once while the collector is failing: quitting never waits on a server that is away.
  bool Drain(std::chrono::milliseconds timeout);
  // Events acknowledged by the collector in this run.
  std::size_t DeliveredCount() const { return delivered_.load(); }
  EventOutbox& Outbox() { return *outbox_; }

 private:
  CollectorAttributionSdk(CollectorOptions options, std::unique_ptr<EventOutbox> outbox, const CurlLibrary& curl);
  void Deliver();
  // One post of `batch`; the acknowledged ids, or nothing with `failure` set.
  std::optional<std::vector<std::string>> Post(const std::vector<OutboxEvent>& batch, std::string& failure);
  void Note(std::string text);

  CollectorOptions options_;
  std::unique_ptr<EventOutbox> outbox_;
  const CurlLibrary& curl_;
  std::optional<AttributionConfig> config_;

  std::mutex mutex_;  // guards what follows, shared with the delivery thread
  std::condition_variable wake_;
  bool stop_ = false;
  bool pending_ = true;  // the outbox may hold events (true at start: a previous run may have left some)
  std::optional<std::string> ifa_;
  std::string appToken_;
  std::vector<std::string> notes_;       // log lines for the main thread
  std::optional<std::string> network_;   // the collector's latest answer, for the main thread

  std::atomic<bool> stopping_{false};
  std::atomic<bool> failing_{false};  // the last post failed; the delivery thread is backing off
  std::atomic<std::size_t> delivered_{0};
  std::string reportedNetwork_;  // main thread only
  std::thread worker_;
};

}  // namespace engine
