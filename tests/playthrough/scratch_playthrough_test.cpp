// The scratch card played from a fresh data folder with real drags of the finger, and a screenshot
// of a card scratched half-way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/constants.h"
#include "support/case_names.h"
#include "support/play_script.h"
#include "support/shot_pixels.h"

namespace tavrin {
namespace {

using namespace test_support;
using test_support::PrintTo;

// The grid's centre and the spacing of its cells on the design canvas (the card is drawn at nine
// tenths), and the same as drag offsets from the cover's centre.
constexpr float kGridX = 30, kGridY = -113, kCellStep = 189;

// Whatever the game shows after a card: the reward pop-ups (cash into the wallet, gold doubled,
// 777 claimed), the simulated ad they ask for, a guide or a phone reminder that may follow.
const std::string kAnswer =
    "tap-any btn_SkipAd btn_CloseAd PopPanel_Cashout/btn_savewallet PopPanel_Double/btn_Random "
    "PopPanel_Double/btn_Close trans_guideMask PopPanel_Phone/btn_Close rect_Top\nframes 30\n";

const std::string kFirstLaunch =
    "wait-until PopPanel_Terms/btn_Accept 30\ntap PopPanel_Terms/btn_Accept\n"
    "wait-until PopPanel_ExtraReward/btn_Open 10\ntap PopPanel_ExtraReward/btn_Open\n"
    "wait-until PopPanel_ExtraReward/btn_Get 10\ntap PopPanel_ExtraReward/btn_Get\nframes 240\n"
    "tap-any trans_guideMask rect_Top\nframes 90\ntap-any trans_guideMask rect_Top\nframes 90\n";

// Three strokes of the finger, one along each row: the third reaches the seventh cell.
std::string RubCard() {
  const std::string x = std::to_string(kCellStep + 81), y = std::to_string(kCellStep);
  return "wait-until img_Mask 70\n"
         "drag img_Mask -" + x + " " + y + " " + x + " " + y + " 0.4\n"
         "drag img_Mask " + x + " 0 -" + x + " 0 0.4\n"
         "drag img_Mask -" + x + " -" + y + " " + x + " -" + y + " 0.4\n"
         "seconds 2\n";
}

std::string SixCards() {
  std::string script = kFirstLaunch + "tap tog_Scratch\nframes 30\n";
  for (int card = 0; card < 6; ++card) {
    // The fifth card rests the panel; its ad button lifts the rest.
    if (card == 5) script += "tap btn_Speed\nframes 30\n" + kAnswer + kAnswer + kAnswer;
    script += RubCard();
    for (int i = 0; i < 8; ++i) script += kAnswer;
    script += "seconds 2\n";
  }
  return script;
}

struct PlayCase {
  const char* name;
  bool packB;
};

class ScratchPlaythrough : public ::testing::TestWithParam<PlayCase> {};

int Stored(const std::map<std::string, std::string>& prefs, const std::string& key, int fallback) {
  const auto found = prefs.find(key);
  return found == prefs.end() ? fallback : std::stoi(found->second);
}

TEST_P(ScratchPlaythrough, SixCardsRubbedByHandWithACashCardTakenThroughTheCashOut) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  const auto setting = WriteQuickAdSettings(folder.Path(), GetParam().packB);
  const RunResult run = RunTavrin(DeterministicRun(data, setting, folder.Write("play.txt", SixCards())));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadText(data / "tavrin.log");
  const auto prefs = StoredPrefs(data);

