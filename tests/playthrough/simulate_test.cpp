// tavrin simulate from the command line: the same tables whatever the number of jobs, a recorded
// player that replays onto the same store with tavrin --headless, policies that play as named, and
// arguments that are refused with a message.
#include <gtest/gtest.h>

#include <regex>

#include "support/play_script.h"

namespace tavrin {
namespace {

using namespace test_support;

// Builds a run of two simulated days a player, so a test that asks for N players expects 2 * N
// rows in days.csv. The caller's options go after these defaults, and minutes has its own
// parameter because tests that need more play in a day raise it.
std::vector<std::string> Simulate(const std::filesystem::path& out, std::vector<std::string> more,
                                  const char* minutes = "2") {
  std::vector<std::string> arguments = {"simulate", "--out", out.string(), "--no-report", "--days", "2", "--minutes", minutes};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// Rows of a CSV file as maps from the header's names.
std::vector<std::map<std::string, std::string>> ReadCsv(const std::filesystem::path& file) {
  // Cells are split at every comma with no notion of quotes, and an empty cell at the end of a
  // line is dropped: "1,2," gives two cells.
  std::istringstream lines(ReadText(file));
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> rows;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    // The first line that has cells becomes the header and adds no row.
    if (header.empty()) {
      header = cells;
      continue;
    }
    std::map<std::string, std::string> row;
    // A line shorter than the header leaves its last columns out of the map, so reading one with
    // at() throws instead of giving an empty text; cells beyond the header are ignored.
    for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

// Adds a column over all rows, 0 when there are none. A missing column or a cell that doesn't
// start with a number throws, which GoogleTest reports as a failure of the calling test.
long long Sum(const std::vector<std::map<std::string, std::string>>& rows, const std::string& column) {
  long long sum = 0;
  for (const auto& row : rows) sum += std::stoll(row.at(column));
  return sum;
}

TEST(SimulateTest, TheSameSeedGivesTheSameTablesWhateverTheJobs) {
  TempFolder folder;
  const auto one = RunTavrin(Simulate(folder.Path() / "one", {"--players", "5", "--seed", "9", "--jobs", "1"}));
  ASSERT_EQ(one.exitCode, 0) << one.output;
  const auto five = RunTavrin(Simulate(folder.Path() / "five", {"--players", "5", "--seed", "9", "--jobs", "5"}));
  ASSERT_EQ(five.exitCode, 0) << five.output;
  for (const char* table : {"days.csv", "players.csv"}) {
    SCOPED_TRACE(table);
    // Compared as whole texts, so a different row order fails as much as a different number.
    const std::string text = ReadText(folder.Path() / "one" / table);
    EXPECT_EQ(text, ReadText(folder.Path() / "five" / table));
  }
  // Rows 0 and 2 belong to different players whether the table is ordered by player (two rows
  // each) or by day (five players in a row), which the cash comparison at the end needs.
  const auto rows = ReadCsv(folder.Path() / "one" / "days.csv");
  ASSERT_EQ(rows.size(), 10u) << "five players, two days each";
  for (const auto& row : rows) EXPECT_GT(std::stoll(row.at("rolls")), 0) << "player " << row.at("player");
  // Different players are different players, not copies of one seed.
  EXPECT_NE(rows[0].at("cash"), rows[2].at("cash"));
}

// The recorded player's taps, replayed by the game itself with the command line the file names,
// leave exactly the store the simulated player left: the simulator plays the real game.
TEST(SimulateTest, ARecordedPlayerReplaysOntoTheSameStore) {
  TempFolder folder;
  const auto script = folder.Path() / "player1.txt";
  const auto sim = RunTavrin(
      Simulate(folder.Path() / "out", {"--players", "2", "--package", "B", "--record-player", "1", script.string()}));
  ASSERT_EQ(sim.exitCode, 0) << sim.output;
  // The match below keeps iterators into this text, so it has to stay alive and unchanged until
  // the replay's arguments are built.
  const std::string text = ReadText(script);
  std::smatch line;
  // The four captures are the seed, the clock without its quotes, the fixed step and the settings
  // path, handed on in that order as line[1] to line[4].
  ASSERT_TRUE(std::regex_search(text, line,
                                std::regex(R"re(--seed (\d+) --clock "([^"]+)" --fixed-dt (\S+) --setting (\S+))re")))
      << text.substr(0, 400);
  EXPECT_NE(text.find("\nrestart\n"), std::string::npos) << "the second day opens the game again";

  // A folder of its own, so that the replay doesn't start from the store the simulation left.
  const auto replayed = folder.Path() / "replay";
  const auto replay = RunTavrin({"--headless", "--seed", line[1], "--clock", line[2], "--fixed-dt", line[3],
                                 "--setting", line[4], "--data-dir", replayed.string(), "--script", script.string()});
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  const auto simulated = RunTavrin({"prefs", "dump", "--data-dir", (folder.Path() / "out" / "player-1").string()});
  const auto dumped = RunTavrin({"prefs", "dump", "--data-dir", replayed.string()});
  ASSERT_EQ(simulated.exitCode, 0) << simulated.output;
  EXPECT_EQ(dumped.output, simulated.output);
  const auto prefs = ParsePrefsDump(dumped.output);
  // Two stores in which no dice were rolled would also be equal; this shows that the compared
  // player really played.
  EXPECT_GT(std::stoi(prefs.at("Tavrin_DiceTotalPlayTimes")), 0);
}

// Each morning's restart is a new start of the app, ads and all: an ad network kept from the day
// before waited on that day's clock, and whole days went without ads (player 2's second day here).
TEST(SimulateTest, EveryDayOfAWatcherHasItsAds) {
  TempFolder folder;
  const auto run = RunTavrin(Simulate(folder.Path(), {"--players", "3", "--package", "B"}, "20"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto rows = ReadCsv(folder.Path() / "days.csv");
  ASSERT_EQ(rows.size(), 6u);
  // Checked row by row, since a sum would hide a day without ads: 120 and 0 still add up to 120.
  for (const auto& row : rows) {
    EXPECT_GT(std::stoll(row.at("rewarded_ads")), 50) << "player " << row.at("player") << " day " << row.at("day");
  }
}

struct PolicyCase {
  const char* policy;
  bool watchesAds;
  bool playsSideGames;
};

// GoogleTest finds this by the argument's namespace and prints the policy's name for a failed case
// instead of the struct's raw bytes.
void PrintTo(const PolicyCase& c, std::ostream* out) { *out << c.policy; }

class SimulatePolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(SimulatePolicy, PlaysTheGamesAndAnswersTheAdsItIsNamedFor) {
  const PolicyCase& c = GetParam();
  TempFolder folder;
  const auto run = RunTavrin(Simulate(folder.Path(), {"--players", "2", "--policy", c.policy}, "4"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto rows = ReadCsv(folder.Path() / "days.csv");
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(Sum(rows, "rolls"), 0);
  // Comparing the two booleans tests both directions: a watcher needs at least one rewarded ad
  // over all its days, and a policy that doesn't watch fails on a single one.
  EXPECT_EQ(Sum(rows, "rewarded_ads") > 0, c.watchesAds);
  for (const char* game : {"slots_spins", "wheel_spins", "scratch_cards"}) {
    EXPECT_EQ(Sum(rows, game) > 0, c.playsSideGames) << game;
  }
}

INSTANTIATE_TEST_SUITE_P(Policies, SimulatePolicy,
                         ::testing::Values(PolicyCase{"watches-every-ad", true, true},
                                           PolicyCase{"never-watches", false, true},
                                           PolicyCase{"dice-only", true, false}),
                         [](const auto& testCase) {
                           std::string name = testCase.param.policy;
                           // GoogleTest accepts only letters, digits and underscores in a case
                           // name, so "dice-only" becomes "diceonly".
                           std::erase(name, '-');
                           return name;
                         });

// One refused command line: the name labels the case, and message is a part of the output that
// must appear, not the whole of it.
struct BadArguments {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
};

void PrintTo(const BadArguments& c, std::ostream* out) { *out << c.name; }

class SimulateArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(SimulateArguments, AreRefusedWithAMessage) {
  TempFolder folder;
  // Built without Simulate, so the case's own options are the only ones besides the output folder.
  std::vector<std::string> arguments = {"simulate", "--out", (folder.Path() / "out").string()};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const auto run = RunTavrin(arguments);
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
  // The refusal has to come before any table is written.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out" / "days.csv"));
}

// Players count from 0, so with two players the numbers 0 and 1 exist and --record-player 2 is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulateArguments,
    ::testing::Values(BadArguments{"UnknownPolicy", {"--policy", "lazy"}, "--policy"},
                      BadArguments{"NoPlayers", {"--players", "0"}, "--players"},
                      BadArguments{"PackageC", {"--package", "C"}, "--package"},
                      BadArguments{"RecordedPlayerBeyondThePlayers",
                                   {"--players", "2", "--record-player", "2", "rec.txt"},
                                   "is not one of the 2 players"},
                      BadArguments{"RecordedPlayerNotANumber", {"--record-player", "first", "rec.txt"}, "K must be"},
                      BadArguments{"RecordWithoutFile", {"--record-player", "1"}, "--record-player"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace tavrin
