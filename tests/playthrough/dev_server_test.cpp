// `tavrin devserver` as a page of another site, a rebinding page, a broken client and a slow one
// would reach it: over real sockets on 127.0.0.1, against the real server process.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "support/case_names.h"
#include "support/dev_server_process.h"
#include "support/play_script.h"

namespace tavrin {
namespace {

using namespace test_support;
using test_support::PrintTo;

// One request as an attacker shapes it; `form` gets the page's real token when `withToken`.
struct Attack {
  const char* name;
  const char* method;
  std::string path;
  httplib::Headers headers;
  bool withToken;
  std::string body;         // form fields, or a batch for /collect
  const char* contentType;  // of the body
  int status;
};

// A form post needs the page's token and an Origin or Referer that is the server's own (or none,
// as from curl); the collector takes JSON only, from no page or its own; and nothing answers to a
// host name the server does not listen on.
class DevServerRefuses : public WithDevServer<::testing::TestWithParam<Attack>> {};

TEST_P(DevServerRefuses, WhatAnotherSiteAsksAndChangesNothing) {
  const std::string own = "127.0.0.1:" + std::to_string(server.Port());
  Attack attack = GetParam();
  for (auto& [key, value] : attack.headers) {
    if (value == "OWN") value = "http://" + own + "/";
    if (value == "OWN_ORIGIN") value = "http://" + own;
    if (value == "EVIL_HOST") value = "evil.example:" + std::to_string(server.Port());
    if (const auto at = value.find("PORT"); at != std::string::npos) value.replace(at, 4, std::to_string(server.Port()));
  }
  if (attack.withToken) attack.body += "&form_token=" + server.FormToken();
  const std::string batch = R"({"ifa": "victim", "events": [{"id": "e1", "token": "q4nw7e"}]})";
  ASSERT_TRUE(server.Post("/mark/attributed", {{"ifa", "victim"}, {"network", "Unity Ads"}}));
  httplib::Client client("127.0.0.1", server.Port());
  ASSERT_EQ(client.Post("/collect", batch, "application/json")->status, 200);

  const auto answer = std::string(attack.method) == "GET"
                          ? client.Get(attack.path.c_str(), attack.headers)
                          : client.Post(attack.path.c_str(), attack.headers, attack.body, attack.contentType);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, attack.status) << answer->body;
  if (attack.status >= 400) {
    EXPECT_EQ(answer->body.find("victim"), std::string::npos) << "no advertising id in a refusal";
    EXPECT_EQ(server.Get("/adjust/is_unity_clicked?ifa=victim"), "1") << "the mark stays";
    EXPECT_EQ(server.Get("/event/switch?package=p&version=1"), "{\"store_review\": false}");
    EXPECT_EQ(server.Events().size(), 1u) << "nothing kept, nothing reset";
  }
}

const std::string kEvilForm = "ifa=victim&remove=1";
const std::string kEvilReview = "package=p&version=1";
const std::string kEvilBatch = R"({"ifa": "x", "events": [{"id": "evil", "token": "t"}]})";
const char* kForm = "application/x-www-form-urlencoded";

INSTANTIATE_TEST_SUITE_P(
    Attacks, DevServerRefuses,
    ::testing::Values(
        Attack{"FormFromAnotherOrigin", "POST", "/mark/attributed", {{"Origin", "http://evil.example"}}, true, kEvilForm, kForm, 403},
        Attack{"FormFromAnotherReferer", "POST", "/mark/review", {{"Referer", "http://evil.example/x"}}, true, kEvilReview, kForm, 403},
        Attack{"FormFromASandboxedPage", "POST", "/reset", {{"Origin", "null"}}, true, "", kForm, 403},
        Attack{"FormWithoutToken", "POST", "/mark/review", {}, false, kEvilReview, kForm, 403},
        Attack{"FormWithAWrongToken", "POST", "/reset", {{"Origin", "OWN_ORIGIN"}}, false, "form_token=0123456789abcdef0123456789abcdef", kForm, 403},
        Attack{"ResetFromAnotherOriginWithToken", "POST", "/reset", {{"Origin", "http://127.0.0.1:1"}}, true, "", kForm, 403},
        Attack{"PlainTextBatchFromAnotherOrigin", "POST", "/collect", {{"Origin", "http://evil.example"}}, false, kEvilBatch, "text/plain", 403},
        Attack{"PlainTextBatchFromNoPage", "POST", "/collect", {}, false, kEvilBatch, "text/plain", 415},
        Attack{"JsonBatchFromAnotherOrigin", "POST", "/collect", {{"Origin", "http://evil.example"}}, false, kEvilBatch, "application/json", 403},
        Attack{"EventsReadUnderARebindingName", "GET", "/events.json", {{"Host", "EVIL_HOST"}}, false, "", "", 421},
        Attack{"PageReadUnderARebindingName", "GET", "/", {{"Host", "EVIL_HOST"}}, false, "", "", 421},
        Attack{"FormUnderARebindingName", "POST", "/mark/review", {{"Host", "EVIL_HOST"}}, true, kEvilReview, kForm, 421},
        // The server's own page, and a program with no page, still work.
        Attack{"OwnPageForm", "POST", "/mark/review", {{"Origin", "OWN_ORIGIN"}, {"Referer", "OWN"}}, true, "package=q&version=2", kForm, 303},
        Attack{"OwnPageUnderLocalhost", "GET", "/events.json", {{"Host", "localhost:PORT"}}, false, "", "", 200}),
    CaseName());

// The page names its own origins only; a Host under localhost works like 127.0.0.1.
TEST(DevServer, AnswersUnderEveryLoopbackNameWithThePagesSecurityHeaders) {
  TempFolder folder;
  DevServer server(folder.Path());
  ASSERT_GT(server.Port(), 0);
  httplib::Client client("127.0.0.1", server.Port());
  for (const std::string host : {"localhost", "127.0.0.1", "LOCALHOST"}) {
    const auto page = client.Get("/", {{"Host", host + ":" + std::to_string(server.Port())}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200) << host;
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos);
    EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
  }
  const auto wrongPort = client.Get("/", {{"Host", "127.0.0.1:1"}});
  ASSERT_TRUE(wrongPort);
  EXPECT_EQ(wrongPort->status, 421);
}

// A batch with a field of the wrong kind is refused whole with the field named, not half kept.
struct BadBatch {
  const char* name;
  const char* batch;
  const char* field;
};
class DevServerCollectRefuses : public WithDevServer<::testing::TestWithParam<BadBatch>> {};

TEST_P(DevServerCollectRefuses, ABatchWithAFieldOfTheWrongKindNamingIt) {
  httplib::Client client("127.0.0.1", server.Port());
  const auto answer = client.Post("/collect", GetParam().batch, "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 400);
  EXPECT_NE(answer->body.find(GetParam().field), std::string::npos) << answer->body;
  EXPECT_TRUE(server.Events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DevServerCollectRefuses,
    ::testing::Values(
        BadBatch{"TrackedAtAsText", R"({"events": [{"id": "a", "token": "t"}, {"id": "b", "token": "t", "tracked_at_ms": "x"}]})",
                 "events[1].tracked_at_ms"},
        BadBatch{"TrackedAtFractional", R"({"events": [{"id": "a", "token": "t", "tracked_at_ms": 1.5}]})", "events[0].tracked_at_ms"},
        BadBatch{"IdAsNumber", R"({"events": [{"id": 7, "token": "t"}]})", "events[0].id"},
        BadBatch{"TokenMissing", R"({"events": [{"id": "a"}]})", "events[0].token"},
        BadBatch{"ParameterPairOfNumbers", R"({"events": [{"id": "a", "token": "t", "parameters": [[1, 2]]}]})",
                 "events[0].parameters"},
        BadBatch{"ParametersAsObject", R"({"events": [{"id": "a", "token": "t", "parameters": {"k": "v"}}]})",
                 "events[0].parameters"},
        BadBatch{"IfaAsNumber", R"({"ifa": 3, "events": []})", "ifa"},
        BadBatch{"EventsMissing", R"({"ifa": "x"})", "events"},
        BadBatch{"NotJson", "events", "the batch"}),
    CaseName());

// Clients that open connections and drip a header byte a second, more of them than the server has
// workers, while a game asks for its remote switch: the game gets its answer, and each slow client
// is cut off instead of holding its worker for as long as it likes. Every socket is on loopback and
// the test ends within its own bounds.
TEST(DevServer, ClientsDrippingTheirHeadersCannotStarveTheRest) {
  TempFolder folder;
  DevServer server(folder.Path());
  ASSERT_GT(server.Port(), 0);
  constexpr int kSlowClients = 48;  // more than the server's workers
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<int> slow;
  for (int i = 0; i < kSlowClients; ++i) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    ASSERT_EQ(connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    slow.push_back(sock);
  }
  const std::string head = "GET /event/switch?package=p&version=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
  std::atomic<bool> answered{false};
  std::optional<int> status;
  std::thread game([&] {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_connection_timeout(std::chrono::seconds(20));
    client.set_read_timeout(std::chrono::seconds(20));
    if (const auto answer = client.Get("/event/switch?package=p&version=1")) status = answer->status;
    answered = true;
  });
  // Drip for as long as the game's request waits, 30 s at the most: a server that let the slow
  // clients keep their workers would not answer the game before its 20 s run out.
  std::vector<bool> cut(slow.size(), false);
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t byte = 0; std::chrono::steady_clock::now() - start < std::chrono::seconds(30); ++byte) {
    bool allCut = true;
    for (std::size_t i = 0; i < slow.size(); ++i) {
      if (cut[i]) continue;
      const char c = byte < head.size() ? head[byte] : 'x';
      cut[i] = send(slow[i], &c, 1, MSG_NOSIGNAL) < 0;
      allCut = allCut && cut[i];
    }
    if (answered && allCut) break;
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  game.join();
  // A socket the server closed takes the next bytes and then refuses; reading shows the end at once.
  int closedByServer = 0;
  for (const int sock : slow) {
    char buffer[256];
    timeval wait{0, 200000};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ssize_t got;
    while ((got = recv(sock, buffer, sizeof buffer, 0)) > 0) {
    }
    closedByServer += got == 0 || (got < 0 && errno == ECONNRESET);
    close(sock);
  }
  EXPECT_EQ(status, 200) << "the game's switch check was starved";
  EXPECT_EQ(closedByServer, kSlowClients) << "every slow client is cut off within the read time";
}

// The page of a tester: each event by its name in the settings beside its token, the players seen
// with a mark of their own, a page at a time however many events there are, and a reset.
TEST(DevServer, PageNamesEventsListsPlayersAndShowsAPageAtATime) {
  TempFolder folder;
  DevServer server(folder.Path());
  ASSERT_GT(server.Port(), 0);
  const nlohmann::json tokens = nlohmann::json::parse(
      ReadText(std::filesystem::path(TAVRIN_ASSETS_DIR) / "ConfigAssets/SettingDefaults.json"))["attributionTokens"];
  const std::string open = tokens["TOKEN_open"], dice = tokens["TOKEN_stage_end"];
  nlohmann::json events = nlohmann::json::array();
  constexpr int kEvents = 60000;
  for (int i = 0; i < kEvents; ++i) {
    events.push_back({{"id", "e" + std::to_string(i)}, {"token", i == 0 ? open : dice},
                      {"parameters", nlohmann::json::array({nlohmann::json::array({"stage_id", std::to_string(i)})})}});
  }
  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(std::chrono::seconds(60));
  const auto post = [&](const std::string& ifa, const nlohmann::json& batch) {
    const auto answer = client.Post("/collect", nlohmann::json{{"ifa", ifa}, {"events", batch}}.dump(), "application/json");
    return answer ? answer->status : -1;
  };
  ASSERT_EQ(post("player-1", events), 200);
  ASSERT_EQ(post("player-2", {{{"id", "other"}, {"token", open}}}), 200);

  const std::string first = server.Get("/");
  EXPECT_LT(first.size(), 200'000u) << "one page of rows, not 60,001";
  EXPECT_NE(first.find("<span class=\"name\">TOKEN_open</span> <code>" + open + "</code>"), std::string::npos);
  EXPECT_NE(first.find("<span class=\"name\">TOKEN_stage_end</span> <code>" + dice + "</code>"), std::string::npos);
  EXPECT_NE(first.find("page 1 of 301"), std::string::npos);
  EXPECT_NE(first.find(">other<"), std::string::npos) << "newest first";
  const std::string last = server.Get("/?page=301");
  EXPECT_NE(last.find(">e0<"), std::string::npos) << "the oldest on the last page";
  EXPECT_EQ(last.find(">other<"), std::string::npos);

  // "Mark this player": one form per player seen, posting its advertising id.
  for (const char* ifa : {"player-1", "player-2"}) {
    EXPECT_NE(first.find("name=\"ifa\" value=\"" + std::string(ifa) + "\"><input type=\"hidden\" name=\"network\""),
              std::string::npos)
        << ifa;
  }
  ASSERT_TRUE(server.Post("/mark/attributed", {{"ifa", "player-2"}, {"network", "devserver"}}));
  EXPECT_EQ(server.Get("/adjust/is_unity_clicked?ifa=player-2"), "1");
  ASSERT_TRUE(server.Post("/mark/review", {{"package", "p"}, {"version", "1"}}));

  ASSERT_TRUE(server.Post("/reset", {}));
  EXPECT_TRUE(server.Events().empty());
  EXPECT_EQ(server.Get("/adjust/is_unity_clicked?ifa=player-2"), "0");
  EXPECT_EQ(server.Get("/event/switch?package=p&version=1"), "{\"store_review\": false}");
}

}  // namespace
}  // namespace tavrin
