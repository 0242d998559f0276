// Nine days of a package-B player who opens the game each day, signs in (with the ad on odd days,
// without on even days), spins the lucky-draw dial for free and once more with a ticket or an ad,
// claims every lucky-draw task and sign day that has come due, and leaves. The first four days are
// one session whose clock jumps a day at a time; the last five are a second session started on day
// five, so the start-up reset of the day counters is crossed too. Afterwards the stored record,
// the sign-in state and the balances are audited against the log of the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "support/play_script.h"

namespace tavrin {
namespace {

using namespace test_support;

// Answers for whatever the game puts up outside the lucky draw, then surfaces a tap cannot change.
std::string Settle(int times) {
  std::string tapAny = "tap-any btn_SkipAd btn_CloseAd PopPanel_Terms/btn_Accept PopPanel_Rateus/btn_no "
                       "PopPanel_Phone/btn_Close PopPanel_ExtraReward/btn_Open PopPanel_ExtraReward/btn_Get "
                       "PopPanel_Double/btn_Random PopPanel_Double/btn_Close trans_guideMask Pop_FlyReward "
                       "PopPanelRoot rect_Top";
  std::string script;
  for (int i = 0; i < times; ++i) script += "frames 20\n" + tapAny + "\n";
  return script;
}

// Inside the lucky draw: `first` if it can take a tap, else the reward's claim, the ad's close, or
// a surface of the screen that does nothing.
std::string InDraw(int times, const std::string& first = "") {
  std::string script;
  for (int i = 0; i < times; ++i) {
    script += "frames 30\ntap-any " + first +
              " LD_Pop/btn_claim btn_SkipAd btn_CloseAd LD_Main/Header LD_Pop Pop_FlyReward\n";
    script += first.empty() ? "" : InDraw(3);
  }
  return script;
}

std::string Day(int day) {
  const std::string rows = "tran_TaskList/row_1/btn_exchange tran_TaskList/row_2/btn_exchange "
                           "tran_TaskList/row_3/btn_exchange tran_TaskList/row_4/btn_exchange "
                           "tran_TaskList/row_0/btn_exchange tran_DebrisList/row_0/btn_exchange "
                           "tran_DebrisList/row_1/btn_exchange";
  std::string script = "# day " + std::to_string(day) + "\n" + Settle(12);
  script += "wait-until btn_Sign 20\ntap btn_Sign\nwait-until PopPanel_Sign/btn_Nothanks\n";
  script += std::string("tap PopPanel_Sign/") + (day % 2 ? "btn_Sign" : "btn_Nothanks") + "\n" + Settle(14);
  script += "wait-until btn_Phone 20\ntap btn_Phone\nwait-until LD_Main/btn_start\nframes 30\n";
  script += "tap LD_Main/btn_start\n" + InDraw(6);  // the day's free spin
  script += InDraw(1, "LD_Main/btn_start") + InDraw(3);  // a ticket spin, or an ad spin when none is held
  script += "drag LD_Main/scrollRect 0 -450 0 450 1.5\nseconds 2\n" + InDraw(6, rows);
  script += "drag LD_Main/scrollRect 0 -800 0 800 0.3\nseconds 1\ndrag LD_Main/scrollRect 0 -800 0 800 0.3\n"
            "seconds 3\n" +
            InDraw(4, "LD_Main/btn_signin " + rows);
  return script + "tap LD_Main/btn_back\nseconds 1\n";
}

std::string Days(int first, int last) {
  std::string script = first == 1 ? "wait-until PopPanel_Terms/btn_Accept 30\n" : "seconds 8\n";
  for (int day = first; day <= last; ++day) script += Day(day) + (day < last ? "clock +86400\n" : "");
  return script + Settle(10);
}

struct Claim {
  int type;
  int num;
};

std::vector<Claim> Claims(const std::string& log) {
  static const std::regex line(R"(\[info\] LD_Pop claim (\d+) (-?\d+))");
  std::vector<Claim> claims;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    claims.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
  }
  return claims;
}

// "free", "ticket" or "ad" of every dial spin, in order.
std::vector<std::string> Spins(const std::string& log) {
  static const std::regex line(R"(\[info\] LD Dial spin (\d+) cell \d+ (\w+))");
  std::vector<std::string> spins;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    spins.push_back((*it)[2]);
  }
  return spins;
}

int Count(const std::vector<std::string>& values, const std::string& value) {
  return static_cast<int>(std::count(values.begin(), values.end(), value));
}

class LuckyDrawPlaythrough : public ::testing::Test {
 protected:
  // Days 1-4, then days 5-9 (`run`) on the same folder.
  struct Session : PlayedRun {
    TempFolder folder{"LuckyDrawPlaythrough"};
    RunResult first;
  };

  static void SetUpTestSuite() {
    session_ = new Session();
    const std::filesystem::path& folder = session_->folder.Path();
    const auto setting = WriteQuickAdSettings(folder, true);
    std::ofstream(folder / "days1-4.txt") << Days(1, 4);
    std::ofstream(folder / "days5-9.txt") << Days(5, 9);
    session_->first = RunTavrin(DeterministicRun(folder / "data", setting, folder / "days1-4.txt"));
    PlayedRun& second = *session_;
    second = PlayDeterministicRun(folder / "data", setting, folder / "days5-9.txt", "2024-05-19 14:30:00");
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(session_->first.exitCode, 0) << session_->first.output;
    ASSERT_EQ(session_->run.exitCode, 0) << session_->run.output;
  }
  static nlohmann::json Record() { return LuckyDrawRecord(session_->prefs); }
  static std::string Pref(const std::string& key) {
    const auto found = session_->prefs.find(key);
    return found == session_->prefs.end() ? "" : found->second;
  }

