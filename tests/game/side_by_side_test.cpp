// Two players of the real game in one process, each on a thread of its own with its own runtime:
// its own store (its own data folder), clock, random source, services and log. They roll the dice
// at the same time and neither sees a trace of the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/silent_audio_device.h"
#include "engine/platform/log.h"
#include "engine/platform/simulated_ad_network.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "engine/res/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/node_query.h"
#include "engine/time/wall_clock.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/core/setting.h"
#include "game/game_session.h"
#include "support/scratch_path.h"
#include "engine/testing/fake_device.h"
#include "engine/testing/fake_http_client.h"

namespace tavrin {
namespace {

constexpr float kFrame = 1.0f / 60;

struct Player {
  std::filesystem::path dataDir;
  engine::DateTime start;
  std::uint32_t seed;
};

struct Played {
  std::string error;
  std::vector<int> landings;  // the board step after each roll
  int rolls = 0;              // as the store counts them
  std::string log;
};

// The first of the controls a player would tap next, as a bot script's tap-any line does: roll, and
// answer every pop-up the roll brings.
engine::Node* NextControl(GameSession& session) {
  static const char* const kControls[] = {"BtnRoll",  "btn_Accept", "btn_Buy",      "btn_Open", "btn_Get", "btn_Spin",
                                          "btn_Claim", "btn_Close", "btn_GiveUp", "btn_Nothanks", "btn_no", "btn_Go", "btn_Random", "btn_SkipAd", "btn_CloseAd"};
  for (const char* name : kControls) {
    // Closed pop-ups keep their nodes: of the controls so named, the one a finger reaches.
    for (engine::Node* node : engine::FindNodesByPath(session.Scene().Root(), name)) {
      if (node->IsShownInHierarchy() && session.Input().IsReachable(*node)) return node;
    }
  }
  return nullptr;
}

// One player's whole run, from a fresh data folder to `rolls` rolls of the dice, on the calling
// thread.
Played Play(const Player& player, int rolls) {
  Played played;
  engine::Runtime runtime;
  engine::Runtime::Scope bound(runtime);
  std::filesystem::remove_all(player.dataDir);
  std::filesystem::create_directories(player.dataDir);
  {
    engine::FileLogSink file(player.dataDir / "tavrin.log");
    engine::Log::AddSink(&file);
    const auto clock = std::make_shared<engine::ManualClock>(player.start);
    engine::WallClock::Install(clock);
    engine::Device::Install(std::make_shared<engine::FakeDevice>());
    engine::HttpClient::Install(std::make_shared<engine::FakeHttpClient>());
    engine::AudioDevice::Install(std::make_unique<engine::SilentAudioDevice>());
    // The shipped settings with ads off: a roll's offers are answered without waiting on an ad.
    const std::filesystem::path setting = player.dataDir / "setting.json";
    nlohmann::json shipped = nlohmann::json::parse(
        *engine::ReadFileText(std::filesystem::path(TAVRIN_ASSETS_DIR) / "ConfigAssets/SettingDefaults.json"));
    shipped["ad_open"] = false;
    std::ofstream(setting) << shipped.dump();
    InstallGameFolders({TAVRIN_ASSETS_DIR, player.dataDir, setting});
    engine::AdNetwork::Install(std::make_shared<engine::SimulatedAdNetwork>(Setting::setting().simulatedAds));
    {
      // A player past the first claim and the dice guide, the energy clock stamped at the start.
      auto prepared = engine::SqlitePrefsStore::Open(player.dataDir / "prefs.db");
      engine::PrefsStore::SetCurrent(prepared.store.get());
      APPSaver::FirstCome(false);
      APPSaver::GuideDice(true);
      DiceSaver::LastRevertEnergyDate(player.start);
      DiceSaver::DiceLife(100);
      prepared.store->Save();
      engine::PrefsStore::SetCurrent(nullptr);
    }
    std::unique_ptr<GameSession> session = GameSession::Start({clock, player.seed}, played.error);
    if (!session) return played;
    for (int frame = 0; frame < 60 * 60 * 5 && static_cast<int>(played.landings.size()) < rolls; ++frame) {
      const int before = DiceSaver::DiceTotalPlayTimes();
      if (TavrinManager::Instance && TavrinManager::Instance->LoadEnd()) {
        if (engine::Node* control = NextControl(*session)) session->Input().Tap(control->WorldBounds().Center());
      }
      session->Tick(kFrame);
      if (DiceSaver::DiceTotalPlayTimes() > before) played.landings.push_back(DiceSaver::DiceCurrentStep());
    }
    played.rolls = DiceSaver::DiceTotalPlayTimes();
    session.reset();
    engine::Log::RemoveSink(&file);
  }
  played.log = engine::ReadFileText(player.dataDir / "tavrin.log").value_or("");
  std::filesystem::remove_all(player.dataDir);
  return played;
}

TEST(SideBySide, TwoSessionsOnTwoThreadsPlayAsEachWouldAlone) {
  constexpr int kRolls = 12;
  const Player first{test_support::TestScratchPath("tavrin-first"), engine::DateTime::FromCivil(2024, 5, 15, 14, 30, 0), 11};
  const Player second{test_support::TestScratchPath("tavrin-second"), engine::DateTime::FromCivil(2031, 2, 3, 8, 0, 0), 29};

  const Played alone = Play(first, kRolls);
  ASSERT_EQ(alone.error, "");
  ASSERT_EQ(alone.landings.size(), static_cast<std::size_t>(kRolls)) << "the player alone rolls";

  Played together[2];
  std::thread other([&] { together[1] = Play(second, kRolls); });
  together[0] = Play(first, kRolls);
  other.join();

  for (const Played& played : together) {
    ASSERT_EQ(played.error, "");
    EXPECT_EQ(played.rolls, kRolls) << "each store counts its own player's rolls only";
  }
  EXPECT_EQ(together[0].landings, alone.landings) << "the same seed lands on the same steps beside another player";
  EXPECT_NE(together[0].landings, together[1].landings) << "each session draws from its own random source";
  // Each log has its own clock's time on every line, and nothing of the other player's.
  EXPECT_NE(together[0].log.find("2024-05-15 14:3"), std::string::npos);
  EXPECT_EQ(together[0].log.find("2031-"), std::string::npos);
  EXPECT_NE(together[1].log.find("2031-02-03 08:0"), std::string::npos);
  EXPECT_EQ(together[1].log.find("2024-"), std::string::npos);
  EXPECT_EQ(together[0].log, alone.log) << "the log of the player beside another is the log it wrote alone";
}

}  // namespace
}  // namespace tavrin
