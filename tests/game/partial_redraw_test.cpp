// The classic fault of drawing only what changed is a stale region: a place where something was,
// or changed, that no redraw reached. This plays the real game through its loading screen, rolls,
// side games, pop-ups opening and closing and the lucky draw, drawing every frame by partial
// redraws as a window does, and holds the kept frame against the same scene drawn whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/render/sdl_canvas.h"
#include "engine/render/window.h"
#include "engine/ui/scene_draw.h"
#include "game/ui/screen_types.h"
#include "game/core/savers/sdk_saver.h"
#include "game/ui/ui_manager.h"
#include "support/frame_compare.h"
#include "support/game_fixture.h"

namespace tavrin {
namespace {

using test_support::GameFixture;

// Each kind of target: the software renderer's own surface, and the GPU renderer's target texture
// offscreen and in a window on a display (left out without one).
class PartialRedrawPlayTest : public GameFixture, public ::testing::WithParamInterface<engine::WindowMode> {
 protected:
  void Prepare(engine::PrefsStore& store) override {
    ThroughSavers(store, [] {
      StoreAPlayerPastTheGuides();
      SDKSaver::PackB(true);  // the lucky draw is package B's
    });
  }

  void SetUp() override {
    GameFixture::SetUp();
    if (GetParam() == engine::WindowMode::Onscreen && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    partial = engine::Window::Open({"Tavrin", 540, 960, GetParam(), false});
    whole = engine::Window::Open({"Tavrin", 540, 960, GetParam(), false});
    if (!partial || !whole || partial->Mode() != GetParam()) GTEST_SKIP() << "no window of this kind here";
  }

  void TearDown() override {
    partial.reset();
    whole.reset();
    GameFixture::TearDown();
  }

  // Frames as the window runs them. The reference canvas draws every frame too, so that it picks
  // the same textures (a sprite's rasterised size follows its recent frames); every `checkEvery`th
  // frame it draws whole and the two are compared (fewer with a GPU renderer, whose reads of the
  // frame cost most of the test).
  void Play(int frames, int checkEvery = 0) {
    if (checkEvery == 0) checkEvery = GetParam() == engine::WindowMode::Surface ? 3 : 9;
    for (int i = 0; i < frames && !HasFatalFailure(); ++i) {
      session->Tick(kFrame);
      const bool check = ++frame % checkEvery == 0;
      if (check) whole->Canvas().Invalidate();
      for (engine::Window* window : {partial.get(), whole.get()}) {
        window->Canvas().BeginFrame();
        engine::DrawScene(session->Scene(), window->Canvas());
        window->Canvas().EndFrame();
      }
      if (check) Compare();
    }
  }

  void Compare() {
    engine::SdlCanvas& reference = whole->Canvas();
    const test_support::FrameDifference difference = test_support::CompareFrames(
        test_support::ReadCanvasFrame(partial->Canvas()), test_support::ReadCanvasFrame(reference), 0);
    ++compared;
    if (difference.pixels == 0) return;
    // Both pictures, to look at.
    const std::filesystem::path shots = test_support::TestScratchPath("tavrin-partial-redraw");
    partial->SaveScreenshot(shots / "partial.png");
    whole->SaveScreenshot(shots / "whole.png");
    FAIL() << "frame " << frame << " (" << step << "): " << difference << "; see " << shots.string();
  }

  // Taps the first of `paths` that a finger can reach now; the play goes on without it otherwise.
  void TapAny(std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
      engine::Node* node = Find(path);
      if (node && node->IsShownInHierarchy() && session->Input().IsReachable(*node)) {
        session->Input().Tap(node->WorldBounds().Center());
        return;
      }
    }
  }

  void CloseEveryPopUp() {
    for (int i = 0; i < 20 && !UIManager::Instance->PopStack().empty(); ++i) {
      UIManager::Instance->CloseTopPopPanelAsync();
      Play(40);
    }
  }

  std::unique_ptr<engine::Window> partial, whole;
  int frame = 0, compared = 0;
  std::string step = "loading";
};

TEST_P(PartialRedrawPlayTest, EveryFrameOfRealPlayEqualsAWholeRedraw) {
  for (int i = 0; i < 2000 && !TavrinManager::Instance->LoadEnd() && !HasFatalFailure(); ++i) Play(1, 21);
  ASSERT_TRUE(TavrinManager::Instance->LoadEnd());
  step = "board";
  Play(60);
  CloseEveryPopUp();
  for (int roll = 0; roll < 2; ++roll) {
    step = "roll " + std::to_string(roll);
    DiceSaver::DiceLife(20);
    TapAny({"BtnRoll"});
    Play(240);
    CloseEveryPopUp();
  }
  const struct {
    GamePanelType panel;
    const char* name;
    const char* control;
  } games[] = {{GamePanelType::ScratchPanel, "scratch", "btn_Scratch"},
               {GamePanelType::SlotsPanel, "slots", "btn_Spin"},
               {GamePanelType::WheelPanel, "wheel", "btn_Speedup"}};
  for (const auto& game : games) {
    step = game.name;
    ASSERT_TRUE(UIManager::Instance->ShowGamePanel(game.panel));
    Play(60);
    if (game.panel == GamePanelType::ScratchPanel) {
      session->Input().Drag({-300, 0}, {300, 150}, 0.5f);
      Play(60);
    }
    TapAny({game.control});
    Play(180);
    CloseEveryPopUp();
  }
  ASSERT_TRUE(UIManager::Instance->ShowGamePanel(GamePanelType::DicePanel));
  for (const PopPanelType popUp : {PopPanelType::SettingPanel, PopPanelType::SignPanel, PopPanelType::ExchangePanel,
                                   PopPanelType::LD_Main}) {
    step = "pop-up " + std::to_string(static_cast<int>(popUp));
    UIManager::Instance->ShowPopPanelAsync(popUp);
    Play(90);
    if (popUp == PopPanelType::LD_Main) {
      TapAny({"btn_start"});
      Play(240);
    }
    step += " closing";
    CloseEveryPopUp();
    Play(30);
  }
  EXPECT_GT(compared, 200);
  const engine::CanvasStats stats = partial->Canvas().Stats();
  // Drawing only what changed: a frame of this busy tour (rolls, spins, pop-ups coming and going)
  // redraws a part of the canvas, not all of it. (The software surface redraws more: its areas
  // grow to whole stretched draws.)
  if (GetParam() != engine::WindowMode::Surface) {
  EXPECT_LT(double(stats.pixelsRedrawn) / double(stats.framesDrawn), 0.5 * 540 * 960);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, PartialRedrawPlayTest,
                         ::testing::Values(engine::WindowMode::Surface, engine::WindowMode::Offscreen,
                                           engine::WindowMode::Onscreen),
                         [](const ::testing::TestParamInfo<engine::WindowMode>& target) {
                           switch (target.param) {
                             case engine::WindowMode::Surface: return "Surface";
                             case engine::WindowMode::Offscreen: return "Offscreen";
                             case engine::WindowMode::Onscreen: return "Window";
                           }
                           return "";
                         });

}  // namespace
}  // namespace tavrin
