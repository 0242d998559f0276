#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/play_script.h"
#include "support/run_tavrin.h"
#include "support/shot_pixels.h"

namespace tavrin {
namespace {

using test_support::RunTavrin;
using test_support::Shot;
using test_support::TempFolder;

TEST(ScreenshotTest, TheLoadingScreenRendersItsWidgetsAndItsProgressWithoutADisplay) {
  TempFolder data;
  const auto file = data.Path() / "loading.png";
  const auto run = RunTavrin({"--headless", "--data-dir", data.Path().string(), "--fixed-dt", "0.0166667", "--frames",
                              "200", "--screenshot", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Shot shot(file);
  ASSERT_TRUE(shot.Loaded());
  // The title's honey plate, the bar's filled part (200 frames: a fifth) and its empty part differ
  // from each other and from the sky behind them, and the fill stops at a fifth.
  const auto sky = shot.At(-480, 100);
  const auto title = shot.At(0, 360);
  const auto barFilled = shot.At(-380, -520);
  const auto barEmpty = shot.At(300, -520);
  EXPECT_TRUE(title.DiffersFrom(sky)) << title << " vs " << sky;
  EXPECT_TRUE(barFilled.DiffersFrom(barEmpty)) << barFilled << " vs " << barEmpty;
  EXPECT_TRUE(barFilled.DiffersFrom(sky)) << barFilled << " vs " << sky;
  EXPECT_GT(title.r, 200) << "the title plate is honey-coloured";
  // The fill ends where 200 frames of loading put it, about a fifth of the bar (x -404 to 404):
  // filled at a tenth, empty at three tenths.
  const auto aTenth = shot.At(-323, -520);
  const auto threeTenths = shot.At(-162, -520);
  EXPECT_FALSE(aTenth.DiffersFrom(barFilled)) << aTenth << " vs " << barFilled;
  EXPECT_TRUE(threeTenths.DiffersFrom(barFilled)) << threeTenths << " vs " << barFilled;
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// A dump gives each shown node and text its rect in the screen's pixels: the canvas one to one
// without a window, half scale on a 540 x 960 phone, and on a tall 540 x 1200 phone the canvas
// grows to the screen's height (2400 units): the tab bar sits on the screen's bottom edge, the top
// bar 87 units below its top edge (room for the notch), the board in the middle.
TEST(DumpRects, AreTheScreensPixelsForEachShape) {
  struct Case {
    const char* name;
    std::vector<std::string> window;
    std::vector<double> rollButton;  // BtnRoll: design (285, -565), 380 x 172
    std::vector<double> tabBar;      // MenuPanel/Bottom, anchored to the bottom edge
    std::vector<double> topBar;      // MenuPanel/rect_Top, anchored to the top edge
  };
  const Case cases[] = {
      {"canvas", {}, {635, 1439, 380, 172}, {0, 1660, 1080, 260}, {0, 0, 1080, 200}},
      {"phone", {"--window", "540x960"}, {317.5, 719.5, 190, 86}, {0, 830, 540, 130}, {0, 0, 540, 100}},
      {"tall phone", {"--window", "540x1200"}, {317.5, 839.5, 190, 86}, {0, 1070, 540, 130}, {0, 43.5, 540, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto dump = folder.Path() / "dump.json";
    const auto script = folder.Write("dump.txt", "wait-until btn_Accept 30\ndump " + dump.string() + "\n");
    std::vector<std::string> args = {"--headless", "--data-dir", (folder.Path() / "data").string(),
                                     "--fixed-dt", "0.0166667", "--script", script.string()};
    args.insert(args.end(), c.window.begin(), c.window.end());
    const auto run = RunTavrin(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json state = nlohmann::json::parse(test_support::ReadText(dump));
    std::vector<double> roll, label, tabBar, topBar;
    for (const nlohmann::json& node : state["nodes"]) {
      const std::string path = node["path"].get<std::string>();
      if (path.ends_with("GamePanelDice/BtnRoll")) roll = node["rect"].get<std::vector<double>>();
      if (path.ends_with("MenuPanel/Bottom")) tabBar = node["rect"].get<std::vector<double>>();
      if (path.ends_with("MenuPanel/rect_Top")) topBar = node["rect"].get<std::vector<double>>();
    }
    for (const nlohmann::json& text : state["texts"]) {
      if (text["path"].get<std::string>().ends_with("BtnRoll/text_Roll")) label = text["rect"].get<std::vector<double>>();
    }
    EXPECT_EQ(roll, c.rollButton);
    EXPECT_EQ(tabBar, c.tabBar);
    EXPECT_EQ(topBar, c.topBar);
    ASSERT_EQ(label.size(), 4u) << "the roll button's label has its rect";
    EXPECT_TRUE(label[0] >= roll[0] && label[0] + label[2] <= roll[0] + roll[2]) << "inside the button";
  }
}

// The settings sheet stretches over the screen's height, its header band with it (the top 260 of
// its 1920 units): the title must stay on the band on a tall screen too.
TEST(DumpRects, TheSettingsTitleStaysOnTheSheetsHeaderOnEveryShape) {
  for (const char* window : {"540x960", "540x1200"}) {
    SCOPED_TRACE(window);
    TempFolder folder;
    const auto data = folder.Path() / "data";
    ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.string(), "Tavrin_FirstCome", "int", "0"}).exitCode, 0);
    const auto dump = folder.Path() / "dump.json";
    const auto script = folder.Write("dump.txt", "wait-until btn_Setting 30\nshow PopPanel_Setting\nseconds 1.5\ndump " +
                                                     dump.string() + "\n");
    const auto run = RunTavrin({"--headless", "--data-dir", data.string(), "--fixed-dt", "0.0166667", "--window", window,
                                "--script", script.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json state = nlohmann::json::parse(test_support::ReadText(dump));
    std::vector<double> title, board;
    for (const nlohmann::json& text : state["texts"]) {
      if (text["path"].get<std::string>().ends_with("PopPanel_Setting/Slide/Menu/text_Title")) {
        title = text["rect"].get<std::vector<double>>();
      }
    }
    for (const nlohmann::json& node : state["nodes"]) {
      if (node["path"].get<std::string>().ends_with("Menu/Board")) board = node["rect"].get<std::vector<double>>();
    }
    ASSERT_EQ(title.size(), 4u);
    ASSERT_EQ(board.size(), 4u);
    const double bandBottom = board[1] + board[3] * 260 / 1920;
    EXPECT_GT(title[1], board[1]);
    EXPECT_LT(title[1] + title[3], bandBottom) << "the title's lines end below the header band";
  }
}

// A Portuguese player reads no English: on each screen, the texts in words shown in Portuguese
// differ from the English ones, but for the prize's brand name.
TEST(DumpTexts, APortugueseScreenShowsNoEnglishCaption) {
  const auto wordsShown = [](const std::string& language, const std::string& screen) {
    TempFolder folder;
    const auto data = folder.Path() / "data";
    EXPECT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.string(), "Tavrin_FirstCome", "int", "0"}).exitCode, 0);
    EXPECT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.string(), "Tavrin_PackB", "int", "1"}).exitCode, 0);
    const auto dump = folder.Path() / "dump.json";
    const auto script =
        folder.Write("dump.txt", "wait-until btn_Setting 30\nshow " + screen + "\nseconds 1\ndump " + dump.string() + "\n");
    const auto run = RunTavrin({"--headless", "--data-dir", data.string(), "--lang", language, "--fixed-dt", "0.0166667",
                                "--script", script.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::set<std::string> words;
    if (run.exitCode != 0) return words;
    const nlohmann::json state = nlohmann::json::parse(test_support::ReadText(dump));
    for (const nlohmann::json& text : state["texts"]) {
      const std::string shown = text["text"].get<std::string>();
      if (std::count_if(shown.begin(), shown.end(), [](unsigned char c) { return std::isalpha(c); }) >= 2) words.insert(shown);
    }
    return words;
  };
  for (const char* screen : {"LD_Main", "PopPanel_Sign", "GamePanelScratch", "PopPanel_Setting"}) {
    SCOPED_TRACE(screen);
    const std::set<std::string> english = wordsShown("en", screen), portuguese = wordsShown("pt", screen);
    ASSERT_FALSE(portuguese.empty());
    std::vector<std::string> both;
    std::set_intersection(english.begin(), english.end(), portuguese.begin(), portuguese.end(), std::back_inserter(both));
    std::erase(both, "Samsung Galaxy S20");
    EXPECT_EQ(both, std::vector<std::string>{});
  }
}

TEST(DumpRects, AWindowSizeThatIsNotWidthByHeightIsRefused) {
  for (const char* size : {"540", "10x10", "540x1200x3", "x960"}) {
    SCOPED_TRACE(size);
    const auto run = RunTavrin({"--headless", "--frames", "1", "--window", size});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("WIDTHxHEIGHT"), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace tavrin
