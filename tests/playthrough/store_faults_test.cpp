// The player's store and the command line under a hostile tester: kills in the middle of play,
// damaged files, a read-only folder, a full disk, a second game on the same folder, malformed input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/platform/folder_lock.h"
#include "support/play_script.h"

namespace tavrin::test_support {
namespace {

const std::vector<std::string> kHeadless = {"--headless", "--fixed-dt", "0.0166667", "--clock", "2024-05-15 14:30:00",
                                            "--seed", "7"};

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// A bot that lets the game load and then answers whatever it shows, without waiting for the terms
// notice (a run after the first does not show it).
std::string BotScript(int taps) {
  std::string tapAny = "tap-any";
  for (const std::string& path : AnswerPaths()) tapAny += " " + path;
  std::string script = "seconds 5\n";
  for (int i = 0; i < taps; ++i) script += "frames 8\n" + tapAny + "\n";
  return script;
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The log of every run so far, the rotated part first.
std::string WholeLog(const std::filesystem::path& dataDir) {
  return ReadText(dataDir / "tavrin.log.1") + ReadText(dataDir / "tavrin.log");
}

// Waits until the log in `dataDir` says the game has loaded (its start-up, the lock taken, is
// behind it). The log, not the output: a game's output to a file reaches it only when it ends.
bool AwaitLoaded(const std::filesystem::path& dataDir, std::size_t loadsBefore = 0) {
  for (int wait = 0; wait < 2000; ++wait) {
    if (CountOf(WholeLog(dataDir), "Loading finished") > loadsBefore) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The store's own journal, oldest first, as `prefs journal` lists it.
std::vector<JournalEntry> StoredJournal(const std::filesystem::path& dataDir) {
  const auto listed = RunTavrin({"prefs", "journal", "--data-dir", dataDir.string()});
  EXPECT_EQ(listed.exitCode, 0) << listed.output;
  std::vector<JournalEntry> entries;
  std::istringstream lines(listed.output);
  JournalEntry entry;
  while (std::getline(lines, entry.balance, '\t') && lines >> entry.change >> entry.after) {
    entries.push_back(entry);
    lines.ignore(1);
  }
  return entries;
}

// Where the journal does not replay onto the stored balances: a record that does not follow from the
// one before it, or a balance whose stored value is not its last record's.
std::vector<std::string> ReplayFaults(const std::vector<JournalEntry>& journal,
                                      const std::map<std::string, std::string>& stored) {
  std::vector<std::string> faults;
  std::map<std::string, int> last;
  for (const JournalEntry& entry : journal) {
    if (last.contains(entry.balance) && last[entry.balance] + entry.change != entry.after) {
      faults.push_back(entry.balance + " " + std::to_string(entry.change) + " -> " + std::to_string(entry.after) +
                       " after " + std::to_string(last[entry.balance]));
    }
    last[entry.balance] = entry.after;
  }
  for (const char* balance : {"Cash", "Gold", "Diamond"}) {
    const auto key = std::string("Tavrin_") + balance;
    if (last.contains(balance) && (!stored.contains(key) || stored.at(key) != std::to_string(last[balance]))) {
      faults.push_back(key + " is not the journal's last " + std::to_string(last[balance]));
    }
  }
  return faults;
}

// How many of the log's "Ledger" lines, each written once its change was saved, the store's journal
// lacks: they must all be there, in order.
std::size_t AcknowledgedButNotStored(const std::string& log, const std::vector<JournalEntry>& journal) {
  std::size_t at = 0, missing = 0;
  for (const JournalEntry& line : LedgerJournal(log)) {
    while (at < journal.size() && !(journal[at].balance == line.balance && journal[at].change == line.change &&
                                    journal[at].after == line.after)) {
      ++at;
    }
    if (at == journal.size()) {
      ++missing;
    } else {
      ++at;
    }
  }
  return missing;
}

// "ok" when SQLite finds the file whole and it holds the store's table.
std::string IntegrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      answer = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    if (answer == "ok" && sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
      answer = sqlite3_errmsg(db);
    }
  }
  sqlite3_close(db);
  return answer;
}

std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& dataDir) {
  std::vector<std::filesystem::path> files;
  for (const auto& file : std::filesystem::directory_iterator(dataDir)) {
    if (file.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) files.push_back(file.path());
  }
  return files;
}


// A bot session killed with SIGKILL at seeded moments, sixty times over: after each kill the store
// opens whole, its journal replays onto its balances, and it holds every change the log vouched for.
TEST(StoreFaultsTest, KillsAtAnyMomentLoseNoJournaledBalance) {
  TempFolder folder;
  const std::filesystem::path data = folder.Path() / "data";
  const std::filesystem::path setting = WriteQuickAdSettings(folder.Path());
  const std::filesystem::path script = folder.Write("bot.txt", BotScript(400));
  const std::filesystem::path output = folder.Path() / "output.txt";
  std::mt19937 moments(16);
  std::uniform_int_distribution<int> afterMs(0, 400);
  int killedInPlay = 0;
  for (int kill = 0; kill < 60; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const std::size_t journalBefore = CountOf(WholeLog(data), "Ledger ");
    const std::size_t loadsBefore = CountOf(WholeLog(data), "Loading finished");
    Child game(DeterministicRun(data, setting, script), output);
    ASSERT_GT(game.Pid(), 0);
    // Every fourth moment counts from the start (kills while the store opens and the game loads); the
    // others from the end of loading, so a busy machine still gets most kills in play.
    if (kill % 4 != 0) AwaitLoaded(data, loadsBefore);
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs(moments)));
    game.Stop(SIGKILL);
    if (!std::filesystem::exists(data / "prefs.db")) continue;  // killed before the store was made
    if (CountOf(WholeLog(data), "Ledger ") > journalBefore) ++killedInPlay;