  int ticketsSpent = 0, cashCredits = 0, gold = Constants::Default_GoldNum, cash = 0;
  bool cashOutAd = false;
  for (const JournalEntry& entry : LedgerJournal(log)) {
    if (entry.balance == "ScratchTicket") ticketsSpent += entry.change < 0 ? -entry.change : 0;
    if (entry.balance == "Gold") gold = entry.after;
    if (entry.balance == "Cash") {
      cash = entry.after;
      cashCredits += 1;
    }
  }
  cashOutAd = log.find("id=getScratch%20%20cash") != std::string::npos;
  EXPECT_EQ(ticketsSpent, 6);
  EXPECT_TRUE(cashOutAd) << "no cash card went through the cash-out pop-up";
  EXPECT_GE(cashCredits, 1);
  EXPECT_EQ(Stored(prefs, "Tavrin_ScratchToken", -1), Constants::Scratch_DefaultTickets - 6);
  EXPECT_EQ(Stored(prefs, "Tavrin_ScratchTotalPlayTimes", -1), 6);
  EXPECT_EQ(LuckyDrawRecord(prefs).value("scratchCount", -1), 6);
  EXPECT_EQ(Stored(prefs, "Tavrin_Cash", 0), cash);
  EXPECT_EQ(Stored(prefs, "Tavrin_Gold", Constants::Default_GoldNum), gold);
  // The rest after the fifth card was lifted by its ad, not waited out.
  EXPECT_EQ(Stored(prefs, "Tavrin_ScratchUnlockPlayTimes", -1), 5);
}

INSTANTIATE_TEST_SUITE_P(Packages, ScratchPlaythrough,
                         ::testing::Values(PlayCase{"PackageA", false}, PlayCase{"PackageB", true}), CaseName());

TEST(ScratchScreenshot, AHalfScratchedCardShowsTheCellsAlongTheStrokeAndTheCoverElsewhere) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.string(), "Tavrin_FirstCome", "int", "0"}).exitCode, 0);
  const auto untouched = folder.Path() / "untouched.png";
  const auto before = folder.Path() / "before.png", after = folder.Path() / "after.png";
  const auto across = folder.Path() / "across.png", beside = folder.Path() / "beside.png";
  const std::string y = std::to_string(kCellStep), x = std::to_string(kCellStep + 81);
  // A touch in the corner first stops the guide hand, so the two shots differ only by the stroke.
  const auto script = folder.Write("shot.txt", "wait-until tog_Scratch 30\ntap tog_Scratch\nframes 30\n"
                                               "screenshot " + untouched.string() + "\n"
                                               "drag img_Mask 300 -300 300 -300 0.05\nframes 5\n"
                                               "screenshot " + before.string() + "\n"
                                               "drag img_Mask -" + x + " " + y + " " + x + " " + y + " 0.5\nframes 5\n"
                                               "screenshot " + after.string() + "\n"
                                               // from off the foil (drawn 576 wide) across the middle row
                                               "drag img_Mask -340 0 " + x + " 0 0.5\nframes 5\n"
                                               "screenshot " + across.string() + "\n"
                                               // from the panel's background near the screen's left
                                               // edge (the card's frame is drawn 810 wide), across the
                                               // bottom row
                                               "drag img_Mask -560 -" + y + " " + x + " -" + y + " 0.5\nframes 5\n"
                                               "screenshot " + beside.string() + "\n");
  const RunResult run = RunTavrin(DeterministicRun(data, WriteQuickAdSettings(folder.Path()), script));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Shot u(untouched), a(before), b(after), c(across), d(beside);
  ASSERT_TRUE(u.Loaded() && a.Loaded() && b.Loaded() && c.Loaded() && d.Loaded());
  for (float dx : {-kCellStep, 0.0f, kCellStep}) {
    SCOPED_TRACE(dx);
    const float px = kGridX + dx;
    EXPECT_TRUE(a.At(px, kGridY + kCellStep).DiffersFrom(b.At(px, kGridY + kCellStep))) << "rubbed along the top row";
    EXPECT_FALSE(a.At(px, kGridY).DiffersFrom(b.At(px, kGridY))) << "the middle row stays covered";
    EXPECT_FALSE(a.At(px, kGridY - kCellStep).DiffersFrom(b.At(px, kGridY - kCellStep))) << "the bottom row too";
    EXPECT_TRUE(b.At(px, kGridY).DiffersFrom(c.At(px, kGridY))) << "a stroke begun off the foil rubs where it crosses it";
    EXPECT_TRUE(c.At(px, kGridY - kCellStep).DiffersFrom(d.At(px, kGridY - kCellStep)))
        << "a stroke begun beside the card rubs where it crosses the foil";
  }
  // The automatic scratch is for an untouched card: once touched, its button greys (the top of its face).
  EXPECT_TRUE(u.At(-215, -545).DiffersFrom(a.At(-215, -545))) << u.At(-215, -545) << " then " << a.At(-215, -545);
}

}  // namespace
}  // namespace tavrin
