// The dice board's busiest moments against the bare SDL floor, in one run: a frame (update and
// draw) while the bee hops, and a frame while the dice slots reels spin. Offscreen, real assets; only
// the frames of those moments are timed, the roll or the pop-up that leads to them is not.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/bare_sdl.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/fake_http_client.h"
#include "engine/render/sdl_canvas.h"
#include "engine/render/window.h"
#include "engine/scene/node_query.h"
#include "engine/ui/scene_draw.h"
#include "game/core/game_session.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/games/dice/pop_panel_dice_slots.h"
#include "game/ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;

class DiceBoardUnderTest {
 public:
  bool Start(benchmark::State& state) {
    engine::Device::Install(std::make_shared<engine::FakeDevice>());
    engine::HttpClient::Install(std::make_shared<engine::FakeHttpClient>());
    engine::AudioDevice::Install(std::make_unique<engine::SilentAudioDevice>());
    engine::WindowOptions options;
    options.mode = engine::WindowMode::Offscreen;
    options.vsync = false;
    window_ = engine::Window::Open(options);
    if (!window_) {
      state.SkipWithError("no offscreen window");
      return false;
    }
    fs::remove_all(dataDir_);
    tavrin::SessionOptions sessionOptions;
    sessionOptions.assetsDir = TAVRIN_ASSETS_DIR;
    sessionOptions.dataDir = dataDir_;
    sessionOptions.clockStart = engine::DateTime::FromCivil(2024, 5, 15, 14, 30, 0);
    sessionOptions.seed = 1;
    std::string error;
    session_ = tavrin::GameSession::Start(sessionOptions, error);
    if (!session_) {
      state.SkipWithError(error.c_str());
      return false;
    }
    for (int i = 0; i < 1200 && !tavrin::TavrinManager::Instance->loadEnd; ++i) Frame();
    state.SetLabel(window_->RendererName());
    return true;
  }

  ~DiceBoardUnderTest() {
    session_.reset();
    window_.reset();
    fs::remove_all(dataDir_);
  }

  void Frame() {
    session_->Tick(1.0f / 60);
    engine::SdlCanvas& canvas = window_->Canvas();
    canvas.BeginFrame();
    engine::DrawScene(session_->Scene(), canvas);
    canvas.EndFrame();
    bench_support::FinishFrame(window_->Renderer());
  }

  engine::Node* Find(const std::string& path) {
    const std::vector<engine::Node*> nodes = engine::FindNodesByPath(session_->Scene().Root(), path);
    return nodes.empty() ? nullptr : nodes[0];
  }

  // Closes every pop-up (the landing's reward, the terms and the reward their exits offer) until
  // half a second passes with none, so the board is idle again.
  void ClearPopUps() {
    tavrin::UIManager& ui = *tavrin::UIManager::Instance;
    for (int i = 0, quiet = 0; i < 1200 && quiet < 30; ++i) {
      const bool idle = ui.PopStack().empty() && ui.PendingTaskCount() == 0;
      if (!idle && ui.PendingTaskCount() == 0) ui.CloseTopPopPanelAsync();
      quiet = idle ? quiet + 1 : 0;
      Frame();
    }
  }

  // Frames until `path` can be tapped, then taps it; false if it never could be.
  bool TapWhenReachable(const std::string& path) {
    for (int i = 0; i < 600; ++i) {
      engine::Node* node = Find(path);
      if (node && node->IsShownInHierarchy() && session_->Input().IsReachable(*node)) {
        session_->Input().Tap(node->WorldBounds().Center());
        return true;
      }
      Frame();
    }
    return false;
  }

 private:
  fs::path dataDir_ = fs::temp_directory_path() / "tavrin-dice-bench";
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<tavrin::GameSession> session_;
};

void BM_BareSdl_Frame(benchmark::State& state) {
  bench_support::BareSdlWindow window(false);
  if (!window.Renderer()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  state.SetLabel(window.RendererName());
  for (auto _ : state) window.PresentClearedFrame();
}

void BM_DiceBoard_HopFrame(benchmark::State& state) {
  DiceBoardUnderTest game;
  if (!game.Start(state)) return;
  engine::Node* bee = game.Find("GamePanelDice/CurrentStep");
  bool hopping = false;
  for (auto _ : state) {
    if (!hopping) {
      // Roll again: answer the last landing, refill the energy, tap and wait for the first hop.
      state.PauseTiming();
      game.ClearPopUps();
      tavrin::DiceSaver::DiceLife(20);
      if (!game.TapWhenReachable("BtnRoll")) {
        state.SkipWithError("the roll button never became reachable");
        break;
      }
      const engine::Vec3 resting = bee->LocalPosition();
      for (int i = 0; i < 600 && bee->LocalPosition() == resting; ++i) game.Frame();
      state.ResumeTiming();
    }
    const engine::Vec3 before = bee->LocalPosition();
    game.Frame();
    hopping = !(bee->LocalPosition() == before);
  }
}

void BM_DiceSlots_SpinFrame(benchmark::State& state) {
  DiceBoardUnderTest game;
  if (!game.Start(state)) return;
  engine::Node* slotsNode = nullptr;
  const tavrin::PopPanel_DiceSlots* slots = nullptr;
  for (auto _ : state) {
    if (!slots || !slots->IsSpining()) {
      // A fresh showing has a free spin: open the pop-up again and spin.
      state.PauseTiming();
      game.ClearPopUps();
      tavrin::UIManager::Instance->ShowPopPanelAsync(tavrin::PopPanelType::DiceSlotsPanel);
      if (!game.TapWhenReachable("PopPanel_DiceSlots/btn_Spin")) {
        state.SkipWithError("the slots spin button never became reachable");
        break;
      }
      game.Frame();
      slotsNode = slotsNode ? slotsNode : game.Find("PopPanel_DiceSlots");
      slots = slotsNode ? slotsNode->GetComponent<tavrin::PopPanel_DiceSlots>() : nullptr;
      state.ResumeTiming();
    }
    game.Frame();
  }
}

}  // namespace

BENCHMARK(BM_BareSdl_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiceBoard_HopFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiceSlots_SpinFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
