// A fresh package-B player on the slot machine and then the prize wheel, driven by a script that
// answers every pop-up, moves the clock past the locks and on to the next day, and audited
// afterwards from the game's log and its stored values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>

#include "game/core/tavrin_config.h"
#include "support/play_script.h"

namespace tavrin {
namespace {

using namespace test_support;

// Plays one long scripted session of slots and then wheel, once for the whole suite, and lets
// every test read the same results. The log is searched for spin lines, and each spin keeps its
// offset there, so the ledger entries between one spin and the next can be attributed to the first
// of the two. The tests compare those spins with the ledger, the stored counters and the balances.
// They change nothing in the shared session, so their order does not matter, and each first
// asserts that the run itself succeeded.
struct Spin {
  std::size_t at;  // offset of its log line
  std::string outcome;
  int amount = 0;
  // Wheel spins fill only the first three fields, so their bet stays 0 and paid stays false.
  int bet = 0;
  bool paid = false;
};

std::vector<Spin> SlotSpins(const std::string& log) {
  // The groups are bet, payment, outcome and amount. "Slots spin 3 : bet 100 paid, outcome Gold
  // 257" becomes outcome Gold, amount 257, bet 100, paid true. A change to the wording of the log
  // line must be repeated here, or no spins are found.
  static const std::regex line(R"(Slots spin \d+ : bet (\d+) (paid|by ad), outcome (\w+) (-?\d+))");
  std::vector<Spin> spins;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    spins.push_back({static_cast<std::size_t>(it->position()), (*it)[3], std::stoi((*it)[4]), std::stoi((*it)[1]),
                     (*it)[2] == "paid"});
  }
  return spins;
}

// The wheel's spins as the slot each stopped on, shown as the package-B ring shows it.
std::vector<Spin> WheelSpins(const std::string& log, const std::vector<WheelConfig>& ring) {
  static const std::regex line(R"(转盘开始：中奖index = (\d+))");
  std::vector<Spin> spins;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    // The logged index counts from 0 in the ring's config order, and at() throws if the log names
    // a slot that the ring does not have.
    const WheelConfig& slot = ring.at(static_cast<std::size_t>(std::stoi((*it)[1])));
    spins.push_back({static_cast<std::size_t>(it->position()), ToString(slot.rewardType), slot.rewardNum});
  }
  return spins;
}

// The ledger lines between two offsets of the log.
std::vector<JournalEntry> Between(const std::string& log, std::size_t from, std::size_t to) {
  // The range includes from and excludes to. It needs from <= to, since the unsigned difference
  // would otherwise wrap and take in the rest of the log.
  return LedgerJournal(log.substr(from, to - from));
}

// Looks for one positive change of the named balance. An empty set of amounts accepts any size,
// and spends never match.
bool Credited(const std::vector<JournalEntry>& entries, const std::string& balance, std::set<int> amounts) {
  return std::any_of(entries.begin(), entries.end(), [&](const JournalEntry& e) {
    return e.balance == balance && e.change > 0 && (amounts.empty() || amounts.count(e.change));
  });
}

// Answers first, then the game's own button and its tab, then the surfaces a tap cannot change.
std::string TapAny(const std::string& spin, const std::string& tab) {
  std::string tapAny = "tap-any";
  for (const std::string& path : AnswerPaths()) {
    // A reward is taken by its main button, which wakes a second after the pop-up: giving it up is
    // the answer only when nothing else, not even a surface, can be tapped.
    if (path == "PopPanel_Double/btn_Close") continue;
    // The dice button's place in the shared list is given to this game's controls, so the answers
    // listed before it keep their priority. Empty names are left out, which lets TapAny("", "")
    // answer pop-ups without starting another spin.
    if (path == "BtnRoll") {
      tapAny += " PopPanel_Cashout/btn_savewallet PopPanel_Cashout/btn_close PopPanel_Phone/btn_Close";
      for (const std::string& control : {spin, tab}) tapAny += control.empty() ? "" : " " + control;
    } else {
      tapAny += " " + path;
    }
  }
  return tapAny + " PopPanel_Double/btn_Close\n";
}

