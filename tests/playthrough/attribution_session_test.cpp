// Sessions against `tavrin devserver`: the collector must end up with exactly the events the game
// tracked, in order, once each, across a killed process and a collector that was away; and the
// page's marks must reach the game.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/platform/desktop/event_outbox.h"
#include "engine/platform/url.h"
#include "support/case_names.h"
#include "support/dev_server_process.h"
#include "support/loopback_server.h"
#include "support/play_script.h"

namespace tavrin {
namespace {

using namespace test_support;
using test_support::PrintTo;

// The settings of a quick-ad session that talk to `url` for all three services.
std::filesystem::path WriteServerSettings(const std::filesystem::path& folder, const std::string& url,
                                          bool isDebug = false) {
  const auto file = WriteQuickAdSettings(folder);
  nlohmann::json setting = nlohmann::json::parse(ReadText(file));
  setting["attributionCollectorUrl"] = url;
  setting["attributionCheckBaseUrl"] = url;
  setting["remoteSwitchBaseUrl"] = url;
  setting["isDebug"] = isDebug;
  std::ofstream(file) << setting.dump(2);
  return file;
}

// "token k=v&k=v", as the game's log line has it.
std::string EventLine(const std::string& token, const std::vector<std::pair<std::string, std::string>>& parameters) {
  std::string line = token;
  char separator = ' ';
  for (const auto& [key, value] : parameters) {
    line += separator + engine::UrlEncode(key) + "=" + engine::UrlEncode(value);
    separator = '&';
  }
  return line;
}

std::vector<std::pair<std::string, std::string>> Pairs(const nlohmann::json& parameters) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& pair : parameters) pairs.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  return pairs;
}

// What the collector holds, in the order it received them.
std::vector<std::string> Received(const nlohmann::json& events) {
  std::vector<std::string> out;
  for (const auto& event : events) out.push_back(EventLine(event["token"], Pairs(event["parameters"])));
  return out;
}

// What the collector holds, then what still waits in the game's outbox for its next run. How much of
// a run reached the collector before the game's quit-time wait (3 s) ran out depends on how busy the
// machine is; that the two together are every tracked event, in order, once, does not. An event the
// collector kept while the game was stopped before it removed the event is in both, and counts once
// (its id is the same: the collector keeps it once).
std::vector<std::string> ReceivedThenWaiting(const nlohmann::json& events, const std::filesystem::path& data) {
  std::vector<std::string> out = Received(events);
  std::set<std::string> ids;
  for (const auto& event : events) ids.insert(event["id"].get<std::string>());
  std::string error;
  const auto outbox = engine::EventOutbox::Open(data / "attribution_outbox.db", error);
  if (!outbox) return out;
  for (const engine::OutboxEvent& event : outbox->Oldest(1'000'000)) {
    if (!ids.count(event.id)) out.push_back(EventLine(event.token, event.parameters));
  }
  return out;
}

// The "TrackEvent token k=v&k=v" lines of a log file, as "token k=v&k=v".
std::vector<std::string> Logged(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream lines(log);
  const std::string marker = "] TrackEvent ";
  for (std::string line; std::getline(lines, line);) {
    if (const auto at = line.find(marker); at != std::string::npos) out.push_back(line.substr(at + marker.size()));
  }
  return out;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string ShellOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::size_t CountLines(const std::string& log, const std::string& text) {
  std::size_t count = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) count += line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
  return count;
}

struct Tokens {
  std::string TOKEN_open, TOKEN_ad, TOKEN_stage_end, TOKEN_packb;
};
Tokens ShippedTokens() {
  const nlohmann::json tokens = nlohmann::json::parse(
      ReadText(std::filesystem::path(TAVRIN_ASSETS_DIR) / "ConfigAssets/SettingDefaults.json"))["attributionTokens"];
  return {tokens["TOKEN_open"], tokens["TOKEN_ad"], tokens["TOKEN_stage_end"], tokens["TOKEN_packb"]};
}

std::size_t CountToken(const std::vector<std::string>& lines, const std::string& token) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind(token + " ", 0) == 0 || line == token;
  }));
}

