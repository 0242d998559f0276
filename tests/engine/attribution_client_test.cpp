/*
 * Runs the attribution client against a small HTTP collector on the loopback interface and checks
 * that tracked events are delivered in order and kept when delivery fails. Events go into an
 * outbox file, a background delivery posts them in batches once an advertising id is set, and they
 * leave the outbox only when the collector acknowledges their ids. The collector can be told to
 * answer badly, and a separate set of cases replaces it with a server that hangs, resets or is
 * absent. Since delivery runs on other threads, the tests wait on conditions with a deadline.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/platform/desktop/collector_attribution_sdk.h"
#include "support/case_names.h"
#include "support/loopback_server.h"
#include "support/scratch_path.h"

namespace engine {
namespace {

using tavrin::test_support::PrintTo;

// How the collector treats a post. Apart from Acknowledge, each value must leave the events in the
// client's outbox, including AcknowledgeNone, which is a well-formed success that names no ids.
enum class Answer { Acknowledge, ServerError, Garbage, Huge, AcknowledgeNone };

// A collector on a free loopback port that keeps the ids it was sent, in order, once each.
class FakeCollector {
 public:
  FakeCollector() {
    server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
      const nlohmann::json batch = nlohmann::json::parse(request.body);
      // The handler runs on the server's threads while the test thread changes the answer and
      // reads the records, so everything below the server itself is guarded by this mutex.
      std::lock_guard lock(mutex_);
      // Counted before the answer is chosen, so failed posts count as well and a test can see
      // retries. The failing branches return before any id is stored.
      ++posts_;
      switch (answer_) {
        case Answer::ServerError: response.status = 500; return;
        case Answer::Garbage: response.set_content("<html>", "text/html"); return;
        // 200 KiB of blanks is well past the 16 KiB answer limit the fixture gives its clients.
        case Answer::Huge: response.set_content(std::string(200 * 1024, ' '), "application/json"); return;
        case Answer::AcknowledgeNone:
          response.set_content(R"({"acknowledged": [], "network": ""})", "application/json");
          return;
        case Answer::Acknowledge: break;
      }
      nlohmann::json acknowledged = nlohmann::json::array();
      ifa_ = batch["ifa"];
      for (const auto& event : batch["events"]) {
        const std::string id = event["id"];
        // A batch may be sent again if its answer was lost. A known id is not recorded twice but
        // is still acknowledged, otherwise the client would keep sending it.
        if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) {
          ids_.push_back(id);
          tokens_.push_back(event["token"]);
          parameters_.push_back(event["parameters"].dump());
        }
        acknowledged.push_back(id);
      }
      response.set_content(nlohmann::json{{"acknowledged", acknowledged}, {"network", network_}}.dump(),
                           "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The port is bound before the thread starts, so its number is known to the constructor. The
    // wait that follows keeps a test from posting, or the destructor from stopping, before the
    // server runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeCollector() {
    // Listening blocks its thread until the server is stopped, so stopping has to come before the
    // join.
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Set(Answer answer, std::string network = "Organic") {
    std::lock_guard lock(mutex_);
    answer_ = answer;
    network_ = std::move(network);
  }
  // Hands out a copy made under the lock, so the caller can compare it while posts keep arriving.
  std::vector<std::string> Tokens() {
    std::lock_guard lock(mutex_);
    return tokens_;
  }
  std::vector<std::string> Parameters() {
    std::lock_guard lock(mutex_);
    return parameters_;
  }
  int Posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  std::string Ifa() {
    std::lock_guard lock(mutex_);
    return ifa_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  Answer answer_ = Answer::Acknowledge;
  std::string network_ = "Organic";
  std::vector<std::string> ids_, tokens_, parameters_;
  std::string ifa_;
  int posts_ = 0;
};

// Waits (at most ten seconds) for the background delivery; the test fails on the condition itself.
bool Eventually(const std::function<bool()>& condition) {
  // A steady clock keeps the deadline unaffected by changes to the system time. The condition is
  // tried before the deadline is looked at, so one that already holds succeeds without sleeping.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Gives each test an outbox path of its own making, removed before and after. Clients are locals
// of the test bodies and so are gone before TearDown deletes the file, and before the list their
// callback appends to.
class AttributionClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    outbox_ = tavrin::test_support::TestScratchPath("tavrin-outbox", ".db");
    RemoveOutbox();
  }
  void TearDown() override { RemoveOutbox(); }
  void RemoveOutbox() {
    // SQLite keeps its write-ahead log and shared memory beside the database. Leaving them behind
    // could carry old events into the next run.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(outbox_.string() + suffix);
  }

  // Starts a client on the fixture's outbox; two calls in one test therefore stand for two runs of
  // the app. Retries come after 10 to 40 milliseconds so that failure tests finish quickly.
  std::unique_ptr<CollectorAttributionSdk> Client(const std::string& url, std::size_t batch = 100) {
    CollectorOptions options;
    options.collectorUrl = url;
    options.outboxPath = outbox_;
    options.batchSize = batch;
    options.firstRetry = std::chrono::milliseconds(10);
    options.maxRetry = std::chrono::milliseconds(40);
    options.maxAnswerBytes = 16 * 1024;
    std::string error;
    auto client = CollectorAttributionSdk::Create(options, error);
    EXPECT_TRUE(client) << error;
    AttributionConfig config("app", AttributionEnvironment::Production);
    config.onAttributionChanged = [this](const Attribution& a) { networks.push_back(a.network); };
    client->Start(std::move(config));
    return client;
  }
  static void Track(AttributionSdk& sdk, const std::string& token, int value) {
    AttributionEvent event(token);
    event.AddCallbackParameter("value", std::to_string(value));
    // The ampersand and equals sign would split the value if it were sent as an unescaped form
    // field; the delivery test checks that it arrives whole.
    event.AddCallbackParameter("id", "a&b=c");
    sdk.TrackEvent(event);
  }
  // Repeats the same token, for comparison with events that were all tracked under one name.
  static std::vector<std::string> Numbered(const std::string& token, int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), token);
  }

  std::filesystem::path outbox_;
  std::vector<std::string> networks;
};

TEST_F(AttributionClientTest, DeliversInOrderInBatchesAndEmptiesTheOutbox) {
  FakeCollector collector;
  collector.Set(Answer::Acknowledge, "Unity Ads");
  auto client = Client(collector.Url(), 7);
  // All 30 events are queued before the id releases them, so full batches of 7 need at least 5
  // posts (four of 7 and one of 2). A retry would only raise that number.
  for (int i = 0; i < 30; ++i) Track(*client, "t" + std::to_string(i), i);
  client->SetAdvertisingId("ifa-1");
  ASSERT_TRUE(Eventually([&] { return client->Outbox().Count() == 0; }));
  std::vector<std::string> expected;
  for (int i = 0; i < 30; ++i) expected.push_back("t" + std::to_string(i));
  EXPECT_EQ(collector.Tokens(), expected);
  EXPECT_EQ(collector.Parameters()[3], R"([["value","3"],["id","a&b=c"]])");
  EXPECT_EQ(collector.Ifa(), "ifa-1");
  EXPECT_GE(collector.Posts(), 5) << "30 events in batches of 7";
  client->Poll();
  client->Poll();
  EXPECT_EQ(networks, std::vector<std::string>{"Unity Ads"}) << "one callback per change of network";
}

TEST_F(AttributionClientTest, NothingIsSentBeforeTheAdvertisingIdIsKnown) {
  FakeCollector collector;
  auto client = Client(collector.Url());
  Track(*client, "open", 1);
  // Long enough for several of the 10 to 40 millisecond retry delays to pass, so an early post
  // would show up.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(collector.Posts(), 0);
  client->SetAdvertisingId("");  // a failed id request still answers, with an empty id
  EXPECT_TRUE(Eventually([&] { return collector.Tokens().size() == 1; }));
}

struct FailureCase {
  const char* name;
  Answer answer;
};
// Repeats one recovery test for each bad answer; the case name becomes part of the test's name.
class AttributionClientFailureTest : public AttributionClientTest, public ::testing::WithParamInterface<FailureCase> {};

// With batches of 3 and 5 events, three posts while nothing is acknowledged can only mean retries.
// The outbox must still hold all 5, and after the collector recovers each event is recorded once,
// in order.
TEST_P(AttributionClientFailureTest, EventsWaitAndArriveOnceWhenTheCollectorAnswersAgain) {
  FakeCollector collector;
  collector.Set(GetParam().answer);
  auto client = Client(collector.Url(), 3);
  client->SetAdvertisingId("ifa");
  for (int i = 0; i < 5; ++i) Track(*client, "e", i);
  ASSERT_TRUE(Eventually([&] { return collector.Posts() >= 3; })) << "retried";
  EXPECT_EQ(client->Outbox().Count(), 5u);
  collector.Set(Answer::Acknowledge);
  // Counted once the acknowledged events are out of the outbox.
  ASSERT_TRUE(Eventually([&] { return client->DeliveredCount() == 5u; }));
  EXPECT_EQ(client->Outbox().Count(), 0u);
  EXPECT_EQ(collector.Tokens(), Numbered("e", 5));
}

INSTANTIATE_TEST_SUITE_P(Answers, AttributionClientFailureTest,
                         ::testing::Values(FailureCase{"ServerError", Answer::ServerError},
                                           FailureCase{"Garbage", Answer::Garbage},
                                           FailureCase{"TooLarge", Answer::Huge},
                                           FailureCase{"AcknowledgesNone", Answer::AcknowledgeNone}),
                         tavrin::test_support::CaseName());

// How the collector is away in the first run: nobody listening, or a server that holds the post
// unanswered, resets it, or answers no HTTP.
struct AwayCase {
  const char* name;
  // Empty when nobody listens at all; the client is then pointed at a closed port.
  std::optional<tavrin::test_support::Misbehaviour> way;
};
class AttributionClientAwayTest : public AttributionClientTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AttributionClientAwayTest, EventsOfARunThatCouldNotDeliverAreSentByTheNext) {
  {
    // Declared before the client so that it is destroyed after it: the client must be able to shut
    // down while the server is still holding its post.
    std::optional<tavrin::test_support::LoopbackServer> away;
    if (GetParam().way) away.emplace(tavrin::test_support::Misbehaving(*GetParam().way));
    auto offline = Client(away ? away->Url() : "http://127.0.0.1:" + std::to_string(tavrin::test_support::ClosedPort()));
    offline->SetAdvertisingId("ifa");
    for (int i = 0; i < 4; ++i) Track(*offline, "before", i);
    if (away) {
      // Makes sure an exchange has really begun before the run ends. A refused connection leaves
      // nothing to count, so that case skips the wait.
      ASSERT_TRUE(Eventually([&] { return away->Connections() > 0; })) << "the client tried";
    }
    EXPECT_EQ(offline->Outbox().Count(), 4u);
    // Leaving the scope ends the client while a post may hang: the exchange is cut off, not waited.
  }
  FakeCollector collector;
  auto client = Client(collector.Url());
  // Tracked before the id is set, so it joins the queue behind the four stored events and the
  // order of arrival is fixed.
  Track(*client, "after", 0);
  client->SetAdvertisingId("ifa");
  ASSERT_TRUE(Eventually([&] { return client->Outbox().Count() == 0; }));
  std::vector<std::string> expected = Numbered("before", 4);
  expected.push_back("after");
  EXPECT_EQ(collector.Tokens(), expected);
}

INSTANTIATE_TEST_SUITE_P(Away, AttributionClientAwayTest,
                         ::testing::Values(AwayCase{"Refused", std::nullopt},
                                           AwayCase{"Hanging", tavrin::test_support::Misbehaviour::Hang},
                                           AwayCase{"Resetting", tavrin::test_support::Misbehaviour::Reset},
                                           AwayCase{"Garbage", tavrin::test_support::Misbehaviour::Garbage}),
                         tavrin::test_support::CaseName());

}  // namespace
}  // namespace engine
