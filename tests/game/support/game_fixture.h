#pragma once
// A fixture that runs the real game headless: the real assets, a real SQLite store in a fresh
// temporary folder, a manual wall clock, the silent sound device and fake device, network and
// ad services, all in the test's own runtime (tests/support/test_main.cpp). Tests tick frames, tap controls by path and read the stored values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/device.h"
#include "engine/testing/fake_ad_network.h"
#include "engine/testing/fake_device.h"
#include "engine/testing/fake_http_client.h"
#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
#include "engine/res/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/node.h"
#include "engine/time/wall_clock.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/game_session.h"
#include "game/core/tavrin_manager.h"
#include "support/scratch_path.h"

namespace tavrin::test_support {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  static engine::DateTime DefaultStart() { return engine::DateTime::FromCivil(2024, 5, 15, 14, 30, 0); }

  // Suites that need stored values before the game starts override this and write them through
  // `store` (the session's own store is opened afterwards on the same file).
  virtual void Prepare(engine::PrefsStore& /*store*/) {}
  // Suites that play with other tuning or templates point this at their own assets folder.
  virtual std::filesystem::path AssetsDir() const { return TAVRIN_ASSETS_DIR; }

  // For Prepare: runs `write` with the savers on `store` and the wall clock at the start time, in a
  // runtime of its own, as a run of the game before this one would have.
  static void ThroughSavers(engine::PrefsStore& store, const std::function<void()>& write) {
    engine::Runtime earlier;
    engine::Runtime::Scope bound(earlier);
    engine::PrefsStore::SetCurrent(&store);
    engine::WallClock::Install(std::make_shared<engine::ManualClock>(DefaultStart()));
    write();
  }
  // A player past the first claim and the dice guide, the energy clock stamped at the start.
  static void StoreAPlayerPastTheGuides() {
    APPSaver::FirstCome(false);
    APPSaver::GuideDice(true);
    DiceSaver::LastRevertEnergyDate(DefaultStart());
  }

  void SetUp() override {
    dataDir = TestScratchPath("tavrin-game");
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    {
      auto prepared = engine::SqlitePrefsStore::Open(dataDir / "prefs.db");
      ASSERT_TRUE(prepared.store) << prepared.error;
      Prepare(*prepared.store);
      prepared.store->Save();
    }
    device = std::make_shared<engine::FakeDevice>();
    engine::Device::Install(device);
    http = std::make_shared<engine::FakeHttpClient>();
    engine::HttpClient::Install(http);
    engine::AudioDevice::Install(std::make_unique<engine::SilentAudioDevice>());
    engine::AdNetwork::Install(ads);
    InstallGameFolders({AssetsDir(), dataDir, settingFile});
    SessionOptions options;
    options.clock = std::make_shared<engine::ManualClock>(DefaultStart());
    options.seed = 1234;
    std::string error;
    session = GameSession::Start(options, error);
    ASSERT_TRUE(session) << error;
  }

  void TearDown() override {
    session.reset();
    std::filesystem::remove_all(dataDir);
    if (!settingFile.empty()) std::filesystem::remove(settingFile);
  }

  // Runs the game with the shipped settings, ads switched on or off. Call before SetUp.
  void UseShippedSettingsWithAds(bool adsOn) {
    settingFile = TestScratchPath("tavrin-setting", ".json");
    nlohmann::json setting = nlohmann::json::parse(
        *engine::ReadFileText(std::filesystem::path(TAVRIN_ASSETS_DIR) / "ConfigAssets/SettingDefaults.json"));
    setting["ad_open"] = adsOn;
    std::ofstream(settingFile) << setting.dump();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) session->Tick(kFrame);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  // Runs frames until the loading screen has handed over to the menu (at most `maxFrames`).
  bool RunUntilLoaded(int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (TavrinManager::Instance && TavrinManager::Instance->LoadEnd()) return true;
      Frames(1);
    }
    return TavrinManager::Instance && TavrinManager::Instance->LoadEnd();
  }

  engine::Node* Find(const std::string& path) const { return session->Scene().Find(path); }

  // A real press and release at the node's centre, delivered in the next frame. Fails the test
  // when the node is missing or a pointer there would not reach it.
  bool Tap(const std::string& path) {
    engine::Node* node = Find(path);
    if (!node) {
      ADD_FAILURE() << "no node " << path;
      return false;
    }
    if (!node->IsShownInHierarchy() || !session->Input().IsReachable(*node)) {
      ADD_FAILURE() << path << " is hidden or not reachable";
      return false;
    }
    session->Input().Tap(node->WorldBounds().Center());
    Frames(1);
    return true;
  }

  std::filesystem::path dataDir;
  std::filesystem::path settingFile;  // set before SetUp to use another setting.json (removed afterwards)
  std::shared_ptr<engine::FakeDevice> device;
  std::shared_ptr<engine::FakeHttpClient> http;
  // Callbacks fired by hand; set it up (readiness) before SetUp.
  std::shared_ptr<engine::FakeAdNetwork> ads = std::make_shared<engine::FakeAdNetwork>();
  std::unique_ptr<GameSession> session;
};

}  // namespace tavrin::test_support
