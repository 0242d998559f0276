// A new player's first minute in each package: the terms, the free first extra reward, and a menu
// that shows the balance it paid and renders its currency bar and tabs.
#include <gtest/gtest.h>

#include "game/core/constants.h"
#include "game/core/utils.h"
#include "support/case_names.h"
#include "support/play_script.h"
#include "support/shot_pixels.h"

namespace tavrin {
namespace {

using test_support::PrintTo;
using namespace test_support;

// Runs the game once per package in a fresh folder with a scripted first visit, then compares what
// the run left behind: the log's ledger journal, the stored preferences, a JSON dump of the screen
// and a screenshot. The package flag decides both what is stored before the start and whether the
// token display is expected. The single credit found in the journal sets the cash and gold
// expected in the store and on the labels, so the journal has to be checked first.
struct Package {
  const char* name;
  bool packB;
};

class MenuPlaythrough : public ::testing::TestWithParam<Package> {};

// Matches on the end of a label's path, so callers can leave out the leading nodes; the first
// match in dump order wins. The length check comes first because the subtraction would wrap around
// for a path shorter than `pathEnd`. The fallback text lets a caller test for absence as well as
// for a value.
std::string ShownText(const nlohmann::json& dump, const std::string& pathEnd) {
  for (const nlohmann::json& label : dump["texts"]) {
    const std::string path = label["path"];
    if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0) {
      return label["text"];
    }
  }
  return "(not shown)";
}

TEST_P(MenuPlaythrough, TheFirstExtraRewardLandsOnTheMenuAndTheMenuRenders) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  // The flag has to be in the data folder before the game starts on it; package A starts with no
  // stored preferences at all.
  if (GetParam().packB) {
    ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.string(), "Tavrin_PackB", "int", "1"}).exitCode, 0);
  }
  const auto dumpFile = folder.Path() / "menu.json";
  const auto shotFile = folder.Path() / "menu.png";
  const auto script = folder.Write("play.txt", "wait-until PopPanel_Terms/btn_Accept 30\n"
                                               "tap PopPanel_Terms/btn_Accept\n"
                                               "wait-until PopPanel_ExtraReward/btn_Open 10\n"
                                               "tap PopPanel_ExtraReward/btn_Open\n"
                                               "wait-until PopPanel_ExtraReward/btn_Get 10\n"
                                               "tap PopPanel_ExtraReward/btn_Get\n"
                                               "frames 240\n"  // the pop-up closes and the icons fly home
                                               // A first cash credit starts the two-step guide:
                                               // tap through it (rect_Top is a no-op without it).
                                               "tap-any trans_guideMask rect_Top\nframes 90\n"
                                               "tap-any trans_guideMask rect_Top\nframes 90\n"
                                               "dump " + dumpFile.string() + "\nscreenshot " + shotFile.string() + "\n");
  const auto run = RunTavrin(DeterministicRun(data, WriteQuickAdSettings(folder.Path()), script));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // The first claim is free: one credit of cash or gold, nothing spent, the first-visit flag gone.
  std::vector<JournalEntry> credits;
  // Every other balance is kept, whatever the sign of its change, so a spend beside the reward
  // would make the count two and fail the check below.
  for (const JournalEntry& entry : LedgerJournal(ReadText(data / "tavrin.log"))) {
    if (entry.balance != "ActiveTime") credits.push_back(entry);
  }
  ASSERT_EQ(credits.size(), 1u);
  const JournalEntry& credit = credits[0];
  ASSERT_TRUE(credit.balance == "Cash" || credit.balance == "Gold") << credit.balance;
  EXPECT_GT(credit.change, 0);
  const auto prefs = StoredPrefs(data);
  EXPECT_EQ(prefs.at("Tavrin_FirstCome"), "0");
  // With a credit of 500 gold this expects cash 0 and gold at the default plus 500; with 500 cash,
  // cash 500 and gold at the default.
  const int cash = credit.balance == "Cash" ? credit.change : 0;
  const int gold = Constants::Default_GoldNum + (credit.balance == "Gold" ? credit.change : 0);
  // A balance that never changed may have no stored key, so a missing one counts as its starting
  // value.
  EXPECT_EQ(prefs.count("Tavrin_Cash") ? std::stoi(prefs.at("Tavrin_Cash")) : 0, cash);
  EXPECT_EQ(prefs.count("Tavrin_Gold") ? std::stoi(prefs.at("Tavrin_Gold")) : Constants::Default_GoldNum, gold);

  const nlohmann::json dump = nlohmann::json::parse(ReadText(dumpFile));
  EXPECT_EQ(dump["gamePanel"], "GamePanelDice");
  EXPECT_TRUE(dump["popups"].empty()) << dump["popups"];
  EXPECT_EQ(ShownText(dump, "rect_Top/btn_Cash/text_Cash"), Utils::Get_CashShowText(cash));
  EXPECT_EQ(ShownText(dump, "rect_Top/btn_Gold/text_Gold"), std::to_string(gold));
  EXPECT_EQ(ShownText(dump, "tog_Dice/Counter/diceNum"), std::to_string(Constants::DiceMaxLife));
  // Comparing the two booleans checks both directions: shown in package B, absent in package A.
  EXPECT_EQ(ShownText(dump, "btn_SpecialToken/text_SpecialToken") != "(not shown)", GetParam().packB)
      << "the gift-card token display belongs to package B";

  const Shot shot(shotFile);
  ASSERT_TRUE(shot.Loaded()) << IMG_GetError();
  const Rgb background = shot.At(500, 120);  // the board's honeycomb, right of the track
  const struct {
    const char* what;
    float x, y;
  } marks[] = {{"wooden currency bar", 0, 790},  {"cash display", -270, 870}, {"gold display", 60, 900},
               {"scratch tab", -480, -840},       {"dice tab", -220, -840},   {"wheel tab", 460, -840}};
  // A blank, single-coloured screenshot fails at each mark, and EXPECT lets one run report all the
  // missing elements.
  for (const auto& mark : marks) {
    EXPECT_TRUE(shot.At(mark.x, mark.y).DiffersFrom(background))
        << mark.what << " " << shot.At(mark.x, mark.y) << " against the background " << background;
  }
}

INSTANTIATE_TEST_SUITE_P(Packages, MenuPlaythrough,
                         ::testing::Values(Package{"PackageA", false}, Package{"PackageB", true}),
                         test_support::CaseName());

}  // namespace
}  // namespace tavrin
