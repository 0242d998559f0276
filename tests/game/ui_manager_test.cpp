/*
 * Drives the panel manager in a scene of its own, on tiny templates written to a scratch folder,
 * so it needs no shipped asset. Stub pop-ups append their enter, exit, pause and resume to a
 * trace; a test asks for shows and closes, ticks the scene until the queue is idle, then compares
 * the trace, the pop-up stack and the logged warnings. Enter and exit are routines spread over
 * frames, so most results are read after the frames they need. A reduced game manager supplies the
 * guide state that holds shows back, and a second stub runs the standard fade.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "engine/res/component_registry.h"
#include "engine/res/paths.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/ui/group.h"
#include "engine/ui/ui_components.h"
#include "game/core/savers/app_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/ui_manager.h"
#include "support/scratch_path.h"

namespace tavrin {
namespace {

// The component registry builds the panels, so they are handed no reference to the fixture and
// reach its trace through this pointer. While it is null, Record drops its line.
std::vector<std::string>* g_trace = nullptr;

// A pop-up that writes its lifecycle into the trace; its enter and exit each take two frames.
class RecordingPanel : public UIBase {
 public:
  // The two frames between the lines make an overlap visible: a second panel started too early
  // would put its enter line between this panel's "enter" and "entered".
  engine::Routine OnEnter() override {
    Record("enter " + Name());
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    Record("entered " + Name());
  }
  engine::Routine OnExit() override {
    Record("exit " + Name());
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    Record("exited " + Name());
  }
  void OnPause() override { Record("pause " + Name()); }
  void OnResume() override { Record("resume " + Name()); }

 private:
  std::string Name() const { return GetNode()->Name(); }
  static void Record(std::string line) {
    if (g_trace) g_trace->push_back(std::move(line));
  }
};

// A pop-up that runs the standard fade.
class FadingPanel : public UIBase {
 public:
  engine::Routine OnEnter() override { co_await StartRoutine(PopFadeIn(nullptr)); }
  engine::Routine OnExit() override { co_await StartRoutine(PopFadeOut(nullptr)); }
  void OnPause() override {}
  void OnResume() override {}
};

// Stands in for the game manager: only its guide flags matter to the panel manager.
class GuideFlags : public TavrinManager {
 protected:
  // Publishes itself as Instance without calling the base OnCreate; the empty OnFirstFrame keeps
  // the base start-up from running as well. The guide methods the tests call are the inherited
  // ones.
  void OnCreate() override { Instance = this; }
  void OnFirstFrame() override {}
};

class UIManagerTest : public ::testing::Test {
 protected:
  // The templates, the assets path and the component types must be in place before a test asks for
  // its first panel. ASSERT_TRUE leaves this method at once when the store cannot be opened, so
  // the lines after it can rely on a store.
  void SetUp() override {
    assets = test_support::TestScratchPath("tavrin-ui");
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets / "Prefabs/PopPanels");
    std::filesystem::create_directories(assets / "Prefabs/GamePanels");
    for (const char* name : {"PopPanel_Sign", "PopPanel_Setting", "PopPanel_Tips", "PopPanel_Rateus", "PopPanel_Phone"}) {
      WriteTemplate(std::string("Prefabs/PopPanels/") + name, name, "RecordingPanel");
    }
    WriteTemplate("Prefabs/PopPanels/PopPanel_Terms", "PopPanel_Terms", "FadingPanel");
    WriteTemplate("Prefabs/GamePanels/GamePanelDice", "GamePanelDice", "RecordingPanel");
    WriteTemplate("Prefabs/GamePanels/GamePanelSlots", "GamePanelSlots", "RecordingPanel");
    engine::Paths::SetAssets(assets);
    engine::RegisterUiComponents();
    // The name must match the "type" that WriteTemplate puts into the JSON. The cast makes the
    // lambda return the base pointer instead of the panel's own type.
    engine::ComponentRegistry::Register("RecordingPanel", [](engine::Node& node, const nlohmann::json&, std::string&) {
      return static_cast<engine::Component*>(node.AddComponent<RecordingPanel>());
    });
    engine::ComponentRegistry::Register("FadingPanel", [](engine::Node& node, const nlohmann::json&, std::string&) {
      return static_cast<engine::Component*>(node.AddComponent<FadingPanel>());
    });
    auto opened = engine::SqlitePrefsStore::Open(assets / "prefs.db");
    ASSERT_TRUE(opened.store) << opened.error;
    store = std::move(opened.store);
    engine::PrefsStore::SetCurrent(store.get());
    g_trace = &trace;

    engine::Node* root = scene.Root().CreateChild("Root");
    for (const char* name : {"GamePanelRoot", "MenuPanelRoot", "PopPanelRoot"}) root->CreateChild(name);
    flags = root->AddComponent<GuideFlags>();
    ui = root->AddComponent<UIManager>();
    // The roots are passed by position, so the order of the names in the loop above decides which
    // node holds which kind of panel.
    ui->Init(root->Child(0), root->Child(1), root->Child(2));
  }

  // The scene is a member and outlives TearDown, so the trace is unhooked first and later calls
  // from its panels are dropped.
  void TearDown() override {
    g_trace = nullptr;
    std::filesystem::remove_all(assets);
  }

  // The folder of `path` must exist already, as the stream does not create it. Content has to stay
  // the second child, because the fade test reaches it as Child(1).
  void WriteTemplate(const std::string& path, const std::string& name, const std::string& panel) {
    std::ofstream(assets / (path + ".json"))
        << R"({"name": ")" << name << R"(", "stretch": true, "components": [{"type": "Group", "interactable": false}, {"type": ")" << panel
        << R"("}], "children": [{"name": "Backdrop", "stretch": true}, {"name": "Content"}]})";
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Tick(1.0f / 60);
  }
  // Runs frames until the task queue has been worked off.
  void Settle() {
    // The limit of 200 frames turns a queue that never empties into failed expectations instead of
    // a hang.
    for (int i = 0; i < 200 && ui->IsTaskRunning(); ++i) Frames(1);
  }

  std::filesystem::path assets;
  std::unique_ptr<engine::SqlitePrefsStore> store;
  std::vector<std::string> trace;
  // Declared after the store and the trace, so it is destroyed before them and its panels outlive
  // neither.
  engine::Scene scene;
  GuideFlags* flags = nullptr;
  UIManager* ui = nullptr;
};

// Both requests are made before any frame has run. The first panel is paused only once it has
// fully entered, and the second enters after that.
TEST_F(UIManagerTest, RequestsOfOneFrameRunInOrderEachWaitingForThePreviousEnter) {
  ui->ShowPopPanelAsync(PopPanelType::SignPanel);
  ui->ShowPopPanelAsync(PopPanelType::SettingPanel);
  Settle();
  EXPECT_EQ(trace, (std::vector<std::string>{"enter PopPanel_Sign", "entered PopPanel_Sign", "pause PopPanel_Sign",
                                             "enter PopPanel_Setting", "entered PopPanel_Setting"}));
  ASSERT_EQ(ui->PopStack().size(), 2u);
  EXPECT_EQ(ui->PopStack().back()->GetNode()->Name(), "PopPanel_Setting");
}

// With Sign, Setting and Tips stacked in that order, closing Sign takes Tips off first. A covered
// panel is resumed when the one above it has gone, even though its own exit follows at once.
TEST_F(UIManagerTest, ClosingACoveredPopupClosesEverythingAboveItFrontToBack) {
  for (auto type : {PopPanelType::SignPanel, PopPanelType::SettingPanel, PopPanelType::Tips}) {
    ui->ShowPopPanelAsync(type);
  }
  Settle();
  trace.clear();
  ui->ClosePopPanelAsync(PopPanelType::SignPanel);
  Settle();
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "exit PopPanel_Tips", "exited PopPanel_Tips", "resume PopPanel_Setting", "exit PopPanel_Setting",
                       "exited PopPanel_Setting", "resume PopPanel_Sign", "exit PopPanel_Sign", "exited PopPanel_Sign"}));
  EXPECT_TRUE(ui->PopStack().empty());
}

// Six requests are refused: a show of a panel already shown, a close of one never loaded, three
// shows of types without a template path, and a close of one loaded but no longer shown. The two
// refused closes have different texts, and the exact count at the end rules out further warnings.
TEST_F(UIManagerTest, RefusedRequestsAreLoggedAndDropped) {
  engine::LogCapture log;
  ui->ShowPopPanelAsync(PopPanelType::SignPanel, std::any(1));
  Settle();
  ui->ShowPopPanelAsync(PopPanelType::SignPanel, std::any(2));
  ui->ClosePopPanelAsync(PopPanelType::Rateus);
  for (auto type : {PopPanelType::ExchangePanel, PopPanelType::ShopPanel, PopPanelType::Random}) {
    ui->ShowPopPanelAsync(type);
  }
  Settle();
  ui->ClosePopPanelAsync(PopPanelType::SignPanel);
  Settle();
  ui->ClosePopPanelAsync(PopPanelType::SignPanel);
  Settle();
  using engine::LogLevel;
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Show PopPanel-4 Error : panel has showed."));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Close PopPanel-16 Error : panel has not loaded or show."));
  for (int n : {6, 10, 11}) {
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Show PopPanel-" + std::to_string(n) +
                                                    " Error : panelPathDic content is null or empty."));
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Close PopPanel-4 Error : panel has not show."));
  EXPECT_EQ(log.Count(LogLevel::Warning), 6u);
}

// The second show is refused as in the test above, yet the panel on the stack now holds 2 instead
// of 1. Code that reads Data() later sees the newest payload.
TEST_F(UIManagerTest, ARefusedShowStillLeavesItsPayload) {
  ui->ShowPopPanelAsync(PopPanelType::SignPanel, std::any(1));
  Settle();
  ui->ShowPopPanelAsync(PopPanelType::SignPanel, std::any(2));
  Settle();
  EXPECT_EQ(std::any_cast<int>(ui->PopStack().back()->Data()), 2);
}

// Milestones reached at once each ask for the phone-prize reminder; none of them may be lost.
TEST_F(UIManagerTest, RemindersAskedForTogetherShowOneAfterTheOther) {
  // The requests are made together, before the first reminder is up. The first one shows and the
  // other two wait, and the zero warnings at the end prove that none was refused.
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) ui->ShowPopPanelAsync(PopPanelType::PhonePanel);
  Settle();
  for (int left = 3; left > 0; --left) {
    SCOPED_TRACE(left);
    ASSERT_EQ(ui->PopStack().size(), 1u) << "one reminder at a time";
    trace.clear();
    ui->ClosePopPanelAsync(PopPanelType::PhonePanel);
    Settle();
    // With 3 or 2 left, the close is followed by the enter of the next reminder within the same
    // Settle. With 1 left nothing waits any more, so the trace ends at the exit.
    std::vector<std::string> expected = {"exit PopPanel_Phone", "exited PopPanel_Phone"};
    if (left > 1) expected.insert(expected.end(), {"enter PopPanel_Phone", "entered PopPanel_Phone"});
    EXPECT_EQ(trace, expected);
  }
  EXPECT_TRUE(ui->PopStack().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// On an empty stack the call returns false and must queue nothing, so the queue is still idle
// right after it.
TEST_F(UIManagerTest, CloseTopNeedsAShownPopup) {
  EXPECT_FALSE(ui->CloseTopPopPanelAsync());
  EXPECT_FALSE(ui->IsTaskRunning());
  ui->ShowPopPanelAsync(PopPanelType::Tips);
  Settle();
  EXPECT_TRUE(ui->CloseTopPopPanelAsync());
  Settle();
  EXPECT_TRUE(ui->PopStack().empty());
}

TEST_F(UIManagerTest, ShowsWaitWhileAGuideRunsClosesDoNot) {
  ui->ShowPopPanelAsync(PopPanelType::SignPanel);
  Settle();
  flags->StartGuide();
  ui->ShowPopPanelAsync(PopPanelType::Tips);
  ui->ShowPopPanelAsync(PopPanelType::Rateus);
  // Twenty frames would be ample for both shows, whose enters take two frames each, so a stack of
  // one means they were held back and not merely slow.
  Frames(20);
  EXPECT_EQ(ui->PopStack().size(), 1u) << "show requests stay pending during a guide";
  flags->HaltGuide();
  Settle();
  ASSERT_EQ(ui->PopStack().size(), 3u);
  EXPECT_EQ(ui->PopStack()[1]->GetNode()->Name(), "PopPanel_Tips");
  EXPECT_EQ(ui->PopStack()[2]->GetNode()->Name(), "PopPanel_Rateus");
}

// Queueing a guide does not start it; the close of a pop-up does. Sign stays on the stack here, so
// an empty stack is not a condition.
TEST_F(UIManagerTest, AClosingPopupRaisesThePendingGuide) {
  ui->ShowPopPanelAsync(PopPanelType::SignPanel);
  ui->ShowPopPanelAsync(PopPanelType::Tips);
  Settle();
  flags->QueueGuide(GuideType::DiceGuide);
  ui->ClosePopPanelAsync(PopPanelType::Tips);
  Settle();
  EXPECT_TRUE(flags->IsGuide()) << "raised although another pop-up is still shown";
}

// Every order in which a guide, two shows and two closes can be asked for, one frame apart, a few
// frames apart or all at once, above a pop-up that stays until the player closes it last (the reward
// that the reminder of a guide queues behind). The player finishes a guide as soon as the menu is
// back, as the menu's resume starts it. Whatever the order, the queue works itself off.
TEST_F(UIManagerTest, EveryOrderOfAGuideTwoShowsAndTwoClosesDrains) {
  // The trace is switched off because 120 orders with 3 gaps each make 360 runs, and this test
  // looks at the queue and the stack instead.
  g_trace = nullptr;
  enum Step { Guide, ShowA, ShowB, CloseA, CloseB };
  const char* const names[] = {"guide", "show A", "show B", "close A", "close B"};
  constexpr PopPanelType under = PopPanelType::SignPanel, a = PopPanelType::SettingPanel, b = PopPanelType::Rateus;
  int guideFrames = 0;
  // Counts the frames in which a guide is up and no pop-up is shown, and finishes the guide on the
  // third. Frames with a pop-up on the stack are skipped without resetting the count.
  auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (!flags->IsGuide() || !ui->PopStack().empty()) continue;
      if (++guideFrames < 3) continue;
      guideFrames = 0;
      flags->FinishGuide();
    }
  };
  // next_permutation visits all 120 orders only when it starts from the sorted one, so this list
  // must stay in the order of the enum.
  std::vector<Step> order = {Guide, ShowA, ShowB, CloseA, CloseB};
  do {
    for (int gap : {0, 1, 8}) {
      std::string story = "gap " + std::to_string(gap) + ":";
      for (Step step : order) story += std::string(" ") + names[step];
      SCOPED_TRACE(story);
      ui->ShowPopPanelAsync(under);
      play(10);
      for (Step step : order) {
        switch (step) {
          case Guide: flags->QueueGuide(GuideType::DiceGuide); break;
          case ShowA: ui->ShowPopPanelAsync(a); break;
          case ShowB: ui->ShowPopPanelAsync(b); break;
          case CloseA: ui->ClosePopPanelAsync(a); break;
          case CloseB: ui->ClosePopPanelAsync(b); break;
        }
        // A gap of 0 runs no frame, so all five steps land in the queue together.
        play(gap);
      }
      ui->ClosePopPanelAsync(under);
      play(200);
      ASSERT_FALSE(ui->IsTaskRunning()) << ui->PendingTaskCount() << " requests never ran";
      // What a late show left open goes before the next order starts.
      if (!ui->PopStack().empty()) {
        flags->QueueGuide(GuideType::Null);
        // All three are asked to close whether shown or not; a close that does not apply is logged
        // and dropped.
        for (auto type : {under, a, b}) ui->ClosePopPanelAsync(type);
        play(50);
      }
      ASSERT_TRUE(ui->PopStack().empty());
      // A guide still running would hold back the shows of the next round.
      flags->HaltGuide();
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

// Game panels replace one another inside the call itself: the trace already holds the exit of the
// old panel and the enter of the new one before another frame runs.
TEST_F(UIManagerTest, GamePanelsSwitchWithoutTheQueueAndRecordTheCurrentOne) {
  EXPECT_TRUE(ui->ShowGamePanel(GamePanelType::DicePanel));
  // Lets the two-frame enter finish, so that no late "entered" line lands in the cleared trace.
  Frames(3);
  trace.clear();
  EXPECT_FALSE(ui->ShowGamePanel(GamePanelType::DicePanel));
  EXPECT_TRUE(trace.empty());
  // Stores a wrong value on purpose, so that the 1 read back can only come from the call that
  // returned false.
  APPSaver::Current_GamePanel(0);
  EXPECT_FALSE(ui->ShowGamePanel(GamePanelType::DicePanel));
  EXPECT_EQ(APPSaver::Current_GamePanel(), 1) << "written even when nothing changes";
  EXPECT_TRUE(ui->ShowGamePanel(GamePanelType::SlotsPanel));
  EXPECT_EQ(trace, (std::vector<std::string>{"exit GamePanelDice", "enter GamePanelSlots"}));
  engine::LogCapture log;
  // SetUp writes no template for the wheel, so loading fails and the slots panel has to stay
  // current.
  EXPECT_FALSE(ui->ShowGamePanel(GamePanelType::WheelPanel));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Show GamePanel-WheelPanel Error : template "
                                                    "Prefabs/GamePanels/GamePanelWheel could not be loaded."));
  EXPECT_EQ(ui->CurrentGamePanel()->GetNode()->Name(), "GamePanelSlots");
}

TEST_F(UIManagerTest, PopFadeInGrowsAThirtiethAFrameAndEndsExactlyAtFullSize) {
  ui->ShowPopPanelAsync(PopPanelType::Terms);
  // Found before any frame has run: with an idle queue the request builds the panel and starts its
  // enter at once.
  engine::Node* panel = scene.Find("PopPanel_Terms");
  ASSERT_NE(panel, nullptr);
  const engine::Group* group = panel->GetComponent<engine::Group>();
  engine::Node* content = panel->Child(1);
  EXPECT_FLOAT_EQ(content->LocalScale().x, 0.8f);
  EXPECT_TRUE(group->blocksInput) << "the panels below stop taking taps at once";
  // The request ran outside a frame: the frame of the start is the one without growth.
  Frames(1);
  EXPECT_NEAR(content->LocalScale().x, 0.8f + 1.0f / 30, 1e-5);
  EXPECT_NEAR(group->alpha, 0.8f + 1.0f / 30, 1e-5);
  EXPECT_FALSE(group->interactable) << "its own controls wait for full size";
  // Growing from 0.8 to 1.0 by 1/30 a frame takes six frames. This makes seven in all, and the
  // exact comparisons show that the value stops at 1 instead of overshooting.
  Frames(6);
  EXPECT_EQ(content->LocalScale().x, 1.0f);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
  ui->ClosePopPanelAsync(PopPanelType::Terms);
  Frames(1);
  EXPECT_FALSE(group->interactable);
  Settle();
  // The close ends at scale 0.8 but alpha 0, so the two do not mirror the fade in. Reading them
  // here relies on the closed panel's node staying alive.
  EXPECT_EQ(content->LocalScale().x, 0.8f);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->blocksInput);
}

}  // namespace
}  // namespace tavrin