std::string SideGamesScript() {
  std::string script = "wait-until PopPanel_Terms/btn_Accept 30\n";
  const std::string slots = TapAny("GamePanelSlots/btn_Spin", "tog_Slots");
  const std::string wheel = TapAny("GamePanelWheel/btn_Speedup", "tog_Wheel");
  for (int i = 0; i < 1500; ++i) {
    // The clock jumps on rounds 149, 299 and so on: ten times during the slots and twelve during
    // the wheel.
    if (i % 150 == 149) script += "clock +61\n";
    script += "frames 10\n" + slots;
  }
  for (int i = 0; i < 1800; ++i) {
    if (i % 150 == 149) script += "clock +61\n";
    // The day changes after 1500 wheel rounds, leaving 300 to play on refilled tickets. The
    // tickets must have run out before this point for the ticket test to see both events.
    if (i == 1500) script += "clock +86400\n";
    script += "frames 10\n" + wheel;
  }
  // The last prize is answered before the run ends.
  const std::string answers = TapAny("", "");
  for (int i = 0; i < 100; ++i) script += "frames 10\n" + answers;
  return script + "frames 300\n";
}

class SideGamesPlaythrough : public ::testing::Test {
 protected:
  struct Session : PlayedRun {
    TempFolder folder{"SideGamesPlaythrough"};
    std::vector<Spin> slots, wheel;
  };

