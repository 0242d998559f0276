// tavrin simulate from the command line: the same tables whatever the number of jobs, a recorded
// player that replays onto the same store with tavrin --headless, policies that play as named, and
// arguments that are refused with a message.
#include <gtest/gtest.h>

#include <regex>

#include "game/core/constants.h"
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

using Rows = std::vector<std::map<std::string, std::string>>;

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

// days.csv of three package-B players playing two days of `minutes` each into `folder`; the run's
// failure is a failure of the test.
Rows PackageBDays(const TempFolder& folder, const char* minutes) {
  const auto run = RunTavrin(Simulate(folder.Path(), {"--players", "3", "--package", "B"}, minutes));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return ReadCsv(folder.Path() / "days.csv");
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

// Every player plays in its own session and each morning's restart starts the game again, ads and
// all: a watcher sees some 130 rewarded ads in its 20 minutes, so a day under 50 is one whose ads
// never started or stopped part-way (an ad start made once per process left every player but the
// first without any). What a restart must not keep of the day before is RestartTest's.
TEST(SimulateTest, EveryDayOfAWatcherHasItsAds) {
  TempFolder folder;
  const Rows rows = PackageBDays(folder, "20");
  ASSERT_EQ(rows.size(), 6u);
  for (const auto& row : rows) {
    EXPECT_GT(std::stoll(row.at("rewarded_ads")), 50) << "player " << row.at("player") << " day " << row.at("day");
  }
}

struct PolicyCase {
  const char* policy;
  bool watchesAds;
  bool playsSideGames;
  bool rewardedWithoutAd;  // closes rewarded ads early and gets rewards by the no-ad path after them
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
  EXPECT_EQ(Sum(rows, "rewarded_ads") > 0, c.watchesAds);
  EXPECT_EQ(Sum(rows, "grants_after_early_close") > 0, c.rewardedWithoutAd);
  EXPECT_EQ(Sum(rows, "grants_no_ad_ready"), 0) << "the simulated ads are always ready";
  for (const char* game : {"slots_spins", "wheel_spins", "scratch_cards"}) {
    EXPECT_EQ(Sum(rows, game) > 0, c.playsSideGames) << game;
  }
}

INSTANTIATE_TEST_SUITE_P(Policies, SimulatePolicy,
                         ::testing::Values(PolicyCase{"watches-every-ad", true, true, false},
                                           PolicyCase{"never-watches", false, true, true},
                                           PolicyCase{"dice-only", true, false, false}),
                         [](const auto& testCase) {
                           std::string name = testCase.param.policy;
                           std::erase(name, '-');
                           return name;
                         });

struct BadArguments {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
  const char* tuning = nullptr;  // the text of a --tuning file
};

void PrintTo(const BadArguments& c, std::ostream* out) { *out << c.name; }

class SimulateArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(SimulateArguments, AreRefusedWithAMessage) {
  TempFolder folder;
  std::vector<std::string> arguments = {"simulate", "--out", (folder.Path() / "out").string()};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  if (GetParam().tuning) {
    std::ofstream(folder.Path() / "tuning.json") << GetParam().tuning;
    arguments.insert(arguments.end(), {"--tuning", (folder.Path() / "tuning.json").string()});
  }
  const auto run = RunTavrin(arguments);
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out" / "days.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimulateArguments,
    ::testing::Values(BadArguments{"UnknownPolicy", {"--policy", "lazy"}, "--policy"},
                      BadArguments{"NoPlayers", {"--players", "0"}, "--players"},
                      BadArguments{"PackageC", {"--package", "C"}, "--package"},
                      BadArguments{"RecordedPlayerBeyondThePlayers",
                                   {"--players", "2", "--record-player", "2", "rec.txt"},
                                   "is not one of the 2 players"},
                      BadArguments{"RecordedPlayerNotANumber", {"--record-player", "first", "rec.txt"}, "K must be"},
                      BadArguments{"RecordWithoutFile", {"--record-player", "1"}, "--record-player"},
                      BadArguments{"ShardBeyondItsCount", {"--shard", "3/2"}, "--shard 3/2 is not one of"},
                      BadArguments{"ShardNotASlice", {"--shard", "half"}, "must be K/N"},
                      BadArguments{"MisspeltTuningField", {}, "ScratchConfigs[0].minGlod is not a field of the tuning",
                                   R"({"ScratchConfigs": [{"minGlod": 400}]})"},
                      BadArguments{"TuningBreakingARule", {}, "minGold 5000 is above maxGold 10",
                                   R"({"ScratchConfigs": [{"RangeCashStart": 0, "minScratchTimes": 2, "maxScratchTimes": 4,
                                      "minCash": 100, "maxCash": 300, "RangeSssStart": 0, "sssWeight": 30,
                                      "goldWeight": 70, "minGold": 5000, "maxGold": 10}]})"},
                      BadArguments{"TuningNotJson", {}, "is not valid JSON", "{\"CashRange\": [0,"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Every balance of a day adds up from the journal: the closing balance is the one before plus what
// the ledger credited less what it debited, day after day, the overnight refills included.
TEST(SimulateTest, EveryBalanceColumnAddsUpFromTheLedgerDayByDay) {
  TempFolder folder;
  const Rows rows = PackageBDays(folder, "4");
  ASSERT_EQ(rows.size(), 6u);
  // What a fresh player holds before the first day.
  const std::map<std::string, long long> start = {
      {"cash", 0},           {"gold", Constants::Default_GoldNum}, {"diamond", 0}, {"amazon", 0}, {"token_777", 0},
      {"token_fruits", 0},   {"scratch_tickets", Constants::Scratch_DefaultTickets},
      {"wheel_tickets", Constants::Wheel_DefaultTickets}, {"dice_energy", Constants::DiceMaxLife}};
  const std::map<std::string, std::string> kinds = {
      {"cash", "Cash"},     {"gold", "Gold"},     {"diamond", "Diamond"},  {"amazon", "Amazon"},
      {"token_777", "777"}, {"token_fruits", "Fruits"}, {"scratch_tickets", "ScratchTicket"},
      {"wheel_tickets", "WheelTickets"}, {"dice_energy", "DiceLife"}};
  std::map<std::string, long long> previous;
  for (const auto& row : rows) {
    if (row.at("day") == "1") previous = start;
    for (const auto& [column, kind] : kinds) {
      const long long closing = std::stoll(row.at(column));
      const long long gap = closing - previous[column] - std::stoll(row.at("credit_" + kind)) +
                            std::stoll(row.at("debit_" + kind));
      EXPECT_EQ(gap, 0) << column << ", player " << row.at("player") << " day " << row.at("day");
      previous[column] = closing;
    }
    EXPECT_EQ(row.at("debit_DiceLife"), row.at("rolls")) << "a roll spends one energy";
  }
}

// A designer's question in one run each and one comparison: the changed tuning is played (only the
// scratch card's gold moves), recorded with its hash, and the comparison finds the change clear of
// noise where it is and nowhere else.
TEST(SimulateTest, ATuningPatchIsPlayedRecordedAndComparedWithTheShippedTuning) {
  TempFolder folder;
  nlohmann::json tuning = nlohmann::json::parse(ReadText(std::filesystem::path(TAVRIN_ASSETS_DIR) / "ConfigAssets/Tavrin_Config.json"));
  nlohmann::json rows = tuning["ScratchConfigs"];
  for (auto& row : rows) {
    row["minGold"] = row["minGold"].get<int>() * 2;
    row["maxGold"] = row["maxGold"].get<int>() * 2;
  }
  const auto patch = folder.Path() / "scratch-gold-x2.json";
  std::ofstream(patch) << nlohmann::json{{"ScratchConfigs", rows}}.dump();
  const std::vector<std::string> same = {"--players", "6", "--package", "B"};
  std::vector<std::string> tuned = same;
  tuned.insert(tuned.end(), {"--tuning", patch.string()});
  const auto shipped = RunTavrin(Simulate(folder.Path() / "a", same, "3"));
  ASSERT_EQ(shipped.exitCode, 0) << shipped.output;
  const auto changed = RunTavrin(Simulate(folder.Path() / "b", tuned, "3"));
  ASSERT_EQ(changed.exitCode, 0) << changed.output;

  const auto recordA = nlohmann::json::parse(ReadText(folder.Path() / "a/run.json"));
  const auto recordB = nlohmann::json::parse(ReadText(folder.Path() / "b/run.json"));
  EXPECT_EQ(recordA["tuning"], "shipped");
  EXPECT_EQ(recordB["tuning"], "scratch-gold-x2.json");
  EXPECT_NE(recordA["tuningHash"], recordB["tuningHash"]);
  for (const char* key : {"version", "package", "policy", "seed", "players", "days", "minutes", "setting"}) {
    EXPECT_EQ(recordA[key], recordB[key]) << key;
  }
  EXPECT_NE(ReadText(folder.Path() / "b/summary.txt").find("tuning scratch-gold-x2.json #"), std::string::npos);
  EXPECT_GT(Sum(ReadCsv(folder.Path() / "b/days.csv"), "credit_Gold"), Sum(ReadCsv(folder.Path() / "a/days.csv"), "credit_Gold"));

  const auto compare = RunTavrin({"simulate", "compare", (folder.Path() / "a").string(), (folder.Path() / "b").string(),
                                  "--out", (folder.Path() / "ab").string(), "--no-report"});
  ASSERT_EQ(compare.exitCode, 0) << compare.output;
  std::map<std::string, std::map<std::string, std::string>> figures;
  for (auto& row : ReadCsv(folder.Path() / "ab/compare.csv")) figures[row.at("figure")] = row;
  ASSERT_TRUE(figures.count("gold earned") && figures.count("cash after day 2") && figures.count("dice rolls"));
  EXPECT_EQ(figures["gold earned"].at("median_clear"), "yes");
  EXPECT_GT(std::stod(figures["gold earned"].at("difference_median_low")), 0);
  // The same players, seed for seed: what the change does not touch does not move at all.
  EXPECT_EQ(figures["dice rolls"].at("difference_mean"), "0");
  EXPECT_EQ(figures["cash after day 2"].at("mean_clear"), "no");
  EXPECT_EQ(figures["cash after day 2"].at("unit"), "dollars");
  const std::string text = ReadText(folder.Path() / "ab/compare.txt");
  EXPECT_NE(text.find("tuning scratch-gold-x2.json #"), std::string::npos) << "the table names both runs";
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(cash after day 2 +\$\d+\.\d\d \[\$)"))) << text.substr(0, 2000);
  EXPECT_EQ(text.find(".0 ["), std::string::npos) << "counts are shown without \".0\"";
}

// compare's figures on two small runs of known values: four players whose cash after the day is $1
// to $4 in run A, each a dollar more in run B. The median of an even count is the mean of the middle
// two, and the same players, seed for seed, are paired: their difference is exactly a dollar.
TEST(SimulateTest, CompareTakesMediansMeansAndPairedDifferencesFromTheTables) {
  TempFolder folder;
  const auto base = folder.Path() / "base";
  ASSERT_EQ(RunTavrin({"simulate", "--out", base.string(), "--no-report", "--players", "4", "--days", "1",
                       "--minutes", "0.5"}).exitCode, 0);
  const std::string text = ReadText(base / "days.csv");
  const std::string header = text.substr(0, text.find('\n'));
  std::vector<std::string> columns;
  std::istringstream names(header);
  for (std::string name; std::getline(names, name, ',');) columns.push_back(name);
  for (const auto& [run, extra] : {std::pair{"a", 0}, std::pair{"b", 100}}) {
    std::filesystem::create_directories(folder.Path() / run);
    std::filesystem::copy_file(base / "run.json", folder.Path() / run / "run.json");
    std::ofstream days(folder.Path() / run / "days.csv");
    days << header << '\n';
    for (int player = 0; player < 4; ++player) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string& name = columns[c];
        const int cash = (player + 1) * 100 + extra;
        days << (c ? "," : "")
             << (name == "player" ? player : name == "day" ? 1 : name == "cash" || name == "credit_Cash" ? cash : 0);
      }
      days << '\n';
    }
  }
  const auto compare = RunTavrin({"simulate", "compare", (folder.Path() / "a").string(), (folder.Path() / "b").string(),
                                  "--out", (folder.Path() / "ab").string(), "--no-report"});
  ASSERT_EQ(compare.exitCode, 0) << compare.output;
  std::map<std::string, std::string> cash;
  for (auto& row : ReadCsv(folder.Path() / "ab/compare.csv")) {
    if (row.at("figure") == "cash after day 1") cash = row;
  }
  ASSERT_FALSE(cash.empty());
  EXPECT_EQ(cash.at("a_median"), "2.50");
  EXPECT_EQ(cash.at("b_mean"), "3.50");
  EXPECT_EQ(cash.at("difference_median"), "1.00");
  EXPECT_EQ(cash.at("difference_median_low"), "1.00");
  EXPECT_EQ(cash.at("difference_mean_high"), "1.00");
  EXPECT_EQ(cash.at("median_clear"), "yes");
  EXPECT_NE(ReadText(folder.Path() / "ab/compare.txt").find("$2.50 [$1.00, $4.00]"), std::string::npos)
      << ReadText(folder.Path() / "ab/compare.txt");
}

