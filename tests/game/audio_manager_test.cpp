#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/silent_audio_device.h"
#include "engine/platform/log.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "engine/res/paths.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "game/core/savers/app_saver.h"
#include "game/services/audio_manager.h"
#include "support/scratch_path.h"

namespace tavrin {
namespace {

using engine::LogLevel;

// Logged by one-shot and looping calls alike when the type is known but its clip is absent. An
// unknown type gets a different text.
constexpr const char* kMissingClip = "Play ShotAudio Error : loadedDic has key , but content is null.";

// The shipped clips copied into a temporary assets folder, so a test can take one away. Time is
// driven by scene frames; the silent device hears it through the frame clock.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::TestScratchPath("tavrin-audiomgr");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets");
    std::filesystem::copy(std::filesystem::path(TAVRIN_ASSETS_DIR) / "AudioClips", dir / "assets" / "AudioClips");
    engine::Paths::SetAssets(dir / "assets");
    auto opened = engine::SqlitePrefsStore::Open(dir / "prefs.db");
    ASSERT_TRUE(opened.store) << opened.error;
    store = std::move(opened.store);
    engine::PrefsStore::SetCurrent(store.get());
    auto silent = std::make_unique<engine::SilentAudioDevice>();
    device = silent.get();
    engine::AudioDevice::Install(std::move(silent));
    engine::Node* root = scene.Root().CreateChild("TavrinManager");
    audioRoot = root->CreateChild("AudioRoot");
    manager = root->AddComponent<AudioManager>();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void RemoveClip(const char* name) {
    std::filesystem::remove(dir / "assets" / "AudioClips" / (std::string(name) + ".ogg"));
  }
  void Seconds(double seconds) {
    for (int frames = int(seconds * 60 + 0.5); frames > 0; --frames) scene.Tick(1 / 60.f);
  }
  bool Heard(const engine::AudioSource* source) const {
    return source->IsPlaying() && device->Gain(source->Voice()) > 0;
  }

  std::filesystem::path dir;
  std::unique_ptr<engine::SqlitePrefsStore> store;
  engine::SilentAudioDevice* device = nullptr;
  engine::Scene scene;
  engine::Node* audioRoot = nullptr;
  AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, MusicStartsLoopingAndFollowsTheMusicFlag) {
  for (bool musicOn : {true, false}) {
    SCOPED_TRACE(musicOn);
    // The flag is set before Init so that the music starts with the wanted state. A new scene and
    // manager per round keep the rounds apart.
    APPSaver::MusicOn(musicOn);
    engine::Scene local;
    engine::Node* node = local.Root().CreateChild("TavrinManager");
    auto* audio = node->AddComponent<AudioManager>();
    audio->Init(node->CreateChild("AudioRoot"));
    // The fixture's own manager exists as well, so this shows that the one just initialised holds
    // Instance.
    EXPECT_EQ(AudioManager::Instance, audio);
    engine::AudioSource* music = audio->BgmSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying()) << "the music plays from start-up even when switched off";
    EXPECT_TRUE(music->Loop());
    EXPECT_EQ(Heard(music), musicOn);
    EXPECT_TRUE(audio->EffectSources().empty());
    audio->SetMusicOpen(!musicOn);
    EXPECT_EQ(Heard(music), !musicOn);
    EXPECT_EQ(APPSaver::MusicOn(), musicOn) << "the switch does not write the flag";
  }
}

TEST_F(AudioManagerTest, MusicOutlivesItsClipAndInstanceEndsWithTheManager) {
  manager->Init(audioRoot);
  // One second past the clip's end: music that did not loop would have stopped by now.
  Seconds(manager->BgmSource()->Clip()->DurationSeconds() + 1);
  engine::AudioSource* first = manager->BgmSource();
  EXPECT_TRUE(first->IsPlaying());
  manager->Init(audioRoot);
  EXPECT_FALSE(first->IsPlaying()) << "initialising again replaces the music, it does not double it";
  EXPECT_TRUE(manager->BgmSource()->IsPlaying());
  manager->GetNode()->Destroy();
  // The tick gives the destruction time to run before Instance is read.
  scene.Tick(1 / 60.f);
  EXPECT_EQ(AudioManager::Instance, nullptr);
}

