// A long scripted session on the dice board, audited afterwards from the store and the ledger's
// journal: every roll must be paid for once, every credit must land on the stored balance.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>

#include "game/core/balance_math.h"
#include "game/core/constants.h"
#include "support/play_script.h"

namespace tavrin {
namespace {

using namespace test_support;

struct AuditedBalance {
  const char* journalName;
  const char* storeKey;
  int start;  // a fresh player's value
  std::function<int(int balance, int change)> apply;  // how the saver stores balance + change
};

int NonNegative(int balance, int change) { return std::max(0, SaturatingAdd(balance, change)); }

const std::vector<AuditedBalance>& AuditedBalances() {
  static const std::vector<AuditedBalance> balances = {
      {"Cash", "Tavrin_Cash", 0, NonNegative},
      {"Gold", "Tavrin_Gold", Constants::Default_GoldNum, NonNegative},
      {"Diamond", "Tavrin_Diamond", 0, NonNegative},
      {"Amazon", "Tavrin_Amazon", 0, NonNegative},
      {"777", "Tavrin_SpecialToken777", 0, NonNegative},
      {"Fruits", "Tavrin_SpecialTokenFruits", 0, NonNegative},
      {"ScratchTicket", "Tavrin_ScratchToken", Constants::Scratch_DefaultTickets, NonNegative},
      {"RVTime", "RVTime", 0, [](int balance, int change) { return std::min(100, SaturatingAdd(balance, change)); }},
  };
  return balances;
}

int StoredOr(const std::map<std::string, std::string>& prefs, const std::string& key, int fallback) {
  const auto found = prefs.find(key);
  return found == prefs.end() ? fallback : std::stoi(found->second);
}

// One session serves every check: it is the expensive part.
class DicePlaythrough : public ::testing::Test {
 protected:
  struct Session {
    // One folder per process: CTest runs each of these tests in a process of its own, side by side.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrin-run-DicePlaythrough-" + std::to_string(::getpid()));
    RunResult run;
    std::string log;
    std::map<std::string, std::string> prefs;
  };

  static void SetUpTestSuite() {
    session_ = new Session();
    const std::filesystem::path& folder = session_->folder;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto setting = WriteQuickAdSettings(folder);
    std::ofstream(folder / "play.txt") << AnswerEverythingScript(3600);
    session_->run = RunTavrin(DeterministicRun(folder / "data", setting, folder / "play.txt"));
    session_->log = ReadText(folder / "data" / "tavrin.log");
    session_->prefs = ParsePrefsDump(RunTavrin({"prefs", "dump", "--data-dir", (folder / "data").string()}).output);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(session_->folder);
    delete session_;
    session_ = nullptr;
  }

  static Session* session_;
};

DicePlaythrough::Session* DicePlaythrough::session_ = nullptr;

TEST_F(DicePlaythrough, TheScriptAnswersEveryPopUpForAHundredRolls) {
  ASSERT_EQ(session_->run.exitCode, 0) << session_->run.output;
  const std::vector<int> steps = RollSteps(session_->log);
  EXPECT_GE(steps.size(), 100u);
  for (int step : steps) EXPECT_TRUE(step >= 1 && step <= 6) << "a roll found no landing step: " << step;
  // The session met the board's whole round of answers, not only the roll button.
  for (const char* sign : {"获得现金奖励", "获得金币奖励", "获得老虎机奖励", "获得刮刮乐奖励",
                           "没有骰子次数了，显示购买能量界面", "Rewarded ad received reward"}) {
    EXPECT_NE(session_->log.find(sign), std::string::npos) << sign;
  }
}

TEST_F(DicePlaythrough, EnergyAndPlayCountersAgreeWithTheRolls) {
  ASSERT_EQ(session_->run.exitCode, 0) << session_->run.output;
  const std::vector<int> steps = RollSteps(session_->log);
  const std::vector<JournalEntry> journal = LedgerJournal(session_->log);
  const auto spent = std::count_if(journal.begin(), journal.end(),
                                   [](const JournalEntry& e) { return e.balance == "DiceLife" && e.change == -1; });
  const auto bought = std::count_if(journal.begin(), journal.end(),
                                    [](const JournalEntry& e) { return e.balance == "DiceLife" && e.change == 10; });
  EXPECT_EQ(spent, static_cast<long>(steps.size()));
  EXPECT_GT(bought, 0) << "a hundred rolls outrun the regeneration: energy must have been bought";
  EXPECT_EQ(StoredOr(session_->prefs, "Tavrin_DiceTotalPlayTimes", -1), static_cast<int>(steps.size()));

  // Walk the track: a roll that reaches 26 is a lap and puts the bee back on the start square.
  int position = 0, laps = 0;
  for (int step : steps) {
    position += step;
    if (position == 26) {
      position = 0;
      ++laps;
    }
  }
  EXPECT_GT(laps, 0);
  EXPECT_EQ(StoredOr(session_->prefs, "Tavrin_DiceStep", -1), position);
  const nlohmann::json record = LuckyDrawRecord(session_->prefs);
  ASSERT_TRUE(record.is_object()) << session_->prefs.at("LD_Save_Data");
  EXPECT_EQ(record.value("todayPlayDiceTime", -1), static_cast<int>(steps.size())) << "the whole run is one day";
  EXPECT_EQ(record.value("todayPlayDiceCircle", -1), laps);
}

TEST_F(DicePlaythrough, TheJournalReplaysOntoTheStoredBalances) {
  ASSERT_EQ(session_->run.exitCode, 0) << session_->run.output;
  const std::vector<JournalEntry> journal = LedgerJournal(session_->log);
  for (const AuditedBalance& audited : AuditedBalances()) {
    SCOPED_TRACE(audited.journalName);
    int balance = audited.start;
    int credits = 0;
    for (const JournalEntry& entry : journal) {
      if (entry.balance != audited.journalName) continue;
      balance = audited.apply(balance, entry.change);
      ASSERT_EQ(entry.after, balance) << "the stored balance after a change of " << entry.change;
      credits += entry.change > 0;
    }
    EXPECT_EQ(StoredOr(session_->prefs, audited.storeKey, audited.start), balance);
    if (std::string(audited.journalName) == "Cash" || std::string(audited.journalName) == "Gold") {
      EXPECT_GT(credits, 0) << "a hundred rolls pay out";
    }
  }
}

}  // namespace
}  // namespace tavrin