    ASSERT_EQ(IntegrityOf(data / "prefs.db"), "ok");
    const auto dump = RunTavrin({"prefs", "dump", "--data-dir", data.string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    const std::vector<JournalEntry> journal = StoredJournal(data);
    EXPECT_THAT(ReplayFaults(journal, ParsePrefsDump(dump.output)), ::testing::IsEmpty());
    EXPECT_EQ(AcknowledgedButNotStored(WholeLog(data), journal), 0u);
  }
  EXPECT_GE(killedInPlay, 20) << "most kills land in play, after balances changed";
  EXPECT_TRUE(AsideFiles(data).empty()) << "no kill left a store the next start found damaged";
  EXPECT_EQ(CountOf(WholeLog(data), "PrefsStore Error"), 0u);
}

// A folder with a played store and a known balance in it.
std::filesystem::path PlayedFolder(const TempFolder& folder) {
  const std::filesystem::path data = folder.Path() / "data";
  const std::filesystem::path script = folder.Write("bot.txt", BotScript(120));
  const auto played = RunTavrin(DeterministicRun(data, WriteQuickAdSettings(folder.Path()), script));
  EXPECT_EQ(played.exitCode, 0) << played.output;
  EXPECT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.string(), "Tavrin_Gold", "int", "4321"}).exitCode, 0);
  return data;
}

void Overwrite(const std::filesystem::path& file, std::uintmax_t offset, const std::string& bytes) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Damage {
  const char* name;
  std::function<void(const std::filesystem::path&)> apply;
};