TEST(AttributionSession, TheCollectorHoldsExactlyTheTrackedEventsInOrder) {
  TempFolder folder;
  DevServer server(folder.Path());
  ASSERT_GT(server.Port(), 0) << ReadText(folder.Path() / "devserver-0.out");
  const auto setting = WriteServerSettings(folder.Path(), server.Url());
  const auto run = RunTavrin(DeterministicRun(folder.Path() / "data", setting,
                                              folder.Write("play.txt", AnswerEverythingScript(40))));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadText(folder.Path() / "data" / "tavrin.log");
  const std::vector<std::string> logged = Logged(log);
  const nlohmann::json events = server.Events();
  ASSERT_FALSE(events.empty()) << "the collector got none of the run";
  const std::vector<std::string> received = ReceivedThenWaiting(events, folder.Path() / "data");
  EXPECT_EQ(received, logged);
  const Tokens tokens = ShippedTokens();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.front(), tokens.TOKEN_open);
  EXPECT_EQ(CountToken(received, tokens.TOKEN_open), 1u);
  EXPECT_EQ(CountToken(received, tokens.TOKEN_stage_end), RollSteps(log).size());
  EXPECT_GT(CountToken(received, tokens.TOKEN_ad), 0u);
  EXPECT_EQ(CountToken(received, tokens.TOKEN_packb), 0u) << "nothing was marked";
}

TEST(AttributionSession, AKilledSessionDeliversEveryEventOnceAfterTheRestart) {
  TempFolder folder;
  DevServer server(folder.Path());
  ASSERT_GT(server.Port(), 0);
  const auto setting = WriteServerSettings(folder.Path(), server.Url());
  const auto data = folder.Path() / "data";
  {
    Child game(DeterministicRun(data, setting, folder.Write("play.txt", AnswerEverythingScript(400))),
               folder.Path() / "game.out");
    for (int i = 0; i < 3000 && server.Events().size() < 12; ++i) usleep(10000);
    ASSERT_GE(server.Events().size(), 12u) << ReadText(folder.Path() / "game.out");
    EXPECT_EQ(game.Stop(SIGKILL), -1);
  }
  const std::vector<std::string> killedRun = Logged(ReadText(data / "tavrin.log"));
  const auto restart = RunTavrin({"--headless", "--fixed-dt", "0.0166667", "--frames", "200", "--data-dir", data.string(),
                                  "--setting", setting.string()});
  ASSERT_EQ(restart.exitCode, 0) << restart.output;
  const std::vector<std::string> logged = Logged(ReadText(data / "tavrin.log"));
  const std::vector<std::string> received = ReceivedThenWaiting(server.Events(), data);
  // The kill may fall between keeping an event and logging it: the collector then has that one too.
  ASSERT_GE(received.size(), logged.size());
  ASSERT_LE(received.size(), logged.size() + 1);
  EXPECT_TRUE(std::equal(killedRun.begin(), killedRun.end(), received.begin())) << "the killed run's events, in order";
  EXPECT_EQ(CountToken(received, ShippedTokens().TOKEN_open), 2u) << "one per run, none twice";
  EXPECT_EQ(received.back(), logged.back());
}

TEST(AttributionSession, EventsWaitWhileTheCollectorIsAwayAndArriveWhenItIsBack) {
  TempFolder folder;
  int port = 0;
  {
    DevServer probe(folder.Path());
    port = probe.Port();
  }
  ASSERT_GT(port, 0);
  const auto setting = WriteServerSettings(folder.Path(), "http://127.0.0.1:" + std::to_string(port));
  const auto data = folder.Path() / "data";
  const auto away = RunTavrin(DeterministicRun(data, setting, folder.Write("play.txt", AnswerEverythingScript(10))));
  ASSERT_EQ(away.exitCode, 0) << away.output;
  const std::vector<std::string> waiting = Logged(ReadText(data / "tavrin.log"));
  ASSERT_FALSE(waiting.empty());
  EXPECT_NE(ReadText(data / "tavrin.log").find("kept in the outbox for the next run"), std::string::npos);

  DevServer server(folder.Path(), port);
  ASSERT_EQ(server.Port(), port);
  const auto back = RunTavrin({"--headless", "--fixed-dt", "0.0166667", "--frames", "120", "--data-dir", data.string(),
                               "--setting", setting.string()});
  ASSERT_EQ(back.exitCode, 0) << back.output;
  const nlohmann::json events = server.Events();
  ASSERT_GE(events.size(), waiting.size()) << "the waiting events arrive once the collector is back";
  EXPECT_EQ(Received(events).front(), waiting.front());
  EXPECT_EQ(ReceivedThenWaiting(events, data), Logged(ReadText(data / "tavrin.log")));
}