// The shards of a run, played apart and merged, are the run played on one machine.
TEST(SimulateTest, ShardsMergeIntoTheRunOfOneMachine) {
  TempFolder folder;
  const std::vector<std::string> run = {"--players", "5", "--seed", "4"};
  ASSERT_EQ(RunTavrin(Simulate(folder.Path() / "whole", run)).exitCode, 0);
  std::vector<std::string> merge = {"simulate", "merge"};
  for (const char* shard : {"2/2", "1/2"}) {
    std::vector<std::string> part = run;
    part.insert(part.end(), {"--shard", shard});
    const auto slice = folder.Path() / (std::string("shard-") + shard[0]);
    const auto played = RunTavrin(Simulate(slice, part));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    merge.push_back(slice.string());
  }
  EXPECT_EQ(ReadCsv(folder.Path() / "shard-1/days.csv").size(), 4u) << "players 0 and 1, two days each";
  merge.insert(merge.end(), {"--out", (folder.Path() / "merged").string(), "--no-report"});
  const auto merged = RunTavrin(merge);
  ASSERT_EQ(merged.exitCode, 0) << merged.output;
  for (const char* file : {"days.csv", "players.csv", "summary.txt", "run.json"}) {
    EXPECT_EQ(ReadText(folder.Path() / "merged" / file), ReadText(folder.Path() / "whole" / file)) << file;
  }

  // Shards that do not make one run are refused, naming what is wrong.
  const auto missing = RunTavrin({"simulate", "merge", (folder.Path() / "shard-1").string(), "--out",
                                  (folder.Path() / "m2").string(), "--no-report"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("shard 2/2 is missing"), std::string::npos) << missing.output;
  const auto mixed = RunTavrin({"simulate", "merge", (folder.Path() / "shard-1").string(),
                                (folder.Path() / "whole").string(), "--out", (folder.Path() / "m3").string(), "--no-report"});
  EXPECT_EQ(mixed.exitCode, 2);
  EXPECT_NE(mixed.output.find("is not a shard of the same run"), std::string::npos) << mixed.output;
}

}  // namespace
}  // namespace tavrin
