// A long scripted session on the dice board, audited afterwards from the store and the ledger's
// journal: every roll must be paid for once, every credit must land on the stored balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/core/balance_math.h"
#include "game/core/constants.h"
#include "support/case_names.h"
#include "support/play_script.h"

namespace tavrin {
namespace {

using namespace test_support;
using test_support::PrintTo;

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
      {"DiceLife", "Tavrin_DiceLife", Constants::DiceMaxLife,
       [](int balance, int change) { return std::clamp(SaturatingAdd(balance, change), 0, Constants::DiceMaxLife); }},
      {"RVTime", "RVTime", 0, [](int balance, int change) { return std::min(100, SaturatingAdd(balance, change)); }},
  };
  return balances;
}

int StoredOr(const std::map<std::string, std::string>& prefs, const std::string& key, int fallback) {
  const auto found = prefs.find(key);
  return found == prefs.end() ? fallback : std::stoi(found->second);
}

struct PlayCase {
  const char* name;
  bool adsOn;
  std::string script;
  std::size_t minimumRolls;
  std::vector<const char*> signs;  // log lines the session must have met
};

const std::vector<const char*> kBoardSigns = {"获得现金奖励", "获得金币奖励", "获得老虎机奖励", "获得刮刮乐奖励",
                                              "没有骰子次数了，显示购买能量界面"};

std::vector<const char*> With(std::vector<const char*> signs, const char* more) {
  signs.push_back(more);
  return signs;
}

// One session serves every check of a case: it is the expensive part. CTest runs each test in a process
// of its own, so each process plays its case once.
class DicePlaythrough : public ::testing::TestWithParam<PlayCase> {
 protected:
  using Session = PlayedRun;

  static const Session& Played() {
    static std::map<std::string, Session> sessions;
    const PlayCase& c = GetParam();
    if (const auto found = sessions.find(c.name); found != sessions.end()) return found->second;
    Session& session = sessions[c.name];
    TempFolder folder;
    const auto setting = WriteQuickAdSettings(folder.Path(), false, c.adsOn);
    session = PlayDeterministicRun(folder.Path() / "data", setting, folder.Write("play.txt", c.script));
    return session;
  }
};

TEST_P(DicePlaythrough, TheScriptAnswersEveryPopUpForItsRolls) {
  const Session& session = Played();
  ASSERT_EQ(session.run.exitCode, 0) << session.run.output;
  const std::vector<int> steps = RollSteps(session.log);
  EXPECT_GE(steps.size(), GetParam().minimumRolls);
  for (int step : steps) EXPECT_TRUE(step >= 1 && step <= 6) << "a roll found no landing step: " << step;
  // The session met the board's whole round of answers, not only the roll button.
  for (const char* sign : GetParam().signs) EXPECT_NE(session.log.find(sign), std::string::npos) << sign;
}

TEST_P(DicePlaythrough, EnergyAndPlayCountersAgreeWithTheRolls) {
  const Session& session = Played();
  ASSERT_EQ(session.run.exitCode, 0) << session.run.output;
  const std::vector<int> steps = RollSteps(session.log);
  const std::vector<JournalEntry> journal = LedgerJournal(session.log);
  const auto spent = std::count_if(journal.begin(), journal.end(),
                                   [](const JournalEntry& e) { return e.balance == "DiceLife" && e.change == -1; });
  const auto bought = std::count_if(journal.begin(), journal.end(),
                                    [](const JournalEntry& e) { return e.balance == "DiceLife" && e.change == 10; });
  EXPECT_EQ(spent, static_cast<long>(steps.size()));
  EXPECT_GT(bought, 0) << "a hundred rolls outrun the regeneration: energy must have been bought";
  EXPECT_EQ(StoredOr(session.prefs, "Tavrin_DiceTotalPlayTimes", -1), static_cast<int>(steps.size()));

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
  EXPECT_EQ(StoredOr(session.prefs, "Tavrin_DiceStep", -1), position);
  const nlohmann::json record = LuckyDrawRecord(session.prefs);
  ASSERT_TRUE(record.is_object()) << session.prefs.at("LD_Save_Data");
  EXPECT_EQ(record.value("todayPlayDiceTime", -1), static_cast<int>(steps.size())) << "the whole run is one day";
  EXPECT_EQ(record.value("todayPlayDiceCircle", -1), laps);
}

TEST_P(DicePlaythrough, TheJournalReplaysOntoTheStoredBalances) {
  const Session& session = Played();
  ASSERT_EQ(session.run.exitCode, 0) << session.run.output;
  const std::vector<JournalEntry> journal = LedgerJournal(session.log);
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
    EXPECT_EQ(StoredOr(session.prefs, audited.storeKey, audited.start), balance);
    if (std::string(audited.journalName) == "Cash" || std::string(audited.journalName) == "Gold") {
      EXPECT_GT(credits, 0) << "a hundred rolls pay out";
    }
  }
}

// The generated answerer with quick ads, and the one-line bot of the README with ads off.
INSTANTIATE_TEST_SUITE_P(Sessions, DicePlaythrough,
                         ::testing::Values(PlayCase{"AnswerEverythingAdsOn", true, AnswerEverythingScript(3600), 100,
                                                    With(kBoardSigns, "Rewarded ad received reward")},
                                           PlayCase{"OneLineBotAdsOff", false, OneLineBotScript(10000), 300,
                                                    kBoardSigns}),
                         CaseName());

}  // namespace
}  // namespace tavrin