// A batch posted again (the game killed between the post and the removal) is acknowledged again and
// kept once; the answer names the id's network as marked.
TEST(AttributionCollector, KeepsAnIdOnceAndAnswersTheMarkedNetwork) {
  TempFolder folder;
  DevServer server(folder.Path());
  ASSERT_GT(server.Port(), 0);
  httplib::Client client("127.0.0.1", server.Port());
  const nlohmann::json pairs = nlohmann::json::array({nlohmann::json::array({"value", "3"})});
  const nlohmann::json batch = {{"app_token", "app"},
                                {"ifa", "ifa-1"},
                                {"events",
                                 {{{"id", "e1"}, {"token", "open"}, {"parameters", nlohmann::json::array()}, {"tracked_at_ms", 1}},
                                  {{"id", "e2"}, {"token", "roll"}, {"parameters", pairs}, {"tracked_at_ms", 2}}}}};
  const auto post = [&] {
    const auto answer = client.Post("/collect", batch.dump(), "application/json");
    return answer && answer->status == 200 ? nlohmann::json::parse(answer->body) : nlohmann::json();
  };
  EXPECT_EQ(post(), (nlohmann::json{{"acknowledged", {"e1", "e2"}}, {"network", "Organic"}}));
  ASSERT_TRUE(server.Post("/mark/attributed", {{"ifa", "ifa-1"}, {"network", "Unity Ads"}}));
  EXPECT_EQ(post(), (nlohmann::json{{"acknowledged", {"e1", "e2"}}, {"network", "Unity Ads"}}));
  const nlohmann::json kept = server.Events();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1]["parameters"], pairs);
  const auto refused = client.Post("/collect", "{\"events\": 1}", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
}

// All three services on a server that refuses, holds the request unanswered, resets it or answers
// no HTTP: loading still ends (the first pop-up of the menu is up within loading's own time), nothing switches,
// and the events wait in the outbox.
struct ServiceFault {
  const char* name;
  std::optional<Misbehaviour> way;  // nothing: no one listens
};
class AttributionServiceFaults : public ::testing::TestWithParam<ServiceFault> {};