// Each damage starts the game with one line that says what happened and where the old file is, and
// the next start finds the fresh store whole.
TEST(StoreFaultsTest, ADamagedStoreStartsTheGameWithOneClearLine) {
  const std::vector<Damage> damages = {
      {"truncated to 0", [](const auto& file) { std::filesystem::resize_file(file, 0); }},
      {"truncated mid-file", [](const auto& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2 + 100); }},
      {"a damaged page", [](const auto& file) { Overwrite(file, 4096 + 16, std::string(200, '\xff')); }},
      {"garbage over the header", [](const auto& file) { Overwrite(file, 0, std::string(100, '#')); }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    TempFolder folder;
    const std::filesystem::path data = PlayedFolder(folder);
    damage.apply(data / "prefs.db");
    const auto dump = RunTavrin({"prefs", "dump", "--data-dir", data.string()});
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_NE(dump.output.find("is damaged"), std::string::npos) << dump.output;

    const auto run = RunTavrin(With(kHeadless, {"--data-dir", data.string(), "--frames", "400"}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("loading finished"), std::string::npos) << run.output;
    const std::vector<std::filesystem::path> aside = AsideFiles(data);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(CountOf(run.output, "PrefsStore Error"), 1u) << run.output;
    EXPECT_NE(run.output.find("is damaged"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("moved aside as " + aside[0].string()), std::string::npos) << run.output;
    EXPECT_EQ(IntegrityOf(data / "prefs.db"), "ok");
    const auto again = RunTavrin(With(kHeadless, {"--data-dir", data.string(), "--frames", "10"}));
    EXPECT_EQ(CountOf(again.output, "PrefsStore Error"), 0u) << again.output;
  }
}

// Runs a shell command line in a mount namespace of its own where `folder` is read-only, even to
// root. Empty when the system does not allow one.
std::optional<RunResult> RunOnReadOnlyFolder(const std::filesystem::path& folder, const std::string& commands) {
  const std::string probe = "unshare -m true 2>/dev/null";
  if (std::system(probe.c_str()) != 0) return std::nullopt;
  const std::string dir = Quote(folder.string());
  RunResult result;
  const std::string line = "unshare -m sh -c " +
                           Quote("mount --bind " + dir + " " + dir + " && mount -o remount,ro,bind " + dir + " " + dir +
                                 " && " + commands) +
                           " 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return std::nullopt;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A store whose last writes sit in its journal, in a folder the game cannot write: the game plays on
// what it holds, journal included, with one line; the prefs tool reads it and refuses to write it.
TEST(StoreFaultsTest, AJournalLeftInAReadOnlyFolderIsReadAndNothingIsWritten) {
  TempFolder folder;
  const std::filesystem::path data = PlayedFolder(folder);
  const std::filesystem::path readOnly = folder.Path() / "readonly";
  std::filesystem::create_directories(readOnly);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / "prefs.db").c_str(), &db), SQLITE_OK);
  sqlite3_wal_autocheckpoint(db, 0);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 8765 WHERE key = 'Tavrin_Gold'", nullptr, nullptr, nullptr), SQLITE_OK);
  // Copied while the connection is open: the update lives only in the journal, as after a kill.
  std::filesystem::copy_file(data / "prefs.db", readOnly / "prefs.db");
  std::filesystem::copy_file(data / "prefs.db-wal", readOnly / "prefs.db-wal");
  sqlite3_close(db);
  ASSERT_GT(std::filesystem::file_size(readOnly / "prefs.db-wal"), 0u);

  const std::string binary = Quote(TAVRIN_BINARY);
  const std::string dir = Quote(readOnly.string());
  const auto run = RunOnReadOnlyFolder(
      readOnly, binary + " --headless --fixed-dt 0.0166667 --frames 400 --data-dir " + dir + "; echo game=$?; " + binary +
                    " prefs dump --data-dir " + dir + "; echo dump=$?; " + binary + " prefs set --data-dir " + dir +
                    " Tavrin_Gold int 1; echo set=$?");
  if (!run) GTEST_SKIP() << "this system gives no mount namespace to make a folder read-only for root";
  EXPECT_NE(run->output.find("game=0"), std::string::npos) << run->output;
  EXPECT_NE(run->output.find("loading finished"), std::string::npos) << run->output;
  EXPECT_EQ(CountOf(run->output, "PrefsStore Error"), 2u) << "one line for the game, one for prefs set:\n" << run->output;
  EXPECT_NE(run->output.find("cannot be written"), std::string::npos) << run->output;
  EXPECT_NE(run->output.find("Tavrin_Gold\t8765"), std::string::npos) << "the journal's write is read:\n" << run->output;
  EXPECT_NE(run->output.find("dump=0"), std::string::npos) << run->output;
  EXPECT_NE(run->output.find("set=1"), std::string::npos) << run->output;
  EXPECT_TRUE(AsideFiles(readOnly).empty());
}