TEST_F(AudioManagerTest, PoolGrowsOnlyWhenEverySourceIsBusyAndReusesFinishedOnes) {
  manager->Init(audioRoot);
  engine::AudioSource* first = manager->PlayOneShot(PlayAudioType::Button);
  engine::AudioSource* second = manager->PlayOneShot(PlayAudioType::Button);
  engine::AudioSource* third = manager->PlayOneShot(PlayAudioType::SpinDice);
  ASSERT_TRUE(first && second && third);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_EQ(manager->EffectSources().size(), 3u);
  EXPECT_NE(first, manager->BgmSource());

  Seconds(0.3);  // the clicks are over, the rattle is not
  // The sources in pool order are click, click, rattle. After 0.3 s the first two are free and are
  // taken in that order, so the next click finds all three busy and a fourth source is made.
  EXPECT_EQ(manager->PlayOneShot(PlayAudioType::Fly), first);
  EXPECT_EQ(manager->PlayOneShot(PlayAudioType::Button), second);
  EXPECT_TRUE(third->IsPlaying()) << "a busy source is never taken over";
  EXPECT_NE(manager->PlayOneShot(PlayAudioType::Button), third);
  EXPECT_EQ(manager->EffectSources().size(), 4u);

  Seconds(3);
  // Each play makes its source busy again, so the search from the front hands out 0, 1, 2 and 3 in
  // turn.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->PlayOneShot(PlayAudioType::Button), manager->EffectSources()[i]);
  EXPECT_EQ(manager->EffectSources().size(), 4u);
  EXPECT_EQ(audioRoot->Components().size(), 5u) << "the music and four effect sources, all on the audio root";
}

// Two separate controls are checked here. The saved flag decides whether a new effect starts
// muted, while SetSoundOn changes effects that are already playing and leaves the flag alone. That
// is why the rattle can be heard while the next click cannot.
TEST_F(AudioManagerTest, SoundOffPlaysEffectsMutedAndSoundOnUnmutesThem) {
  manager->Init(audioRoot);
  APPSaver::SoundOn(false);
  engine::AudioSource* rattle = manager->PlayOneShot(PlayAudioType::SpinDice);
  ASSERT_NE(rattle, nullptr);
  EXPECT_TRUE(rattle->IsPlaying()) << "a muted effect still plays and keeps its source busy";
  EXPECT_FALSE(Heard(rattle));
  manager->SetSoundOn(false);
  EXPECT_TRUE(Heard(manager->BgmSource())) << "the sound switch leaves the music alone";

  manager->SetSoundOn(true);
  EXPECT_TRUE(Heard(rattle)) << "a playing effect is unmuted";
  EXPECT_FALSE(APPSaver::SoundOn());
  engine::AudioSource* click = manager->PlayOneShot(PlayAudioType::Button);
  EXPECT_FALSE(Heard(click)) << "the flag is read at every play";
  APPSaver::SoundOn(true);
  EXPECT_TRUE(Heard(manager->PlayOneShot(PlayAudioType::Button)));
}

TEST_F(AudioManagerTest, PauseForAdsHoldsTheMusicInPlace) {
  manager->Init(audioRoot);
  engine::AudioSource* music = manager->BgmSource();
  // Moves the music away from position 0, so that a restart would show up as a wrong position.
  Seconds(2);
  manager->PauseBgm(true);
  EXPECT_FALSE(music->IsPlaying());
  const double place = device->Position(music->Voice());
  Seconds(5);
  manager->PauseBgm(false);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NEAR(device->Position(music->Voice()), place, 1e-6) << "resumes where it paused";
  Seconds(1);
  manager->PauseBgm(false);
  // The tolerance of 0.02 s is slightly more than one frame of 1/60 s.
  EXPECT_NEAR(device->Position(music->Voice()), place + 1, 0.02) << "resuming a playing track does not restart it";
  music->Stop();
  manager->PauseBgm(false);
  EXPECT_TRUE(music->IsPlaying()) << "stopped music starts again";
}