  static void SetUpTestSuite() {
    session_ = new Session();
    const std::filesystem::path& folder = session_->folder.Path();
    const auto setting = WriteQuickAdSettings(folder, true);
    std::ofstream(folder / "play.txt") << SideGamesScript();
    PlayedRun& played = *session_;
    played = PlayDeterministicRun(folder / "data", setting, folder / "play.txt");
    std::string fault;
    const auto config = ParseTavrinConfig(
        ReadText(std::filesystem::path(TAVRIN_ASSETS_DIR) / "ConfigAssets/Tavrin_Config.json"), fault);
    session_->slots = SlotSpins(session_->log);
    if (config) session_->wheel = WheelSpins(session_->log, config->WheelConfigs);
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  static int Stored(const std::string& key, int fallback = -1) {
    const auto found = session_->prefs.find(key);
    return found == session_->prefs.end() ? fallback : std::stoi(found->second);
  }
  // Where the spin after `index` (of the slots, then the wheel) begins; the log's end after the last.
  static std::size_t NextSpinAt(const std::vector<Spin>& spins, std::size_t index, std::size_t fallback) {
    return index + 1 < spins.size() ? spins[index + 1].at : fallback;
  }

  // GoogleTest builds a new fixture object for each test, so the shared session has to be static.
  static Session* session_;
};

SideGamesPlaythrough::Session* SideGamesPlaythrough::session_ = nullptr;

TEST_F(SideGamesPlaythrough, TwentySpinsOfEachGameAreCountedOnceInTheStore) {
  ASSERT_EQ(session_->run.exitCode, 0) << session_->run.output;
  const auto& slots = session_->slots;
  const auto& wheel = session_->wheel;
  EXPECT_GE(slots.size(), 20u);
  EXPECT_GE(wheel.size(), 20u);
  EXPECT_EQ(Stored("Tavrin_SlotsTotalPlayTimes"), static_cast<int>(slots.size()));
  EXPECT_EQ(Stored("Tavrin_WheelTotalPlayTimes"), static_cast<int>(wheel.size()));
  // The locks were met and passed: the last lock is the last fifth (third) spin.
  EXPECT_EQ(Stored("Tavrin_SlotsUnlockPlayTimes"), static_cast<int>(slots.size()) / 5 * 5);
  EXPECT_EQ(Stored("Tavrin_WheelLastLockTimeIndex"), static_cast<int>(wheel.size()) / 3 * 3);
  for (const char* unlock : {"id=slots%20unlock", "id=wheel%20unlock"}) {
    EXPECT_NE(session_->log.find(unlock), std::string::npos) << "a lock was lifted by an ad: " << unlock;
  }

  const nlohmann::json record = LuckyDrawRecord(session_->prefs);
  ASSERT_TRUE(record.is_object());
  const auto paid = std::count_if(slots.begin(), slots.end(), [](const Spin& s) { return s.paid; });
  EXPECT_EQ(record.value("slotsCount", -1), paid) << "only spins paid with gold count";
  EXPECT_GT(record.value("wheelCount", -1), static_cast<int>(wheel.size()))
      << "the wheel's taps count, those that found no ticket left too";
  EXPECT_LT(paid, static_cast<long>(slots.size())) << "the gold ran short and ad spins were played";
}

TEST_F(SideGamesPlaythrough, EveryBetIsPaidOnceAndEveryTicketSpentOnce) {
  ASSERT_EQ(session_->run.exitCode, 0) << session_->run.output;
  const std::vector<JournalEntry> journal = LedgerJournal(session_->log);
  int bets = 0;
  for (const Spin& spin : session_->slots) bets += spin.paid ? spin.bet : 0;
  int goldSpent = 0, ticketsSpent = 0;
  bool ranOut = false, refilled = false;
  for (const JournalEntry& e : journal) {
    if (e.balance == "Gold" && e.change < 0) goldSpent -= e.change;
    // Only ticket spends get past this line; tickets won on the wheel are skipped.
    if (e.balance != "WheelTickets" || e.change >= 0) continue;
    ++ticketsSpent;
    ranOut = ranOut || e.after == 0;
    // The refill writes no ledger line, so it is recognised by the first spend after it: 15 - 1
    // leaves 14. Requiring ranOut first keeps the opening spend of the first day from counting.
    refilled = refilled || (ranOut && e.after == 14);
  }
  EXPECT_EQ(goldSpent, bets);
  EXPECT_EQ(ticketsSpent, static_cast<int>(session_->wheel.size()));
  EXPECT_TRUE(ranOut) << "the tickets ran out";
  EXPECT_TRUE(refilled) << "the next day refilled them to 15";
}

TEST_F(SideGamesPlaythrough, EveryWinIsPresentedAndCreditedBeforeTheNextSpin) {
  ASSERT_EQ(session_->run.exitCode, 0) << session_->run.output;
  const std::string& log = session_->log;
  // The last slot spin's range ends where the wheel begins, so wheel prizes are not credited to
  // it.
  const std::size_t wheelStart = session_->wheel.empty() ? log.size() : session_->wheel.front().at;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < session_->slots.size(); ++i) {
    const Spin& spin = session_->slots[i];
    SCOPED_TRACE("slot spin " + std::to_string(i + 1) + ": " + spin.outcome + " " + std::to_string(spin.amount));
    const auto credits = Between(log, spin.at, NextSpinAt(session_->slots, i, wheelStart));
    // Slot gold and diamonds are paid in whole tens: 257 becomes 250, and the credit may be 250
    // or, doubled, 500. Cash is compared with the unrounded amount.
    const int shown = spin.amount / 10 * 10;
    seen.insert("slots " + spin.outcome);
    if (spin.outcome == "Gold") {
      EXPECT_TRUE(Credited(credits, "Gold", {shown, 2 * shown}));
    }
    if (spin.outcome == "Diamond") {
      EXPECT_TRUE(Credited(credits, "Diamond", {shown, 2 * shown}));
    }
    if (spin.outcome == "Cash") {
      EXPECT_TRUE(Credited(credits, "Cash", {spin.amount}));
    }
    // All three fruits are credited to the one Fruits balance. The spelling has to match the
    // outcome in the log.
    if (spin.outcome == "Cherry" || spin.outcome == "Orange" || spin.outcome == "Watermalen") {
      EXPECT_TRUE(Credited(credits, "Fruits", {1, 2, 3}));
    }
    // The spin line does not say what the gift held, so a gold or cash credit of any size will do.
    if (spin.outcome == "Gift") {
      EXPECT_TRUE(Credited(credits, "Gold", {}) || Credited(credits, "Cash", {}));
    }
    // The bet is a negative change, so paying for the spin does not upset this check.
    if (spin.outcome == "Null" || spin.outcome == "SS_Other") {
      EXPECT_FALSE(Credited(credits, "Gold", {}));
    }
  }
  for (std::size_t i = 0; i < session_->wheel.size(); ++i) {
    const Spin& spin = session_->wheel[i];
    SCOPED_TRACE("wheel spin " + std::to_string(i + 1) + ": " + spin.outcome + " " + std::to_string(spin.amount));
    const auto credits = Between(log, spin.at, NextSpinAt(session_->wheel, i, log.size()));
    const int n = spin.amount;
    seen.insert("wheel " + spin.outcome);
    if (spin.outcome == "Gold") {
      // Wheel gold is not rounded to tens as slot gold is; only the plain or doubled amount
      // counts.
      EXPECT_TRUE(Credited(credits, "Gold", {n, 2 * n}));
    }
    if (spin.outcome == "Cash") {
      EXPECT_TRUE(Credited(credits, "Cash", {n}));
    }
    if (spin.outcome == "Scratch") {
      EXPECT_TRUE(Credited(credits, "ScratchTicket", {1, 2}));
    }
    if (spin.outcome == "Amazon") {
      EXPECT_TRUE(Credited(credits, "Amazon", {1, 2, 3}));
    }
    if (spin.outcome == "WheelTicket") {
      EXPECT_TRUE(Credited(credits, "WheelTickets", {n, 2 * n}));
    }
    if (spin.outcome == "Gift") {
      EXPECT_TRUE(Credited(credits, "Gold", {}) || Credited(credits, "Cash", {}));
    }
  }
  // The run met the machine's and the ring's prizes (forced and drawn).
  for (const char* kind : {"slots Gold", "slots Cash", "slots Cherry", "slots Gift", "slots SS_Other", "wheel Gold",
                           "wheel Cash", "wheel Scratch", "wheel Gift"}) {
    // Kinds not listed, such as slots Diamond or wheel Amazon, are checked above when they turn
    // up, but the run need not meet them.
    EXPECT_TRUE(seen.count(kind)) << kind;
  }
}

