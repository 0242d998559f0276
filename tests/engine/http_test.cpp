/*
 * Tests HTTP requests at two levels: the curl client over real loopback sockets, and routines that
 * await an answer inside a ticking scene. In both, a request is only handed over at first and its
 * callback runs in a later Poll(), called directly by the client tests and by the scene's input
 * phase in the routine tests. The routine tests mostly use a fake client, whose answers are queued
 * by hand, to fix the exact frame in which a routine resumes. Cancelling is checked before a
 * request starts, while it is in flight and after its answer has been queued.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/desktop/curl_http_client.h"
#include "engine/testing/fake_http_client.h"
#include "engine/platform/http_client.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "support/loopback_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

using tavrin::test_support::ClosedPort;
using tavrin::test_support::LoopbackServer;
using tavrin::test_support::Misbehaviour;

// Four times the 1024-byte limit set in TestOptions, so both big replies must run over it.
constexpr std::size_t kBigBody = 4096;

// The extra text goes directly before the blank line that ends the headers, so each header in it
// must bring its own "\r\n".
std::string Reply(int code, const std::string& reason, const std::string& body, const std::string& extra = {}) {
  return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

// Canned answers by path; "/slow" answers nothing for three seconds.
void CannedAnswers(int connection, LoopbackServer& server) {
  const std::string request = LoopbackServer::ReadRequest(connection);
  const std::size_t start = request.find(' ');
  const std::size_t end = request.find(' ', start + 1);
  // For "GET /ok HTTP/1.1" the blanks are at 3 and 7, so 3 characters from index 4 give "/ok". A
  // request line without two blanks gives an empty path and ends in the 404 branch.
  const std::string path =
      start == std::string::npos || end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
  // Stays empty for "/slow", and an empty reply is not sent.
  std::string reply;
  if (path == "/ok") {
    reply = Reply(200, "OK", "hello");
  } else if (path == "/to-ok") {
    reply = Reply(302, "Found", "", "Location: /ok\r\n");
  } else if (path == "/to-file") {
    reply = Reply(302, "Found", "", "Location: file:///etc/hostname\r\n");
  } else if (path == "/big") {
    reply = Reply(200, "OK", std::string(kBigBody, 'x'));
  } else if (path == "/big-unsized") {
    // No length up front: only counting the bytes as they come can stop this one.
    reply = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(kBigBody, 'x');
  } else if (path == "/slow") {
    server.WaitForStop(3s);
  } else {
    reply = Reply(404, "Not Found", "not found");
  }
  // The client may have hung up already, after a timeout or an oversized body. Without
  // MSG_NOSIGNAL, sending to the closed connection could raise SIGPIPE and end the whole test
  // program.
  if (!reply.empty()) send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
}

// Short limits keep the slow and oversized cases quick.
HttpLimits TestOptions() {
  HttpLimits options;
  options.connectTimeoutMs = 1000;
  options.totalTimeoutMs = 2000;  // well under the slow answer (3 s), with room for a busy machine
  // Large enough for the small canned bodies. The expected "exceeds 1024 bytes" texts below repeat
  // this number, so change them together.
  options.maxBodyBytes = 1024;
  return options;
}

// Polls until `done` holds or a few seconds have passed.
bool PollUntil(HttpClient& client, const std::function<bool()>& done) {
  // Longer than the 2-second total timeout, so a request that has to time out still finishes
  // within the wait.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    std::this_thread::sleep_for(2ms);
  }
  // Asked once more, so a condition met by the last poll counts even if the deadline has passed.
  return done();
}

class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Running()); }

  // Declared before the client so that it is destroyed after it; the client never outlives the
  // server it talks to.
  LoopbackServer server{CannedAnswers};
  CurlHttpClient client{TestOptions()};
};

TEST_F(CurlHttpTest, ManyRequestsAtOnceEachGetTheirOwnAnswer) {
  LoopbackServer resetting(Misbehaving(Misbehaviour::Reset));
  LoopbackServer garbage(Misbehaving(Misbehaviour::Garbage));
  struct Case {
    std::string url;
    long code;
    std::string body;
    std::string errorPart;  // empty: the transfer must succeed
  };
  // A 404 is a completed transfer with its code and body and no error. A transfer that fails has
  // code 0, an empty body and an error text, of which only a typical part is compared. Redirects
  // are followed to http but not to a file address.
  const std::vector<Case> cases = {
      {server.Url("/ok"), 200, "hello", ""},
      {server.Url("/missing"), 404, "not found", ""},
      {server.Url("/to-ok"), 200, "hello", ""},
      {server.Url("/slow"), 0, "", "timed out"},
      {server.Url("/big"), 0, "", "exceeds 1024 bytes"},
      {server.Url("/big-unsized"), 0, "", "exceeds 1024 bytes"},
      {server.Url("/to-file"), 0, "", "file"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok", 0, "", "connect"},
      {resetting.Url() + "/ok", 0, "", "reset"},
      {garbage.Url() + "/ok", 0, "", "HTTP"},
      {"file:///etc/hostname", 0, "", "only http and https"},
      {"127.0.0.1/ok", 0, "", "only http and https"},
  };
  // Gains an entry only when a callback runs, so its size is the number of requests answered so
  // far.
  std::map<HttpRequestId, std::optional<HttpResponse>> answers;
  std::vector<HttpRequestId> ids;
  for (const Case& c : cases) {
    // The index is taken before the id is stored, so it names the slot filled by the push_back
    // below. This works only because callbacks wait for Poll(); one run inside Get would read past
    // the end of the ids.
    const HttpRequestId id = client.Get(c.url, [&answers, &ids, index = ids.size()](const HttpResponse& r) {
      EXPECT_FALSE(answers[ids[index]].has_value()) << "answered twice";
      answers[ids[index]] = r;
    });
    ids.push_back(id);
  }
  // Stops the test if an answer is missing, since the loop below dereferences every one.
  ASSERT_TRUE(PollUntil(client, [&] { return answers.size() == cases.size(); }));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    const HttpResponse& r = *answers[ids[i]];
    EXPECT_EQ(r.code, cases[i].code);
    EXPECT_EQ(r.body, cases[i].body);
    if (cases[i].errorPart.empty()) {
      EXPECT_EQ(r.error, "");
    } else {
      EXPECT_NE(r.error.find(cases[i].errorPart), std::string::npos) << r.error;
    }
  }
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(CurlHttpTest, CallbacksRunOnlyInsidePollOnThePollingThread) {
  bool insidePoll = false;
  int calls = 0;
  const std::thread::id pollingThread = std::this_thread::get_id();
  // Shared by both requests. The flag is true only around Poll(), so a callback from Get or from
  // another thread fails here.
  const auto check = [&](const HttpResponse&) {
    EXPECT_TRUE(insidePoll);
    EXPECT_EQ(std::this_thread::get_id(), pollingThread);
    ++calls;
  };
  // A request refused on the spot still waits for Poll, so callers never re-enter themselves.
  client.Get("ftp://127.0.0.1/", check);
  client.Get(server.Url("/ok"), check);
  EXPECT_EQ(calls, 0);

  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // Written out instead of using PollUntil because the flag has to be switched right around each
  // Poll().
  while (calls < 2 && std::chrono::steady_clock::now() < deadline) {
    insidePoll = true;
    client.Poll();
    insidePoll = false;
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(calls, 2);
}

TEST_F(CurlHttpTest, CancelledRequestsNeverCallBack) {
  std::vector<std::string> answered;
  const auto record = [&answered](std::string name) {
    // The name is captured by value because the returned callback runs long after this call has
    // ended.
    return [&answered, name](const HttpResponse&) { answered.push_back(name); };
  };
  const HttpRequestId beforeStart = client.Get(server.Url("/ok"), record("before start"));
  // No Poll() has run since the Get, so this cancels a request that is still waiting to be
  // started.
  client.Cancel(beforeStart);
  const HttpRequestId inFlight = client.Get(server.Url("/ok"), record("in flight"));
  // Gives the second request one poll to get under way, so that the next Cancel meets it in
  // flight.
  client.Poll();
  client.Cancel(inFlight);
  client.Cancel(inFlight);  // twice is harmless
  client.Cancel(kNoHttpRequest);

  // Both refusals finish in the same Poll; the first one's callback cancels the second.
  HttpRequestId second = kNoHttpRequest;
  // The callback takes the second id by reference: it is still unset here but is assigned before
  // the first Poll() can run the callback. Refusals are delivered in the order they were asked
  // for, so the first can still stop the second.
  client.Get("ftp://first/", [&](const HttpResponse&) {
    answered.push_back("first");
    client.Cancel(second);
  });
  second = client.Get("ftp://second/", record("second"));

  // An ordinary request after all the cancelling shows that the client still works, and its answer
  // closes the expected list.
  client.Get(server.Url("/ok"), record("last"));
  ASSERT_TRUE(PollUntil(client, [&] { return client.PendingCount() == 0; }));
  EXPECT_EQ(answered, (std::vector<std::string>{"first", "last"}));
}

TEST_F(CurlHttpTest, DestroyingTheClientAbandonsTransfersInFlight) {
  auto doomed = std::make_unique<CurlHttpClient>(TestOptions());
  bool called = false;
  doomed->Get(server.Url("/slow"), [&called](const HttpResponse&) { called = true; });
  doomed->Get(server.Url("/ok"), [&called](const HttpResponse&) { called = true; });
  // One poll gets the transfers going, so the destructor has work in flight to drop. It must do so
  // without calling back, not even to report an error.
  doomed->Poll();
  doomed.reset();
  EXPECT_FALSE(called);
}

// Awaiting in frame routines: the frame loop polls the installed client in its input phase.
class HttpAwaitTest : public ::testing::Test {
 protected:
  struct Owner : Component {};

  void SetUp() override {
    // The hook looks up the current client on every tick, so a test can install its own after
    // SetUp has run.
    scene.AddPhaseHook(FramePhase::Input, [] { HttpClient::Current().Poll(); });
    node = scene.Root().CreateChild("n");
    owner = node->AddComponent<Owner>();
  }
  // The url is taken by value so that it lives in the routine's own frame across the wait. The two
  // references point at fixture members, which the test reads after the routine has ended.
  static Routine Fetch(std::string url, std::optional<HttpResponse>& out, int& resumed) {
    HttpResponse response = co_await HttpGet(std::move(url));
    // Counting the resumes tells apart a routine that never woke, one that woke once and one that
    // woke twice.
    ++resumed;
    out = std::move(response);
  }

  Scene scene;
  Node* node = nullptr;
  Owner* owner = nullptr;
  std::optional<HttpResponse> response;
  int resumed = 0;
};

TEST_F(HttpAwaitTest, ResumesWithTheAnswerInTheFrameThatPollsIt) {
  auto http = std::make_shared<FakeHttpClient>();
  HttpClient::Install(http);
  owner->StartRoutine(Fetch("http://host/a", response, resumed));
  // The request is already there without a tick, so the routine runs up to its first wait inside
  // StartRoutine.
  ASSERT_EQ(http->Requests().size(), 1u);
  EXPECT_EQ(http->Requests()[0].url, "http://host/a");
  scene.Tick(0.02f);
  EXPECT_EQ(resumed, 0);

  ASSERT_TRUE(http->Respond("http://host/a", 200, "1"));
  EXPECT_EQ(resumed, 0) << "an answer waits for the next poll";
  // The input phase of this tick polls the client, and the routine must continue within the same
  // tick.
  scene.Tick(0.02f);
  ASSERT_EQ(resumed, 1);
  EXPECT_EQ(response->code, 200);
  EXPECT_EQ(response->body, "1");
  // The request has been answered, so a second answer finds nothing to go to.
  EXPECT_FALSE(http->Respond("http://host/a", 200, "again"));
}

TEST_F(HttpAwaitTest, ResumesWithARealAnswerFromTheLoopback) {
  LoopbackServer server{CannedAnswers};
  ASSERT_TRUE(server.Running());
  HttpClient::Install(std::make_shared<CurlHttpClient>(TestOptions()));
  owner->StartRoutine(Fetch(server.Url("/ok"), response, resumed));
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // Each tick advances the scene by a fixed 0.02 seconds, while the sleep gives the real transfer
  // time to arrive.
  while (resumed == 0 && std::chrono::steady_clock::now() < deadline) {
    scene.Tick(0.02f);
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(resumed, 1);
  EXPECT_EQ(response->code, 200);
  EXPECT_EQ(response->body, "hello");
}

// The await must not hang: after one tick the routine goes on with code 0 and an error text, the
// same shape as a failed transfer.
TEST_F(HttpAwaitTest, WithNoClientInstalledTheAwaitEndsInAFailure) {
  owner->StartRoutine(Fetch("http://host/a", response, resumed));
  scene.Tick(0.02f);
  ASSERT_EQ(resumed, 1);
  EXPECT_EQ(response->code, 0);
  EXPECT_FALSE(response->error.empty());
}

TEST_F(HttpAwaitTest, ARoutineStoppedWhileWaitingCancelsItsRequest) {
  auto http = std::make_shared<FakeHttpClient>();
  HttpClient::Install(http);
  RoutineHandle unanswered = owner->StartRoutine(Fetch("http://host/unanswered", response, resumed));
  RoutineHandle answered = owner->StartRoutine(Fetch("http://host/answered", response, resumed));
  owner->StopRoutine(unanswered);
  // Cancelled requests stay in the fake's list, so the indexes keep following the order in which
  // the routines were started.
  EXPECT_TRUE(http->Requests()[0].cancelled);
  EXPECT_FALSE(http->Respond("http://host/unanswered", 200, "x"));

  // The answer is already queued when the routine goes; the poll must not reach the dead routine.
  ASSERT_TRUE(http->Respond("http://host/answered", 200, "x"));
  owner->StopRoutine(answered);
  scene.Tick(0.02f);
  EXPECT_TRUE(http->Requests()[1].cancelled);

  // Destroying the owner stops its routines the same way.
  owner->StartRoutine(Fetch("http://host/owner-gone", response, resumed));
  node->Destroy();
  // The check comes after a tick, so it holds whether the node is torn down at once or during the
  // frame.
  scene.Tick(0.02f);
  EXPECT_TRUE(http->Requests()[2].cancelled);
  EXPECT_FALSE(http->Respond(http->Requests()[2].id, 200, "x"));
  scene.Tick(0.02f);
  // Covers all three routines: none ran past its await, so neither the counter nor the response
  // was touched.
  EXPECT_EQ(resumed, 0);
  EXPECT_FALSE(response.has_value());
}

}  // namespace
}  // namespace engine
