/*
 * Moves tracked events from the outbox to the collector on a worker thread, while the main thread
 * only writes to the outbox and polls. TrackEvent and SetAdvertisingId change shared state under
 * the mutex and wake Deliver, which reads batches, sends them through Post and removes what was
 * acknowledged. Results travel back as notes and a network name, which Poll picks up, so logging
 * of delivery and the attribution callback stay on the polling thread. The mutex is not held
 * during an exchange, so a slow collector does not block the callers.
 */
#include "engine/platform/desktop/collector_attribution_sdk.h"


#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/desktop/curl_library.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Uses the wall clock because an event may be sent in a later run, where a steady clock reading
// would mean nothing.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// What the two curl callbacks below share for one exchange. It lives on the stack of Post, which
// blocks until the exchange ends.
struct Answer {
  std::string body;
  std::size_t limit = 0;
  bool overflow = false;
  const std::atomic<bool>* stopping = nullptr;
};

std::size_t WriteAnswer(char* data, std::size_t size, std::size_t count, void* user) {
  auto& answer = *static_cast<Answer*>(user);
  const std::size_t bytes = size * count;
  // The body never passes limit, so the subtraction cannot wrap. With a limit of 65536 and 65000
  // bytes held, a chunk of 1000 exceeds the 536 left; returning 0 then makes curl abort.
  if (bytes > answer.limit - answer.body.size()) {
    answer.overflow = true;
    return 0;
  }
  answer.body.append(data, bytes);
  return bytes;
}

// curl calls this repeatedly during a transfer, and a nonzero result aborts it. This lets the
// destructor join the worker without waiting out the total timeout.
int AbortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Answer*>(user)->stopping->load() ? 1 : 0;
}

}  // namespace

// Gives nullptr with error set both when the outbox cannot be opened and when libcurl cannot be
// loaded; in the second case the opened outbox is released on return.
std::unique_ptr<CollectorAttributionSdk> CollectorAttributionSdk::Create(CollectorOptions options, std::string& error) {
  std::unique_ptr<EventOutbox> outbox = EventOutbox::Open(options.outboxPath, error);
  if (!outbox) return nullptr;
  std::string reason;
  const CurlLibrary* curl = LoadCurl(reason);
  if (!curl) {
    error = "Attribution Error : " + reason;
    return nullptr;
  }
  return std::unique_ptr<CollectorAttributionSdk>(
      new CollectorAttributionSdk(std::move(options), std::move(outbox), *curl));
}

CollectorAttributionSdk::CollectorAttributionSdk(CollectorOptions options, std::unique_ptr<EventOutbox> outbox,
                                                 const CurlLibrary& curl)
    : options_(std::move(options)), outbox_(std::move(outbox)), curl_(curl) {
  while (!options_.collectorUrl.empty() && options_.collectorUrl.back() == '/') options_.collectorUrl.pop_back();
  worker_ = std::thread([this] { Deliver(); });
}

CollectorAttributionSdk::~CollectorAttributionSdk() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker cannot test its wait condition, miss the change and then
    // sleep through the notification. The atomic stopping_ carries the same news to the curl
    // callback, which takes no lock.
    stop_ = true;
  }
  stopping_ = true;
  wake_.notify_all();
  worker_.join();
}

void CollectorAttributionSdk::Start(AttributionConfig config) {
  {
    std::lock_guard lock(mutex_);
    appToken_ = config.appToken;
  }
  Log::Info("Attribution : events are kept in " + options_.outboxPath.string() + " and sent to " +
            options_.collectorUrl + " (" + std::to_string(outbox_->Count()) + " waiting from before).");
  // The worker never reads config_, so it needs no lock; the app token it does need was copied
  // under the mutex above.
  config_ = std::move(config);
}

void CollectorAttributionSdk::TrackEvent(const AttributionEvent& event) {
  // The event is stored before pending_ is set, so a worker woken by the flag finds it in the
  // outbox.
  if (!outbox_->Add(event.Token(), event.CallbackParameters(), NowMs())) {
    Log::Error("Attribution Error : the event " + event.Token() + " could not be written to the outbox; it is lost.");
    return;
  }
  {
    std::lock_guard lock(mutex_);
    pending_ = true;
  }
  wake_.notify_one();
}

void CollectorAttributionSdk::SetAdvertisingId(std::string id) {
  {
    std::lock_guard lock(mutex_);
    ifa_ = std::move(id);
  }
  // pending_ is left alone: it starts true, so the first id is enough to send events left by an
  // earlier run.
  wake_.notify_one();
}

void CollectorAttributionSdk::Poll() {
  std::vector<std::string> notes;
  std::optional<std::string> network;
  {
    std::lock_guard lock(mutex_);
    // Both are taken under the lock and used after it is released, so an attribution callback may
    // track an event or set the id without deadlocking on the mutex.
    notes.swap(notes_);
    network.swap(network_);
  }
  for (const std::string& note : notes) Log::Info(note);
  // reportedNetwork_ starts empty, so the first named network is reported once in each run, and
  // repeats of the same name are dropped.
  if (network && !network->empty() && *network != reportedNetwork_) {
    reportedNetwork_ = *network;
    if (config_ && config_->onAttributionChanged) config_->onAttributionChanged(Attribution{*network});
  }
}