TEST_F(AudioManagerTest, PlayLoopRunsUntilStoppedThenItsSourceIsFreeAgain) {
  manager->Init(audioRoot);
  engine::AudioSource* reel = manager->PlayLoop(PlayAudioType::SpinSlots);
  ASSERT_NE(reel, nullptr);
  Seconds(reel->Clip()->DurationSeconds() * 3);
  EXPECT_TRUE(reel->IsPlaying());
  EXPECT_NE(manager->PlayOneShot(PlayAudioType::Button), reel);
  reel->Stop();
  // Long enough for the click to end as well, so both sources are free and the reel's, being first
  // in the pool, is chosen.
  Seconds(0.5);
  engine::AudioSource* next = manager->PlayOneShot(PlayAudioType::Fly);
  EXPECT_EQ(next, reel);
  EXPECT_FALSE(next->Loop()) << "a reused source plays once";
}

TEST_F(AudioManagerTest, MissingAndUnknownClipsLogAndPlayNothing) {
  RemoveClip("AC_Fly");
  RemoveClip("AC_SpinSlots");
  RemoveClip("AC_BGM");
  engine::LogCapture log;
  manager->Init(audioRoot);
  // The music source is created even without a clip; it simply does not play.
  EXPECT_FALSE(manager->BgmSource()->IsPlaying());
  EXPECT_EQ(log.Lines().size(), 0u) << "a missing music clip is silent at start-up";

  // The call is made twice because the error is logged on each attempt, not just the first.
  EXPECT_EQ(manager->PlayOneShot(PlayAudioType::Fly), nullptr);
  EXPECT_EQ(manager->PlayOneShot(PlayAudioType::Fly), nullptr);
  EXPECT_EQ(manager->PlayLoop(PlayAudioType::SpinSlots), nullptr);
  EXPECT_EQ(manager->PlayOneShot(PlayAudioType::BGM), nullptr);
  // The enum runs from 0 to 5, so 9 reaches the branch for types without a path.
  EXPECT_EQ(manager->PlayOneShot(static_cast<PlayAudioType>(9)), nullptr);
  const std::vector<engine::LogLine> expected{
      {LogLevel::Error, kMissingClip},
      {LogLevel::Error, kMissingClip},
      {LogLevel::Error, kMissingClip},
      {LogLevel::Error, kMissingClip},
      {LogLevel::Error, "Play ShotAudio Error : audioPathDic not has this audio. type : 9"},
  };
  // Stops on a size mismatch, so the loop below cannot index past the captured lines.
  ASSERT_EQ(log.Lines().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(log.Lines()[i].level, expected[i].level);
    EXPECT_EQ(log.Lines()[i].text, expected[i].text);
  }
  EXPECT_TRUE(manager->EffectSources().empty());

  // The absence is cached: a clip that turns up later is not picked up in this run.
  std::filesystem::copy(std::filesystem::path(TAVRIN_ASSETS_DIR) / "AudioClips" / "AC_Fly.ogg",
                        dir / "assets" / "AudioClips" / "AC_Fly.ogg");
  EXPECT_EQ(manager->PlayOneShot(PlayAudioType::Fly), nullptr);
  EXPECT_NE(manager->PlayOneShot(PlayAudioType::Button), nullptr);
}

// Before Init the calls return null or do nothing, and log nothing. Init with a null root logs an
// error and leaves the manager in that same state.
TEST_F(AudioManagerTest, CallsBeforeInitDoNothing) {
  engine::LogCapture log;
  EXPECT_EQ(manager->PlayOneShot(PlayAudioType::Button), nullptr);
  manager->SetMusicOpen(true);
  manager->PauseBgm(false);
  manager->SetSoundOn(true);
  EXPECT_EQ(log.Lines().size(), 0u);
  manager->Init(nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Init AudioManager Error : audio root is null."));
  EXPECT_EQ(manager->PlayOneShot(PlayAudioType::Button), nullptr);
}

TEST(PlayAudioTypeTest, NamesAndValues) {
  const std::pair<PlayAudioType, const char*> cases[] = {
      {PlayAudioType::BGM, "BGM"},           {PlayAudioType::Button, "Button"},
      {PlayAudioType::SpinDice, "SpinDice"}, {PlayAudioType::SpinSlots, "SpinSlots"},
      {PlayAudioType::Fly, "Fly"},           {PlayAudioType::CaiDai, "CaiDai"},
  };
  // The row's position is the expected number, so the table must stay in enum order.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(static_cast<int>(cases[i].first), int(i));
    EXPECT_EQ(PlayAudioTypeName(cases[i].first), cases[i].second);
  }
}

}  // namespace
}  // namespace tavrin
