#include "game/game_session.h"

#include "engine/audio/audio_device.h"
#include "engine/platform/attribution_sdk.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/device.h"
#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
#include "engine/render/screen.h"
#include "engine/res/paths.h"
#include "engine/res/template.h"
#include "engine/routine/routine.h"
#include "engine/time/frame_time.h"
#include "engine/time/random.h"
#include "engine/ui/animation/animation_components.h"
#include "engine/ui/ui_components.h"
#include "game/game_components.h"
#include "game/core/setting.h"
#include "game/core/tavrin_manager.h"

namespace tavrin {

namespace {

// A journal file removed beside the store loses at most this much play.
constexpr float kSecondsBetweenCheckpoints = 60.0f;

// The static local runs the lambda on the first call alone, so a second session in the same
// process does not register the component types again.
void RegisterComponentsOnce() {
  static const bool registered = [] {
    engine::RegisterUiComponents();
    engine::RegisterAnimationComponents();
    RegisterGameComponents();
    return true;
  }();
  (void)registered;
}

}  // namespace

void InstallGameFolders(const GameFolders& folders) {
  engine::Paths::SetAssets(folders.assetsDir);
  engine::Paths::SetPersistentData(folders.dataDir);
  Setting::UseFile(folders.settingFile);
}

std::unique_ptr<GameSession> GameSession::Start(const SessionOptions& options, std::string& error) {
  std::unique_ptr<GameSession> session(new GameSession());
  auto opened = engine::SqlitePrefsStore::Open(engine::Paths::PersistentData() / "prefs.db");
  if (!opened.store) {
    error = opened.error;
    return nullptr;
  }
  if (!opened.notice.empty()) engine::Log::Error(opened.notice);
  session->store_ = std::move(opened.store);
  engine::PrefsStore::SetCurrent(session->store_.get());

  session->clock_ = options.clock;
  engine::WallClock::Install(options.clock);
  if (options.seed) engine::Random::Seed(*options.seed);

  // The settings are cached on first use; a new session reads them afresh.
  Setting::Reload();

  engine::Time::Reset();
  engine::RoutineScheduler::Main().Clear();
  engine::Scene::SetCurrent(&session->scene_);
  session->input_ = std::make_unique<engine::InputRouter>(session->scene_);
  RegisterComponentsOnce();
  session->FitCanvasToScreen();

  if (!engine::Template::Instantiate("Prefabs/Main", session->scene_.Root())) {
    error = "Start Error : the game scene \"Prefabs/Main\" could not be built (see the log above).";
    return nullptr;
  }
  return session;
}

GameSession::~GameSession() {
  // Routines hold pointers into the scene; end them before the scene goes.
  engine::RoutineScheduler::Main().Clear();
  if (engine::Scene::Current() == &scene_) engine::Scene::SetCurrent(nullptr);
  if (engine::PrefsStore::HasCurrent() && &engine::PrefsStore::Current() == store_.get()) {
    engine::PrefsStore::SetCurrent(nullptr);
  }
}

void GameSession::Tick(float seconds) {
  // However many values a frame changes (a reward credits several), they reach disk in one commit.
  store_->HoldSaves();
  engine::Device::Current().Poll();
  engine::HttpClient::Current().Poll();
  engine::AdNetwork::Current().Poll();
  engine::AttributionSdk::Current().Poll();
  engine::AudioDevice::Current().Poll();
  if (clock_) clock_->Advance(seconds);
  FitCanvasToScreen();
  scene_.Tick(seconds);
  store_->ReleaseSaves();
  ++frames_;
  secondsSinceCheckpoint_ += seconds;
  if (secondsSinceCheckpoint_ >= kSecondsBetweenCheckpoints) Checkpoint();
}

void GameSession::FitCanvasToScreen() {
  // Nodes anchored to the canvas's edges follow its height; a window resized to a taller shape
  // takes effect at the next frame.
  scene_.Root().rect.sizeDelta = {engine::Scene::kCanvasWidth, engine::Screen::CanvasHeight()};
}

void GameSession::Checkpoint() {
  secondsSinceCheckpoint_ = 0;
  store_->Checkpoint();
}

// Only the wall clock moves: no frame runs and no routine advances. Code that compares dates sees
// the jump at its next reading.
bool GameSession::JumpClock(double seconds) {
  if (!clock_) return false;
  clock_->Advance(seconds);
  return true;
}

void GameSession::Pause() {
  if (paused_) return;
  paused_ = true;
  engine::Log::Info("App : in the background; the game is saved and paused.");
  store_->Save();
  Checkpoint();
  engine::AudioDevice::Current().SetOutputPaused(true);
}

void GameSession::Resume() {
  if (!paused_) return;
  paused_ = false;
  engine::Log::Info("App : in front again.");
  engine::AudioDevice::Current().SetOutputPaused(false);
  // Only once the game's first frame has run its own reset; before that the first frame does it.
  if (TavrinManager::Instance && frames_ > 0) {
    store_->HoldSaves();
    TavrinManager::Instance->DailyReset();
    store_->ReleaseSaves();
  }
}

}  // namespace tavrin