bool CollectorAttributionSdk::Drain(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (outbox_->Count() > 0) {
    // A zero timeout returns true only if the outbox is already empty.
    if (failing_ || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void CollectorAttributionSdk::Note(std::string text) {
  std::lock_guard lock(mutex_);
  notes_.push_back(std::move(text));
}

void CollectorAttributionSdk::Deliver() {
  std::chrono::milliseconds retry = options_.firstRetry;
  while (true) {
    {
      // Nothing is sent before the advertising id is known: the collector attributes by it.
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || (pending_ && ifa_); });
      if (stop_) return;
      // Cleared before the outbox is read. An event tracked during sending sets it again, which
      // costs at most an extra pass over an empty outbox; clearing it afterwards could lose that
      // wake-up.
      pending_ = false;
    }
    while (true) {
      const std::vector<OutboxEvent> batch = outbox_->Oldest(options_.batchSize);
      if (batch.empty()) break;
      std::string failure;
      const std::optional<std::vector<std::string>> acknowledged = Post(batch, failure);
      if (acknowledged) {
        outbox_->Remove(*acknowledged);
        delivered_ += acknowledged->size();
        if (failing_) Note("Attribution : the collector answers again; sending the waiting events.");
        failing_ = false;
        retry = options_.firstRetry;
        // A collector that acknowledges none of the batch would be asked the same forever.
        if (!acknowledged->empty()) continue;
        failure = "the collector acknowledged none of " + std::to_string(batch.size()) + " events";
      }
      // Noted only on entering the failing state, so a long outage does not fill the log with one
      // line per retry.
      if (!failing_) {
        Note("Attribution : delivery failed (" + failure + "); " + std::to_string(outbox_->Count()) +
             " events wait in the outbox and are retried.");
      }
      failing_ = true;
      std::unique_lock lock(mutex_);
      // The condition is stop_ alone, so newly tracked events do not cut the pause short. With the
      // default options, repeated failed posts wait 500, 1000, 2000, 4000, 8000 and 16000 ms, then
      // 30000, the cap on 32000.
      if (wake_.wait_for(lock, retry, [this] { return stop_; })) return;
      retry = std::min(retry * 2, options_.maxRetry);
    }
  }
}

std::optional<std::vector<std::string>> CollectorAttributionSdk::Post(const std::vector<OutboxEvent>& batch,
                                                                     std::string& failure) {
  nlohmann::json events = nlohmann::json::array();
  for (const OutboxEvent& event : batch) {
    nlohmann::json pairs = nlohmann::json::array();
    // Each pair is a two-element array, which keeps the order and any repeated key that a JSON
    // object would lose.
    for (const auto& [key, value] : event.parameters) pairs.push_back({key, value});
    events.push_back({{"id", event.id}, {"token", event.token}, {"parameters", pairs}, {"tracked_at_ms", event.trackedAtMs}});
  }
  nlohmann::json request;
  {
    std::lock_guard lock(mutex_);
    request = {{"app_token", appToken_}, {"ifa", ifa_.value_or("")}, {"events", events}};
  }
  // Invalid UTF-8 is replaced, because by default dump throws on it, and an exception leaving the
  // worker thread would end the program.
  const std::string body = request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::string url = options_.collectorUrl + "/collect";

  CURL* easy = curl_.easy_init();
  if (!easy) {
    failure = "no curl handle";
    return std::nullopt;
  }
  Answer answer;
  answer.limit = options_.maxAnswerBytes;
  answer.stopping = &stopping_;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_slist* headers = curl_.slist_append(nullptr, "Content-Type: application/json");
  curl_.easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  // curl keeps this pointer without copying the text, so body must live until easy_perform
  // returns. The same holds for the header list, freed only afterwards.
  curl_.easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
  curl_.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_.easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteAnswer);
  curl_.easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
  curl_.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
  curl_.easy_setopt(easy, CURLOPT_XFERINFODATA, &answer);
  // Progress reports are off by default; without this line AbortWhenStopping would not be called.
  curl_.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  // Keeps curl from using signals for its timeouts, which does not suit a program with several
  // threads.
  curl_.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_.easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  curl_.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  const CURLcode result = curl_.easy_perform(easy);
  long code = 0;
  curl_.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  curl_.slist_free_all(headers);
  curl_.easy_cleanup(easy);

  // Tested before result, because the aborted write would otherwise show up only as a general curl
  // write error.
  if (answer.overflow) {
    failure = "answer larger than " + std::to_string(options_.maxAnswerBytes) + " bytes";
    return std::nullopt;
  }
  if (result != CURLE_OK) {
    failure = errorBuffer[0] ? errorBuffer : curl_.easy_strerror(result);
    return std::nullopt;
  }
  if (code != 200) {
    failure = "HTTP " + std::to_string(code);
    return std::nullopt;
  }
  // With exceptions turned off, malformed text parses to a discarded value that is not an object,
  // so it is caught by the same test as a wrong shape.
  const nlohmann::json reply = nlohmann::json::parse(answer.body, nullptr, false);
  if (!reply.is_object() || !reply.contains("acknowledged") || !reply["acknowledged"].is_array()) {
    failure = "an answer that is not the collector's";
    return std::nullopt;
  }
  // Only ids of this batch count, so a confused collector cannot make us drop or miscount others.
  std::vector<std::string> acknowledged;
  for (const auto& id : reply["acknowledged"]) {
    if (!id.is_string()) continue;
    const auto sent = std::find_if(batch.begin(), batch.end(), [&id](const OutboxEvent& e) { return e.id == id; });
    if (sent != batch.end()) acknowledged.push_back(sent->id);
  }
  // The name is optional: without it network_ stays as it was. Poll sees just the latest one if
  // several answers arrive between two polls.
  if (auto network = reply.find("network"); network != reply.end() && network->is_string()) {
    std::lock_guard lock(mutex_);
    network_ = network->get<std::string>();
  }
  return acknowledged;
}

}  // namespace engine