// Input that once ran without end, backwards or into undefined behaviour is refused before the
// game starts, with a message and exit code 2.
TEST(StoreFaultsTest, MalformedInputIsRefusedWithExitTwo) {
  TempFolder folder;
  const std::string data = (folder.Path() / "data").string();
  const std::string backwards = folder.Write("back.txt", "clock +-172800\n").string();
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "1e-50"}, "--fixed-dt"},
      {{"--fixed-dt", "1e30"}, "--fixed-dt"},
      {{"--frames", "18446744073709551616"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--script", backwards}, "clock needs +SECONDS"},
      {{"--script", "/dev/zero"}, "larger than"},
      {{"prefs", "set", "--data-dir", data, "", "int", "1"}, "the key is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const bool prefs = c.arguments[0] == "prefs";
    const auto run = RunTavrin(prefs ? c.arguments : With(With({"--headless", "--data-dir", data}, c.arguments), {}));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  // A script saved with a byte-order mark runs.
  const std::string marked = folder.Write("bom.txt", "\xEF\xBB\xBF" "frames 2\n").string();
  const auto run = RunTavrin({"--headless", "--data-dir", data, "--fixed-dt", "0.02", "--script", marked});
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(StoreFaultsTest, PrefsDumpOnAFolderWithNoStoreCreatesNothing) {
  TempFolder folder;
  const std::filesystem::path missing = folder.Path() / "missing";
  const auto dump = RunTavrin({"prefs", "dump", "--data-dir", missing.string()});
  EXPECT_EQ(dump.exitCode, 1);
  EXPECT_NE(dump.output.find("there is no store in " + missing.string()), std::string::npos) << dump.output;
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// One game per data folder, for the whole run: while a game plays (or another program holds the
// folder), a second game and a prefs set say which process holds it and fail, writing nothing.
TEST(StoreFaultsTest, AFolderInUseIsRefusedNamingTheProcess) {
  struct Holder {
    const char* name;
    bool runningGame;
  };
  for (const Holder holder : {Holder{"a lock of this process", false}, Holder{"a game that plays on", true}}) {
    SCOPED_TRACE(holder.name);
    TempFolder folder;
    const std::string data = folder.Path().string();
    std::optional<engine::FolderLock::Result> lock;
    std::optional<Child> game;
    if (holder.runningGame) {
      // Paced at real time, so it plays far longer than the test runs.
      game.emplace(std::vector<std::string>{"--headless", "--data-dir", data, "--frames", "1000000"},
                   folder.Path() / "output.txt");
      ASSERT_GT(game->Pid(), 0);
      ASSERT_TRUE(AwaitLoaded(folder.Path())) << ReadText(folder.Path() / "output.txt");
    } else {
      lock = engine::FolderLock::Acquire(folder.Path());
      ASSERT_TRUE(lock->lock) << lock->error;
    }
    const std::string named = "process " + std::to_string(game ? game->Pid() : getpid());
    const auto second = RunTavrin(With(kHeadless, {"--data-dir", data, "--frames", "10"}));
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.output.find("in use by another running game (" + named + ")"), std::string::npos)
        << second.output;
    const auto set = RunTavrin({"prefs", "set", "--data-dir", data, "Tavrin_Cash", "int", "5"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_NE(set.output.find(named), std::string::npos) << set.output;
    const auto stored = StoredPrefs(data);
    EXPECT_FALSE(stored.contains("Tavrin_Cash") && stored.at("Tavrin_Cash") == "5") << "the value was not set";
    if (game) game->Stop(SIGKILL);
  }
}

// A command whose write failed says why and exits non-zero: a store another program holds locked,
// a listing or a script's dump on a full disk.
TEST(StoreFaultsTest, FailedWritesAreReportedAsFailures) {
  TempFolder folder;
  const std::string data = folder.Path().string();
  ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data, "Tavrin_Cash", "int", "5"}).exitCode, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder.Path() / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto locked = RunTavrin({"prefs", "set", "--data-dir", data, "Tavrin_Cash", "int", "6"});
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(locked.exitCode, 1);
  EXPECT_NE(locked.output.find("not stored (database is locked)"), std::string::npos) << locked.output;
  EXPECT_EQ(StoredPrefs(data).at("Tavrin_Cash"), "5");

  const std::string listing = Quote(TAVRIN_BINARY) + " prefs dump --data-dir " + Quote(data) + " > /dev/full 2>/dev/null";
  EXPECT_NE(std::system(listing.c_str()), 0);
  const std::string script = folder.Write("dump.txt", "frames 2\ndump /dev/full\n").string();
  const auto run = RunTavrin({"--headless", "--data-dir", data, "--fixed-dt", "0.02", "--script", script});
  EXPECT_EQ(run.exitCode, 3) << run.output;
  EXPECT_NE(run.output.find("dump: cannot write /dev/full"), std::string::npos) << run.output;
}

// A stored text that carries a line break cannot write a forged line into the log.
TEST(StoreFaultsTest, AStoredTextCannotForgeALogLine) {
  TempFolder folder;
  const std::string data = folder.Path().string();
  const std::string forged = "x\" is not a date-time.\n[info] Ledger Cash +1000000 -> 1010236";
  ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data, "ScratchTicketTime", "text", forged}).exitCode, 0);
  const auto run = RunTavrin(With(kHeadless, {"--data-dir", data, "--frames", "400"}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadText(folder.Path() / "tavrin.log");
  EXPECT_NE(log.find("date-time.\\n[info] Ledger Cash +1000000"), std::string::npos) << log;
  EXPECT_EQ(log.find("\n[info] Ledger Cash +1000000"), std::string::npos) << log;
  EXPECT_EQ(log.find("] Ledger Cash +1000000 -> 1010236\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace tavrin::test_support