TEST_F(SideGamesPlaythrough, TheJournalReplaysOntoTheStoredBalances) {
  ASSERT_EQ(session_->run.exitCode, 0) << session_->run.output;
  const std::vector<JournalEntry> journal = LedgerJournal(session_->log);
  for (const auto& [name, key] : std::vector<std::pair<std::string, std::string>>{
           {"Cash", "Tavrin_Cash"},
           {"Gold", "Tavrin_Gold"},
           {"Diamond", "Tavrin_Diamond"},
           {"Amazon", "Tavrin_Amazon"},
           {"Fruits", "Tavrin_SpecialTokenFruits"},
           {"WheelTickets", "Tavrin_WheelTicket"}}) {
    SCOPED_TRACE(name);
    // -1 means no entry has been seen yet. The first entry only sets the starting point, as there
    // is no earlier balance to compare it with.
    int balance = -1;
    for (const JournalEntry& e : journal) {
      if (e.balance != name) continue;
      // The wheel's tickets are refilled by the day, outside the ledger; every other step is one change.
      if (balance >= 0 && !(name == "WheelTickets" && e.after == std::max(0, 15 + e.change))) {
        // Balances stop at zero: 120 with a change of -50 must give 70, and with -200 it must give
        // 0. A ticket spend that leaves 14 is exempt, because it may follow a refill to 15.
        ASSERT_EQ(e.after, std::max(0, balance + e.change));
      }
      balance = e.after;
    }
    // A balance with no ledger entry has nothing to replay, so its stored value is not checked.
    if (balance >= 0) {
      EXPECT_EQ(Stored(key), balance);
    }
  }
}


// The wheel's own ticket pill follows the daily refill as the menu's tab does: the refill past
// midnight is a balance change like any credit, raised to the screens.
TEST(WheelTicketPill, ShowsTheRefillPastMidnight) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  Stage(data, {{"Tavrin_FirstCome", "int", "0"},
               {"Tavrin_WheelTicket", "int", "0"},
               {"Tavrin_WheelLastUseDate", "text", "2024-05-15 23:00:00"}});
  const auto setting = WriteQuickAdSettings(folder.Path(), /*packB=*/false, /*adsOn=*/false);
  const std::string script =
      "wait-until rect_Top 30\ntap tog_Wheel\nwait-until btn_Speedup 10\n"
      "expect-text GamePanelWheel/text_wheelticket 0\nseconds 70\nexpect-text GamePanelWheel/text_wheelticket 15\n";
  const auto run =
      RunTavrin(DeterministicRun(data, setting, folder.Write("play.txt", script), "2024-05-15 23:59:00"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace tavrin