TEST_P(AttributionServiceFaults, LoadingEndsAndThePackageStaysA) {
  TempFolder folder;
  std::optional<LoopbackServer> server;
  if (GetParam().way) server.emplace(Misbehaving(*GetParam().way));
  const std::string url = server ? server->Url() : "http://127.0.0.1:" + std::to_string(ClosedPort());
  const auto setting = WriteServerSettings(folder.Path(), url);
  const auto data = folder.Path() / "data";
  const auto run = RunTavrin(DeterministicRun(data, setting, folder.Write("play.txt", "wait-until PopPanel_Terms/btn_Accept 8\nframes 30\n")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadText(data / "tavrin.log");
  EXPECT_EQ(CountLines(log, "setpackageB"), 0u);
  const auto prefs = ParsePrefsDump(RunTavrin({"prefs", "dump", "--data-dir", data.string()}).output);
  EXPECT_TRUE(!prefs.count("Tavrin_PackB") || prefs.at("Tavrin_PackB") == "0");
  EXPECT_NE(log.find("kept in the outbox for the next run"), std::string::npos);
  if (server) {
    EXPECT_GE(server->ConnectionsMade(), 2) << "the check and the switch at least were asked";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, AttributionServiceFaults,
                         ::testing::Values(ServiceFault{"Refused", std::nullopt}, ServiceFault{"Hanging", Misbehaviour::Hang},
                                           ServiceFault{"Resetting", Misbehaviour::Reset},
                                           ServiceFault{"Garbage", Misbehaviour::Garbage}),
                         CaseName());

TEST(AttributionSession, WithoutACollectorEventsGoToTheLogOnlyAndTheGameSaysSoOnce) {
  TempFolder folder;
  const auto setting = WriteQuickAdSettings(folder.Path());
  const auto data = folder.Path() / "data";
  const auto run = RunTavrin(DeterministicRun(data, setting, folder.Write("play.txt", AnswerEverythingScript(20))));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadText(data / "tavrin.log");
  EXPECT_EQ(CountLines(log, "no collector address is set (attributionCollectorUrl); events are written to the log only."), 1u);
  EXPECT_FALSE(Logged(log).empty());
  EXPECT_FALSE(std::filesystem::exists(data / "attribution_outbox.db"));
}

// The page's marks change what the game gets: an attributed id switches by the check and by the
// collector's network; a version under review switches during loading.
struct MarkCase {
  const char* name;
  bool markId;
  bool markVersion;
};
class AttributionMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(AttributionMarks, SwitchToPackageBOnceWithOnePackageEvent) {
  TempFolder folder;
  DevServer server(folder.Path());
  ASSERT_GT(server.Port(), 0);
  const auto setting = WriteServerSettings(folder.Path(), server.Url());
  const auto data = folder.Path() / "data";
  std::filesystem::create_directories(data);
  // The desktop keeps its advertising id in the data folder; give it one to mark.
  const std::string ifa = "6a1f0e2c-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
  std::ofstream(data / "advertising_id") << ifa;
  if (GetParam().markId) {
    ASSERT_TRUE(server.Post("/mark/attributed", {{"ifa", ifa}, {"network", "Unity Ads"}}));
  }
  if (GetParam().markVersion) {
    const nlohmann::json shipped = nlohmann::json::parse(ReadText(setting));
    ASSERT_TRUE(server.Post("/mark/review", {{"package", shipped["packageName"]}, {"version", shipped["version"]}}));
  }
  // Paced at 60 frames a second on the real clock, so the loading screen (which does not wait for
  // the switch's answer) stays up for its five seconds, as for a player; the run goes on until
  // loading has ended, the whole window in which the remote switch counts. A fixed step runs loading
  // flat out, and a run of a fixed number of frames (2 s) could end before a busy loopback answers.
  const auto script = folder.Write("menu.txt", "wait-until PopPanel_Terms/btn_Accept 30\nframes 30\n");
  const auto run = RunTavrin({"--headless", "--script", script.string(), "--data-dir", data.string(), "--setting",
                              setting.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadText(data / "tavrin.log");
  const std::vector<std::string> received = ReceivedThenWaiting(server.Events(), data);
  EXPECT_EQ(CountToken(received, ShippedTokens().TOKEN_packb), 1u);
  EXPECT_EQ(CountLines(log, "setpackageB"), 1u);
  EXPECT_EQ(ParsePrefsDump(RunTavrin({"prefs", "dump", "--data-dir", data.string()}).output).at("Tavrin_PackB"), "1");
}

INSTANTIATE_TEST_SUITE_P(Marks, AttributionMarks,
                         ::testing::Values(MarkCase{"AttributedId", true, false}, MarkCase{"VersionUnderReview", false, true},
                                           MarkCase{"Both", true, true}),
                         CaseName());

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

using namespace test_support;

// The page in a real headless browser: the events the game sent, newest first, and the marks.
TEST(AttributionPage, ShowsTheReceivedEventsAndTheMarksInABrowser) {
  ASSERT_EQ(Shell("command -v chromium >/dev/null"), 0) << "chromium is missing; tools/install-deps.sh installs it";
  TempFolder folder;
  DevServer server(folder.Path());
  ASSERT_GT(server.Port(), 0);
  const auto setting = WriteServerSettings(folder.Path(), server.Url());
  const auto data = folder.Path() / "data";
  ASSERT_EQ(RunTavrin(DeterministicRun(data, setting, folder.Write("play.txt", AnswerEverythingScript(30)))).exitCode, 0);
  std::string ifa = ReadText(data / "advertising_id");
  ifa.erase(ifa.find_last_not_of(" \n") + 1);  // the file ends its line
  const nlohmann::json shipped = nlohmann::json::parse(ReadText(setting));
  ASSERT_TRUE(server.Post("/mark/attributed", {{"ifa", ifa}, {"network", "Unity Ads"}}));
  ASSERT_TRUE(server.Post("/mark/review", {{"package", shipped["packageName"]}, {"version", shipped["version"]}}));
  const nlohmann::json events = server.Events();
  ASSERT_GT(events.size(), 2u);

  const Tokens tokens = ShippedTokens();
  const std::string browser = "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1100,900 ";
  const auto dom = [&](const std::string& path) {
    return ShellOutput(browser + "--dump-dom " + Quote(server.Url() + path) + " 2>/dev/null");
  };
  const auto row = [](const std::string& token) { return "<td><a href=\"/?token=" + token + "\">"; };
  const std::string all = dom("/");
  // Newest first: the first row is the last event received.
  const std::size_t first = all.find("<td><a href=\"/?token=");
  ASSERT_NE(first, std::string::npos) << all;
  EXPECT_EQ(all.compare(first, row(events.back()["token"]).size(), row(events.back()["token"])), 0);
  EXPECT_NE(all.find("class=\"attributed\""), std::string::npos) << "the attributed id's events are marked";
  EXPECT_NE(all.find("<code>" + shipped["packageName"].get<std::string>() + "</code>"), std::string::npos)
      << "the version under review is listed";
  // The page's forms post what the marks test posts.
  for (const char* form : {"action=\"/mark/attributed\"", "name=\"ifa\"", "name=\"network\"", "action=\"/mark/review\"",
                           "name=\"package\"", "name=\"version\""}) {
    EXPECT_NE(all.find(form), std::string::npos) << form;
  }
  const std::string dice = dom("/?token=" + tokens.TOKEN_stage_end);
  EXPECT_NE(dice.find(row(tokens.TOKEN_stage_end)), std::string::npos) << dice;
  EXPECT_EQ(dice.find(row(tokens.TOKEN_open)), std::string::npos) << "filtered by token";

  const auto shot = folder.Path() / "page.png";
  Shell(browser + "--screenshot=" + Quote(shot.string()) + " " + Quote(server.Url() + "/") + " >/dev/null 2>&1");
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 5000u) << "a page with rows, not a blank";
  if (const char* keep = std::getenv("TAVRIN_KEEP_PAGE_SHOT")) std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace tavrin
