/*
 * Runs the tavrin program from its command line and judges it from outside, by exit code, printed
 * output, log, stored preferences and the files it writes. A typical test makes a fresh temporary
 * folder, adds its own arguments to a shared headless set, runs the program to its end and then
 * looks at what is left. The folder is the only thing that links the runs inside one test: a
 * preference set by one run is read by the next, so the order of runs there matters. Script
 * commands and their errors are covered by a table of cases, each played in a folder of its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/res/resources.h"
#include "game/core/constants.h"
#include "support/case_names.h"
#include "support/play_script.h"

namespace tavrin {
namespace {

using test_support::PlayDeterministicRun;
using test_support::PrintTo;
using test_support::ReadText;
using test_support::ParsePrefsDump;
using test_support::RunTavrin;
using test_support::StoredPrefs;
using test_support::TempFolder;

// Fixing the step, clock and seed takes real time and chance out of a run, which lets the tests
// below expect exact dates and texts. The step is a sixtieth of a second, so 30 frames are half a
// second of game time.
const std::vector<std::string> kHeadless = {"--headless", "--fixed-dt", "0.0166667", "--clock", "2024-05-15 14:30:00",
                                            "--seed", "7"};

// Takes the base by value, so the extra arguments are appended to a copy and the shared constant
// stays as it is for the next test.
std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

TEST(CliTest, AHeadlessRunFromAFreshFolderResetsAndFinishesLoading) {
  TempFolder data;
  // 400 frames of 0.0166667 s give about 6.7 s of game time, and loading has to end within them.
  const auto run = RunTavrin(With(kHeadless, {"--data-dir", data.Path().string(), "--frames", "400"}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("running headless"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("loading finished"), std::string::npos) << run.output;
  // A second run reads the preferences back from the folder, so the checks below cover what was
  // really stored and not what the game held in memory.
  const auto dump = RunTavrin({"prefs", "dump", "--data-dir", data.Path().string()});
  ASSERT_EQ(dump.exitCode, 0) << dump.output;
  const auto values = ParsePrefsDump(dump.output);
  EXPECT_EQ(values.at("ActiveTime"), "1");
  // Only the ten characters of the date are compared; the time of day after them is left open.
  EXPECT_EQ(values.at("ScratchTicketTime").substr(0, 10), "2024-05-15");
  EXPECT_EQ(values.at("Tavrin_GamePanel"), "1");
}

TEST(CliTest, ASettingFileIsCheckedOnceARun) {
  TempFolder data;
  // Holds one good value, one of the wrong kind and one unknown language. The run must still exit
  // with 0: a bad setting is reported, not fatal.
  const auto setting = data.Write("setting.json", R"({"ad_open": false, "isDebug": 3, "defaultLanguage": "Klingon"})");
  const auto run = RunTavrin(
      With(kHeadless, {"--data-dir", (data.Path() / "store").string(), "--setting", setting.string(), "--frames", "5"}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Counts how often a text occurs in the output. Each search starts one character after the last
  // hit, so the loop moves on and ends at npos.
  const auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = run.output.find(text); at != std::string::npos; at = run.output.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("isDebug is not true or false"), 1u) << run.output;
  EXPECT_EQ(count("defaultLanguage \"Klingon\" is not English or Portuguese"), 1u) << run.output;
}

// A run on a given clock logs in its time from the first line to the run's last, across a restart.
TEST(CliTest, EveryLogLineOfARunOnAGivenClockCarriesThatClock) {
  TempFolder data;
  const auto script = data.Write("play.txt", "frames 30\nrestart\nframes 30\n");
  const auto run = RunTavrin(With(kHeadless, {"--data-dir", data.Path().string(), "--script", script.string()}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = engine::ReadFileText(data.Path() / "tavrin.log").value_or("");
  // This also guards the loop below: a missing log reads as an empty text, which has no lines to
  // check and would pass unnoticed.
  ASSERT_NE(log.find("from main to the end"), std::string::npos) << log;
  std::istringstream lines(log);
  // The prefix stops before the last digit of the seconds, so 14:30:00 to 14:30:09 all match. The
  // script's 60 frames take about one second of that. Searching backwards from position 0 can
  // match only at the start of the line.
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("2024-05-15 14:30:0", 0), 0u) << line;
}

TEST(CliTest, PrefsSetWritesAValueTheGameReads) {
  TempFolder data;
  ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.Path().string(), "Tavrin_Cash", "int", "1234"}).exitCode, 0);
  ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.Path().string(), "Note", "text", "a\tb"}).exitCode, 0);
  const auto values = StoredPrefs(data.Path());
  EXPECT_EQ(values.at("Tavrin_Cash"), "1234");
  // The expected text is a, a backslash, the letter t and b: the tab comes back in escaped form.
  EXPECT_EQ(values.at("Note"), "a\\tb") << "a tab inside a text must not break the line format";
  // The whole argument has to be a number. Leading digits are not enough, so 12x is refused with
  // exit code 2.
  const auto bad = RunTavrin({"prefs", "set", "--data-dir", data.Path().string(), "Tavrin_Cash", "int", "12x"});
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
  EXPECT_NE(bad.output.find("not a 32-bit integer"), std::string::npos);

  // The game itself shows what was set; a value of the wrong kind reads as the default and is named once.
  const auto script = data.Path() / "look.txt";
  // Rewrites the script with the expected amount and plays it in the same data folder, so the game
  // starts from whatever the last prefs call stored. The stream is a temporary that closes at the
  // end of its statement, so the script is complete before the game opens it. A different amount
  // on screen shows up as a non-zero exit code.
  const auto showsGold = [&](const std::string& gold) {
    std::ofstream(script) << "wait-until PopPanel_Terms/btn_Accept 30\nframes 30\nexpect-text rect_Top/btn_Gold/text_Gold " << gold << "\n";
    return RunTavrin(With(kHeadless, {"--data-dir", data.Path().string(), "--script", script.string()}));
  };
  ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.Path().string(), "Tavrin_Gold", "int", "4321"}).exitCode, 0);
  const auto set = showsGold("4321");
  EXPECT_EQ(set.exitCode, 0) << set.output;
  // Replaces the number under the same key with a text, so the next run has to fall back to the
  // default amount.
  ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.Path().string(), "Tavrin_Gold", "text", "abc"}).exitCode, 0);
  const auto wrongKind = showsGold(std::to_string(Constants::Default_GoldNum));
  EXPECT_EQ(wrongKind.exitCode, 0) << wrongKind.output;
  const std::string named = "Read Tavrin_Gold Error : stored as text, not as a number";
  const auto first = wrongKind.output.find(named);
  EXPECT_NE(first, std::string::npos) << wrongKind.output;
  // If the first search found nothing, first + 1 wraps to 0 and this check passes; the check above
  // has then already failed.
  EXPECT_EQ(wrongKind.output.find(named, first + 1), std::string::npos) << "once, not every frame";
}

// The README's example script plays to its end with the README's command line (its files go to the
// test's folder instead of /tmp/play).
TEST(CliTest, TheReadmeExampleScriptPlaysToItsEnd) {
  TempFolder data;
  std::string script = engine::ReadFileText(std::filesystem::path(TAVRIN_ASSETS_DIR).parent_path() / "examples/play.txt").value_or("");
  ASSERT_FALSE(script.empty());
  // The 9 is the length of "/tmp/play", so only the folder part of a path changes and the file
  // name after it stays.
  for (auto at = script.find("/tmp/play"); at != std::string::npos; at = script.find("/tmp/play", at)) {
    script.replace(at, 9, data.Path().string());
  }
  std::ofstream(data.Path() / "play.txt") << script;
  // The arguments are spelled out instead of taken from the shared set, because they follow the
  // README's command, with seed 1 and not 7.
  const auto run = RunTavrin({"--headless", "--data-dir", data.Path().string(), "--fixed-dt", "0.0166667", "--clock",
                              "2024-05-15 14:30:00", "--seed", "1", "--script", (data.Path() / "play.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "board.png"));
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "board.json"));
}

// The README's bot (examples/bot.sh) is one line for every configuration: in either package, ads on
// or off, it answers whatever the game shows next, the simulated ad and the first-launch guide included.
TEST(CliTest, TheReadmeBotPlaysEitherPackageAdsOnOrOff) {
  struct Case {
    bool packB;
    bool adsOn;
  };
  // The shipped settings are the base of every case, so the four runs differ only in the two
  // switches set below.
  const auto shipped =
      nlohmann::json::parse(ReadText(std::filesystem::path(TAVRIN_ASSETS_DIR) / "ConfigAssets/SettingDefaults.json"));
  const std::string botSource = ReadText(std::filesystem::path(TAVRIN_ASSETS_DIR).parent_path() / "examples/bot.sh");
  const auto from = botSource.find("line=\"");
  ASSERT_NE(from, std::string::npos) << "examples/bot.sh defines its line as line=\"...\"";
  // Cuts out the text between the quotes. The marker line=" is six characters long, so the text
  // starts at from + 6, and its length is the position of the closing quote less that start. A
  // quote inside the line would end it early.
  const std::string line = botSource.substr(from + 6, botSource.find('"', from + 6) - from - 6);
  std::string script;
  for (int i = 0; i < 600; ++i) script += line + "\n";
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.packB ? "package B" : "package A") + (c.adsOn ? ", ads on" : ", ads off"));
    // A new folder for each case keeps the progress and preferences of one configuration out of
    // the next.
    TempFolder data;
    auto setting = shipped;
    setting["defaultPackB"] = c.packB;
    setting["ad_open"] = c.adsOn;
    const auto run = PlayDeterministicRun(data.Path() / "store", data.Write("setting.json", setting.dump()),
                                          data.Write("bot.txt", script));
    EXPECT_EQ(run.run.exitCode, 0) << run.run.output;
    // Exit code 0 shows only that the script ran through; the counter must also have moved. A
    // missing key makes at() throw, which fails the test as well.
    EXPECT_GT(std::stoi(run.prefs.at("Tavrin_DiceTotalPlayTimes")), 0);
  }
}

// Without a display, or with one but no sound card, the player reads the game's own line about what
// is missing, not the libraries' probing (libwayland's "XDG_RUNTIME_DIR is invalid", ALSA's steps).
TEST(CliTest, AMissingDisplayOrSoundCardIsSaidInTheGamesOwnWords) {
  TempFolder data;
  // Both variables have to go, since a window could be opened through either X11 or Wayland. The
  // change is made in the test process and is not undone here.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const auto noDisplay = RunTavrin({"--data-dir", (data.Path() / "a").string(), "--frames", "5"});
  EXPECT_NE(noDisplay.exitCode, 0);
  EXPECT_NE(noDisplay.output.find("no display to open a window on"), std::string::npos) << noDisplay.output;
  EXPECT_EQ(noDisplay.output.find("XDG_RUNTIME_DIR"), std::string::npos) << noDisplay.output;
  // xvfb-run starts a virtual X server and sets DISPLAY for the command it runs, which makes up
  // for the variable removed above; -a picks a free server number, so that runs side by side do
  // not collide.
  const auto window = RunTavrin({"--data-dir", (data.Path() / "b").string(), "--frames", "30"}, "xvfb-run -a");
  EXPECT_EQ(window.exitCode, 0) << window.output;
  EXPECT_EQ(window.output.find("ALSA lib"), std::string::npos) << window.output;
}

TEST(CliTest, ConfigCheckPassesOnTheShippedAssetsAndFailsOnAMissingFolder) {
  const auto good = RunTavrin({"config", "check", "--assets", TAVRIN_ASSETS_DIR});
  EXPECT_EQ(good.exitCode, 0) << good.output;
  TempFolder empty;
  const auto bad = RunTavrin({"config", "check", "--assets", empty.Path().string()});
  // Faults in the assets give 1, which keeps them apart from the 2 that a bad argument or script
  // gives.
  EXPECT_EQ(bad.exitCode, 1) << bad.output;
  EXPECT_NE(bad.output.find("fault"), std::string::npos) << bad.output;
}

// One script with the result it must have. In the table below, 0 means the script played to its
// end, 2 that a command is unknown or malformed, and 3 that a well-formed command failed while the
// game ran.
struct ScriptCase {
  const char* name;
  const char* script;
  int exitCode;
  const char* message;  // expected in the output
};

class ScriptCases : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptCases, ExitCodesAndMessages) {
  TempFolder data;
  const ScriptCase& c = GetParam();
  const auto script = data.Write("play.txt", c.script);
  const auto run = RunTavrin(With(kHeadless, {"--data-dir", data.Path().string(), "--script", script.string()}));
  EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
  // The message may stand anywhere in the output, so a case can give just the telling part of a
  // line.
  EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptCases,
    ::testing::Values(
        ScriptCase{"UnknownCommand", "frames 2\nhop 3\n", 2, "play.txt:2: unknown command \"hop\""},
        ScriptCase{"BadNumber", "# set-up\nframes many\n", 2, "play.txt:2: frames needs one non-negative number"},
        ScriptCase{"EndlessFrames", "frames inf\n", 2, "play.txt:1: frames needs one non-negative number"},
        ScriptCase{"DragBeyondFloat", "drag Node 0 0 1e300 0 1\n", 2,
                   "play.txt:1: drag needs PATH X1 Y1 X2 Y2 SECONDS"},
        ScriptCase{"ClockBeyondTheCalendar", "clock +1e300\n", 2, "play.txt:1: clock needs +SECONDS"},
        ScriptCase{"MissingNode", "frames 2\ntap NoSuchButton\n", 3, "play.txt:2: tap NoSuchButton: no node named NoSuchButton"},
        ScriptCase{"WaitTimesOut", "wait-until NoSuchPanel 0.2\n", 3, "wait-until NoSuchPanel: not shown and reachable"},
        ScriptCase{"TapAnyTimesOut", "tap-any NoSuchButton NoSuchPanel/btn_Close 0.2\n", 3,
                   "play.txt:1: tap-any: none of the paths is shown and reachable after 0.2 s"},
        ScriptCase{"TapAnyWithOnlyATimeOut", "tap-any 5\n", 2, "play.txt:1: tap-any needs PATH..."},
        // A last path that only starts like a number ("nan", "inf") is a path, and the wait keeps its 10 s.
        ScriptCase{"TapAnyPathLikeANumber", "tap-any NoSuchButton nanny\n", 3,
                   "play.txt:1: tap-any: none of the paths is shown and reachable after 10 s"},
        ScriptCase{"TapAnyWaitsForTheTerms", "tap-any NoSuchButton PopPanel_Terms/btn_Accept\nframes 1\n", 0,
                   "tavrin: script finished: 2 commands"},
        ScriptCase{"ExpectTextMismatch", "frames 3\nexpect-text text_loading Loading...99%\n", 3,
                   "expected \"Loading...99%\", shows \"Loading...0%\""},
        ScriptCase{"ShowBeforeLoading", "show PopPanel_Cashout\n", 3,
                   "play.txt:1: show PopPanel_Cashout: the game has not finished loading"},
        ScriptCase{"ShowUnknownScreen", "wait-until PopPanel_Terms/btn_Accept 30\nshow PopPanel_Nope\n", 3,
                   "play.txt:2: show PopPanel_Nope: no such screen (known: GamePanelDice"},
        ScriptCase{"ShowUnknownView", "wait-until PopPanel_Terms/btn_Accept 30\nshow PopPanel_Exchange gold\n", 3,
                   "show PopPanel_Exchange: no view \"gold\""},
        ScriptCase{"ShowOpensTheView",
                   "wait-until PopPanel_Terms/btn_Accept 30\nshow PopPanel_Exchange token\n"
                   "wait-until PopPanel_Exchange/btn_Exchange_Amazon 5\n",
                   0, "tavrin: script finished: 3 commands"},
        ScriptCase{"RestartTakesNothing", "restart now\n", 2, "play.txt:1: restart takes nothing"},
        // A restart opens the game again: its loading screen starts over.
        ScriptCase{"RestartLoadsAgain",
                   "wait-until PopPanel_Terms/btn_Accept 30\ntap PopPanel_Terms/btn_Accept\nframes 5\nrestart\n"
                   "frames 3\nexpect-text LoadingPanel/text_loading Loading...0%\n",
                   0, "tavrin: script finished: 6 commands"},
        ScriptCase{"ExpectTextMatches", "frames 3\nexpect-text LoadingPanel/text_loading Loading...0%\nframes 2\n", 0,
                   "tavrin: script finished: 3 commands in 5 frames"}),
    test_support::CaseName());

TEST(CliTest, DumpAndScreenshotWorkWithoutADisplay) {
  TempFolder data;
  const auto dumpFile = data.Path() / "state.json";
  const auto shotFile = data.Path() / "loading.png";
  // 30 frames are half a second of game time, when the loading screen is still up; the dump check
  // below relies on that.
  const auto script = data.Write("play.txt", "frames 30\ndump " + dumpFile.string() + "\nscreenshot " +
                                                  shotFile.string() + "\n");
  const auto run = RunTavrin(With(kHeadless, {"--data-dir", data.Path().string(), "--script", script.string()}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string text = engine::ReadFileText(dumpFile).value_or("");
  // The closing quote in the search text makes the path end there, so a node with a longer name
  // cannot match.
  EXPECT_NE(text.find("LoadingPanel/text_loading\""), std::string::npos) << text;
  ASSERT_TRUE(std::filesystem::exists(shotFile));
  // The size limit rules out an empty or barely started image; it says nothing about what the
  // picture shows.
  EXPECT_GT(std::filesystem::file_size(shotFile), 1000u);
}

}  // namespace
}  // namespace tavrin
