#pragma once
// The real game on an offscreen window (or a real one, see GameTarget), for measuring whole frames (update, draw, present) with the
// real assets: fake device and network services, the silent sound device, a fresh data folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bare_sdl.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/platform/device.h"
#include "engine/testing/fake_device.h"
#include "engine/testing/fake_http_client.h"
#include "engine/platform/http_client.h"
#include "engine/render/sdl_canvas.h"
#include "engine/render/window.h"
#include "engine/scene/node_query.h"
#include "engine/ui/scene_draw.h"
#include "game/game_session.h"

namespace bench_support {

class OffscreenGame {
 public:
  explicit OffscreenGame(std::string name) : dataDir_(std::filesystem::temp_directory_path() / ("tavrin-" + name)) {}
  ~OffscreenGame() { Stop(); }
  OffscreenGame(const OffscreenGame&) = delete;
  OffscreenGame& operator=(const OffscreenGame&) = delete;

  // False, with the benchmark marked skipped, when no window or game could start.
  bool Start(benchmark::State& state) {
    engine::Device::Install(std::make_shared<engine::FakeDevice>());
    engine::HttpClient::Install(std::make_shared<engine::FakeHttpClient>());
    engine::AudioDevice::Install(std::make_unique<engine::SilentAudioDevice>());
    engine::WindowOptions options;
    options.mode = GameTarget() == Target::Window ? engine::WindowMode::Onscreen : engine::WindowMode::Offscreen;
    options.vsync = false;
    window_ = engine::Window::Open(options);
    if (!window_) {
      state.SkipWithError((std::string("no window: ") + SDL_GetError()).c_str());
      return false;
    }
    std::filesystem::remove_all(dataDir_);
    tavrin::InstallGameFolders({TAVRIN_ASSETS_DIR, dataDir_, {}});
    tavrin::SessionOptions session;
    session.clock = std::make_shared<engine::ManualClock>(engine::DateTime::FromCivil(2024, 5, 15, 14, 30, 0));
    session.seed = 1;
    std::string error;
    session_ = tavrin::GameSession::Start(session, error);
    if (!session_) {
      state.SkipWithError(error.c_str());
      return false;
    }
    state.SetLabel(window_->RendererName());
    return true;
  }

  void Stop() {
    session_.reset();
    window_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  // One whole frame, waiting for the renderer to finish it.
  void Frame() {
    session_->Tick(1.0f / 60);
    engine::SdlCanvas& canvas = window_->Canvas();
    canvas.BeginFrame();
    engine::DrawScene(session_->Scene(), canvas);
    // As the game does: a frame that is the last one again is not presented.
    if (canvas.EndFrame()) FinishFrame(window_->Renderer());
  }

  engine::Node* Find(const std::string& path) const {
    const std::vector<engine::Node*> nodes = engine::FindNodesByPath(session_->Scene().Root(), path);
    return nodes.empty() ? nullptr : nodes[0];
  }

  tavrin::GameSession& Session() { return *session_; }
  engine::SdlCanvas& Canvas() { return window_->Canvas(); }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<tavrin::GameSession> session_;
};

}  // namespace bench_support