  static Session* session_;
};

LuckyDrawPlaythrough::Session* LuckyDrawPlaythrough::session_ = nullptr;

TEST_F(LuckyDrawPlaythrough, TheRecordHoldsWhatTheDialAndTheClaimsGave) {
  const nlohmann::json record = Record();
  ASSERT_TRUE(record.is_object());
  const std::vector<Claim> claims = Claims(session_->log);
  const std::vector<std::string> spins = Spins(session_->log);
  int tickets = 0, pieces = 0;
  for (const Claim& claim : claims) {
    tickets += claim.type == 3 ? claim.num : 0;
    pieces += claim.type == 0 ? claim.num : 0;
  }
  // Every day: one free spin and one more.
  EXPECT_EQ(Count(spins, "free"), 9);
  EXPECT_EQ(static_cast<int>(spins.size()), 18);
  EXPECT_EQ(record.value("PlayTime", -1), 18);
  EXPECT_EQ(record.value("Ticket", -1), tickets - Count(spins, "ticket"));
  EXPECT_EQ(record.value("PhoneDebris", -1), pieces);
  // The first spin of the installation is scripted: two pieces.
  ASSERT_FALSE(claims.empty());
  EXPECT_EQ(claims.front().type, 0);
  EXPECT_EQ(claims.front().num, 20);
  EXPECT_EQ(record.value("LastPlayDate", "").substr(0, 10), "05/23/2024");
}

TEST_F(LuckyDrawPlaythrough, TheWatchAdTaskPaidThreeTicketsADayOfCountersAndNoMore) {
  const nlohmann::json record = Record();
  const std::vector<std::string> spins = Spins(session_->log);
  // The daily counters are cleared only at start-up: the first session is one count, the second
  // another, and each allows three lucky-draw ads (ad spins and the watch-ad task together).
  const int ads = Count(spins, "ad");
  int taskTickets = 0;
  for (const Claim& claim : Claims(session_->log)) taskTickets += claim.type == 3 && claim.num == 1;
  const int signTickets = 6;  // sign days 1 to 6 pay one ticket each, day 7 pays two
  EXPECT_EQ(ads + (taskTickets - signTickets), 6);
  EXPECT_EQ(record.value("todayWatchVideoTime", -1), 3);
  ASSERT_EQ(record["MoreTimesTask"].size(), 5u);
  ASSERT_EQ(record["MoreDebrisTask"].size(), 2u);
  EXPECT_FALSE(record["MoreTimesTask"][0].value("_TaskHasGetReward", true)) << "the watch-ad row is never marked";
}

TEST_F(LuckyDrawPlaythrough, TheSignListAndTheDailySignInFollowedTheDays) {
  const nlohmann::json record = Record();
  EXPECT_EQ(record.value("SignDay", -1), 7) << "seven sign days, then the button stays shut";
  EXPECT_EQ(record.value("LastSignDate", "").substr(0, 10), "05/21/2024");
  int twoTicketDays = 0;
  for (const Claim& claim : Claims(session_->log)) twoTicketDays += claim.type == 3 && claim.num == 2;
  EXPECT_EQ(twoTicketDays, 1);
  EXPECT_EQ(Pref("Tavrin_CurrentSignDay"), "9");
  EXPECT_EQ(Pref("Tavrin_LastSignDate").substr(0, 10), "2024-05-23");
  // Card k holds how its latest sign-in was made: odd days with the ad; days 8 and 9 reuse cards 1, 2.
  EXPECT_EQ(Pref("Tavrin_SignState"), "0110101");
}

TEST_F(LuckyDrawPlaythrough, TheBalancesMatchTheLedgerAndTheLuckyDrawCredits) {
  const std::vector<JournalEntry> journal = LedgerJournal(session_->log);
  for (const char* name : {"Cash", "Gold"}) {
    SCOPED_TRACE(name);
    int last = -1;
    for (const JournalEntry& entry : journal) last = entry.balance == name ? entry.after : last;
    ASSERT_NE(last, -1);
    EXPECT_EQ(Pref(std::string("Tavrin_") + name), std::to_string(last));
  }
  // Each cash or gold reward of the lucky draw reached the ledger once, in order.
  std::size_t next = 0;
  for (const Claim& claim : Claims(session_->log)) {
    if (claim.type != 1 && claim.type != 2) continue;
    const std::string balance = claim.type == 1 ? "Cash" : "Gold";
    while (next < journal.size() && !(journal[next].balance == balance && journal[next].change == claim.num)) ++next;
    ASSERT_LT(next, journal.size()) << balance << " +" << claim.num << " is not in the ledger";
    ++next;
  }
  // Sign-ins 8 and 9 paid sign-in scratch tickets: 1 without the ad, then 5 with it.
  std::vector<int> scratch;
  for (const JournalEntry& entry : journal) {
    if (entry.balance == "ScratchTicket" && (entry.change == 1 || entry.change == 5)) scratch.push_back(entry.change);
  }
  EXPECT_EQ(scratch, (std::vector<int>{1, 5}));
}

}  // namespace
}  // namespace tavrin
