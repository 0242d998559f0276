/*
 * Follows the game from its first frame: the loading bar and the hand-over to the menu, a late
 * advertising id answer, the daily reset at start and on return from the background, the effects
 * bound from the scene, and the log viewer's setting. Fixtures put saved values or settings in
 * place before the game starts, since the start acts on them. Tests then step frames or move the
 * session's clock and compare savers, scene nodes and captured log lines with what is expected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/platform/device.h"
#include "engine/platform/log.h"

#include "engine/ui/animation/particle_effect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/savers/ld_save.h"
#include "game/ui/menu_panel.h"
#include "game/ui/ui_manager.h"
#include "support/case_names.h"
#include "support/game_fixture.h"
#include "support/store_fixture.h"

namespace tavrin {
namespace {

using test_support::PrintTo;
using test_support::GameFixture;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Holds copies of the widgets' values, so a frame can still be examined after the panel is
// destroyed.
struct LoadingFrame {
  float bar;
  std::string text;
  std::string description;
};

// Records the bar and its text after every frame until the menu takes over.
std::vector<LoadingFrame> RunLoading(GameFixture& fixture, engine::Node* panel, int maxFrames,
                                     void (*frame)(GameFixture&)) {
  auto* slider = panel->FindInDescendants("slider_loading")->GetComponent<engine::Slider>();
  auto* text = panel->FindInDescendants("text_loading")->GetComponent<engine::TextLabel>();
  auto* description = panel->FindInDescendants("text_Des")->GetComponent<engine::TextLabel>();
  std::vector<LoadingFrame> frames;
  for (int i = 0; i < maxFrames && !TavrinManager::Instance->LoadEnd(); ++i) {
    frame(fixture);
    // The frame just run may have ended the loading. It is not recorded, so the last entry is the
    // last frame before the hand-over.
    if (TavrinManager::Instance->LoadEnd()) break;
    frames.push_back({slider->Value(), text->Text(), description->Text()});
  }
  return frames;
}

class LoadingTest : public GameFixture {
 public:
  // Gives RunLoading a plain function pointer. The cast holds because the callers pass a
  // LoadingTest or a fixture derived from it.
  static void OneFrame(GameFixture& fixture) { static_cast<LoadingTest&>(fixture).Frames(1); }
};

TEST_F(LoadingTest, PackageABarCreepsForFiveRealSecondsThenRushes) {
  engine::Node* panel = Find("LoadingPanel");
  ASSERT_NE(panel, nullptr);
  // 2000 frames are about 33 seconds, well above the five or so needed, so a bar that hangs still
  // ends the loop.
  const auto frames = RunLoading(*this, panel, 2000, &LoadingTest::OneFrame);
  ASSERT_FALSE(frames.empty());
  // Frame 1 starts the routine and waits; from frame 2 the bar grows by 0.001 a frame.
  EXPECT_EQ(frames[0].text, "Loading...0%");
  // Entry n holds n steps of 0.001: one step here, a hundred at entry 100.
  EXPECT_NEAR(frames[1].bar, 0.001f, 1e-6);
  EXPECT_NEAR(frames[100].bar, 0.100f, 1e-6);
  EXPECT_EQ(frames[100].text, "Loading...10%");
  // Five real seconds at 60 frames a second: speed 50 from then on.
  const auto rush = std::find_if(frames.begin() + 1, frames.end(),
                                 [&](const LoadingFrame& f) { return f.bar - (&f - 1)->bar > 0.04f; });
  // The slow bar grows by 0.001 a frame and the rush by 50 * 0.001 = 0.05, so a threshold of 0.04
  // parts them. The search starts at the second entry because each is compared with the one before
  // it.
  ASSERT_NE(rush, frames.end());
  // The index counts frames, so about 300 / 60 gives 5 seconds; the tolerance of 0.05 is three
  // frames.
  EXPECT_NEAR(static_cast<float>(rush - frames.begin()) / 60.0f, 5.0f, 0.05f);
  // 100 % shows for exactly one frame, then the menu takes over.
  EXPECT_EQ(frames.back().text, "Loading...100%");
  EXPECT_NE(frames[frames.size() - 2].text, "Loading...100%");
  EXPECT_TRUE(TavrinManager::Instance->LoadEnd());
  ASSERT_NE(UIManager::Instance->menuPanel, nullptr);
  EXPECT_NE(UIManager::Instance->CurrentGamePanel(), nullptr);
  Frames(1);
  EXPECT_EQ(Find("LoadingPanel"), nullptr) << "the loading panel destroys itself";
  EXPECT_EQ(frames[0].description, "") << "the description line is empty in package A";
}

// Holds every advertising id request until the test answers it, as a slow phone might.
class LateAnswerDevice final : public engine::Device {
 public:
  std::vector<AdvertisingIdCallback> pending;
  void RequestAdvertisingId(AdvertisingIdCallback callback) override { pending.push_back(std::move(callback)); }
  std::string SystemLanguage() const override { return "English"; }
  bool OpenURL(std::string_view) override { return false; }
  std::string PackageId() const override { return "com.example.test"; }
  std::string Version() const override { return "1.0.0"; }
};

class LateAdIdTest : public LoadingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LateAdIdTest, AnswerIsLoggedOnceWholeAndDroppedByAPanelThatIsGone) {
  const bool afterHandOver = GetParam();
  auto late = std::make_shared<LateAnswerDevice>();
  // Must be in place before the first frame, which is when the panel asks for the id.
  engine::Device::Install(late);
  Frames(1);
  ASSERT_FALSE(late->pending.empty()) << "the loading panel asks on its first frame";
  // Here the panel is destroyed while its callback is still held, so the answer arrives with its
  // owner gone.
  if (afterHandOver) {
    ASSERT_TRUE(RunUntilLoaded());
    Frames(1);
    ASSERT_EQ(Find("LoadingPanel"), nullptr);
  }
  // Capturing starts here, so that lines logged during loading do not count.
  engine::LogCapture log;
  for (const auto& answer : late->pending) answer("", false, "no id");
  // The loading panel and the attribution logger both ask at start; the answer is said once, whole.
  std::vector<std::string> results;
  for (const engine::LogLine& line : log.Lines()) {
    if (line.text.starts_with("结果：")) results.push_back(line.text);
  }
  // The flag prints as False and the empty id leaves its place blank. Comparing the whole list
  // also fails on a second copy of the line.
  EXPECT_EQ(results, std::vector<std::string>{"结果：Falseadid: error:no id"});
}

INSTANTIATE_TEST_SUITE_P(Answered, LateAdIdTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "AfterHandOver" : "WhileLoading"; });

class PackageBLoadingTest : public LoadingTest {
 protected:
  void Prepare(engine::PrefsStore& store) override { store.SetInt("Tavrin_PackB", 1); }
};

TEST_F(PackageBLoadingTest, PackageBFillsInAHundredFramesAndShowsTheNotice) {
  engine::Node* panel = Find("LoadingPanel");
  ASSERT_NE(panel, nullptr);
  const auto frames = RunLoading(*this, panel, 2000, &LoadingTest::OneFrame);
  // Read while the panel lives: it destroys itself once loading ends.
  ASSERT_FALSE(frames.empty());
  EXPECT_FALSE(frames.back().description.empty());
  // Frame 1 waits, frame 2 still runs at speed 1 (the speed is raised after the step), then 10 a frame.
  EXPECT_NEAR(frames[1].bar, 0.001f, 1e-6);
  EXPECT_NEAR(frames[2].bar, 0.011f, 1e-6);
  // The bar stands at 0.001 after frame 2 and gains 0.01 a frame from there, so 100 more steps
  // reach 1.001 and fill it: 2 + 100 = 102.
  EXPECT_EQ(frames.size(), 102u);
  EXPECT_EQ(frames.back().text, "Loading...100%");
}

// Starts the game with a saved reset stamp, a ticket count and three active days. An empty stamp
// leaves the store untouched and stands for a first launch.
class DailyResetTest : public GameFixture {
 protected:
  void Prepare(engine::PrefsStore& store) override {
    if (lastReset.empty()) return;
    store.SetString("ScratchTicketTime", lastReset);
    store.SetInt("Tavrin_ScratchToken", tickets);
    store.SetInt("ActiveTime", 3);
  }
  std::string lastReset;
  int tickets = 20;
};

TEST_F(DailyResetTest, FirstLaunchStampsResetsAndCountsTheFirstActiveDay) {
  Frames(1);
  EXPECT_EQ(SDKSaver::ActiveTime(), 1);
  EXPECT_EQ(ScratchSaver::ScratchTickets(), 20) << "the default 20 tickets get no top-up";
  EXPECT_EQ(ScratchSaver::ScratchTicketTime(), DefaultStart().ToString());
  EXPECT_EQ(LD_Save::PhoneTaskTip1(), 0);
  EXPECT_EQ(LD_Save::RefreshTask(), 1);
}

// A phone app sent to the background and brought back: what the player did is committed as it
// leaves (it may be killed there), and a day spent away runs the daily reset on its return, not
// only at the next start.
TEST_F(DailyResetTest, BackgroundSavesAndADayAwayRunsTheResetOnReturn) {
  Frames(1);
  ScratchSaver::ScratchTickets(3);
  // A write not yet committed, so that the pause has something to save.
  engine::PrefsStore::Current().SetInt("Probe", 7);
  const std::int64_t commits = session->Store().Commits();
  session->Pause();
  EXPECT_TRUE(session->Paused());
  EXPECT_EQ(session->Store().Commits(), commits + 1) << "the unsaved writes are committed on leaving";
  session->Resume();
  EXPECT_EQ(ScratchSaver::ScratchTicketTime(), DefaultStart().ToString()) << "back within the day: no reset";
  EXPECT_EQ(ScratchSaver::ScratchTickets(), 3);

  session->Pause();
  // A minute more than a day, which shows that the new stamp is the moment of return and not the
  // old stamp plus 24 hours.
  session->JumpClock(24 * 3600 + 60);
  session->Resume();
  EXPECT_FALSE(session->Paused());
  EXPECT_EQ(ScratchSaver::ScratchTicketTime(), DefaultStart().AddSeconds(24 * 3600 + 60).ToString());
  // 3 + 5 = 8: a stock below five gets five more, while five or more stays as it is.
  EXPECT_EQ(ScratchSaver::ScratchTickets(), 8) << "the daily top-up of a player with few tickets";
  EXPECT_EQ(SDKSaver::ActiveTime(), 2);
}

// The ledger plays both effects on a win; the manager must find them in the scene by name as it starts.
TEST_F(LoadingTest, ManagerBindsTheSceneCelebrationEffects) {
  for (const auto& [name, bound] : {std::pair{"ps_effectL", TavrinManager::Instance->ps_effectL},
                                    std::pair{"ps_effectR", TavrinManager::Instance->ps_effectR}}) {
    engine::Node* node = Find(name);
    ASSERT_NE(node, nullptr) << name;
    // Checked on its own because the comparison below would also pass with two nulls.
    EXPECT_NE(bound, nullptr) << name;
    EXPECT_EQ(bound, node->GetComponent<engine::ParticleEffect>()) << name;
  }
  EXPECT_NE(TavrinManager::Instance->ps_effectL, TavrinManager::Instance->ps_effectR);
}

// A saved stamp and ticket count, with what the start must make of them.
struct ResetCase {
  const char* name;
  const char* lastReset;
  int tickets;
  bool runs;
  int ticketsAfter;
  const char* error = nullptr;  // the start of the error logged, if any
};

class DailyResetCases : public DailyResetTest, public ::testing::WithParamInterface<ResetCase> {
 protected:
  // Set in the constructor because Prepare reads both fields later, while the game is being set
  // up.
  DailyResetCases() {
    lastReset = GetParam().lastReset;
    tickets = GetParam().tickets;
  }
  // Being a member, it captures from before SetUp and so also sees errors logged during the start.
  engine::LogCapture log;
};

// The age of the stamp decides: 23 hours waits and exactly 24 runs. A stamp 19.5 hours ahead of
// the clock waits too, but one 24 hours and a minute ahead runs the reset and logs an error, so a
// clock put back cannot hold it off for long.
TEST_P(DailyResetCases, RunsOncePerTwentyFourHours) {
  const ResetCase& c = GetParam();
  Frames(1);
  // The store was given 3 active days, and a reset adds one.
  EXPECT_EQ(SDKSaver::ActiveTime(), c.runs ? 4 : 3);
  EXPECT_EQ(ScratchSaver::ScratchTickets(), c.ticketsAfter);
  // A reset stamps the present. A start that comes too early leaves the stored text alone, so
  // frequent starts do not push the next reset back.
  EXPECT_EQ(ScratchSaver::ScratchTicketTime(), c.runs ? DefaultStart().ToString() : std::string(c.lastReset));
  if (c.error) {
    EXPECT_THAT(test_support::ErrorTexts(log), Contains(StartsWith(c.error)));
  } else {
    EXPECT_THAT(test_support::ErrorTexts(log), IsEmpty());
  }
}

// The fixture's clock starts at 2024-05-15 14:30:00.
INSTANTIATE_TEST_SUITE_P(Stamps, DailyResetCases,
                         ::testing::Values(
                             ResetCase{"TwentyThreeHoursAgo", "2024-05-14 15:30:00", 4, false, 4},
                             ResetCase{"TwentyFourHoursAgo", "2024-05-14 14:30:00", 4, true, 9},
                             ResetCase{"FiveTicketsStay", "2024-05-13 08:00:00", 5, true, 5},
                             ResetCase{"TwentyHoursAhead", "2024-05-16 10:00:00", 4, false, 4},
                             ResetCase{"ClockPutBack", "2024-05-16 14:31:00", 4, true, 9,
                                       "Read ScratchTicketTime Error : stamp \"2024-05-16 14:31:00\" is "
                                       "more than a day ahead of the clock; the daily reset runs now."},
                             ResetCase{"UnreadableIsDue", "not a date", 2, true, 7,
                                       "Read ScratchTicketTime Error : stored text"}),
                         test_support::CaseName());

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// Starts the game from a settings file whose isDebug value is the test's parameter.
class ReporterTest : public test_support::GameFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The order matters: the shipped settings are chosen first, isDebug is then changed in that
    // file, and the game starts last.
    UseShippedSettingsWithAds(true);
    nlohmann::json setting = nlohmann::json::parse(*engine::ReadFileText(settingFile));
    setting["isDebug"] = GetParam();
    // The unnamed stream closes at the end of this statement, so the file is completely written
    // before the game starts.
    std::ofstream(settingFile) << setting.dump();
    GameFixture::SetUp();
  }
};

TEST_P(ReporterTest, TheLogViewerFollowsTheDebugSetting) {
  engine::Node* reporter = Find("Reporter");
  ASSERT_NE(reporter, nullptr);
  EXPECT_EQ(reporter->IsShown(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Setting, ReporterTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Debug" : "Release"; });

}  // namespace
}  // namespace tavrin
