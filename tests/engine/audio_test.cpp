/*
 * Covers audio from file headers up to playback. The first tests build WAV and Ogg bytes in memory
 * and check the length read from them, also for damaged data. The fixture then plays a half-second
 * clip on a silent device whose voices advance with scene ticks, so timing is exact and needs no
 * waiting. The last tests open the real mixer on SDL's dummy output and check its channels, its
 * single stream and its pausing. Clips are found through the assets path, which is therefore set
 * before a clip is loaded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_info.h"
#include "engine/audio/audio_source_component.h"
#include "engine/audio/sdl_mixer_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/platform/log.h"
#include "engine/res/paths.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "support/scratch_path.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as both formats require: 8000 (0x1F40) in 4 bytes becomes 40 1f 00
// 00.
void PutLe(Bytes& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}
// Copies exactly four characters and no terminator, so a tag must have at least four.
void PutTag(Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A 16-bit PCM WAV of silence. `junk` adds an odd-sized chunk before "fmt " (padding must be
// honoured); `declaredData` overrides the data chunk's size field.
Bytes Wav(int sampleRate, int channels, double seconds, bool junk = false, std::int64_t declaredData = -1) {
  // The number of sample frames is cut to a whole number before it is multiplied, so the block
  // stays aligned. 1.25 seconds at 22050 gives 27562 frames rather than 27562.5, about 0.00002
  // seconds short and within the tests' tolerance.
  const std::uint32_t dataBytes = std::uint32_t(seconds * sampleRate) * 2 * channels;
  Bytes out;
  PutTag(out, "RIFF");
  PutLe(out, 0, 4);  // readers must not rely on the RIFF size
  PutTag(out, "WAVE");
  if (junk) {
    PutTag(out, "LIST");
    // The size says 3 but four bytes follow, because RIFF pads chunks to an even length. A reader
    // that skips only 3 would look for "fmt " one byte too early.
    PutLe(out, 3, 4);
    out.insert(out.end(), {'a', 'b', 'c', 0});
  }
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);
  // Format 1 is plain PCM. After it come channels, sample rate, bytes per second, bytes per sample
  // frame and bits per sample, which have to agree with the 2 bytes per sample used above.
  PutLe(out, 1, 2);
  PutLe(out, channels, 2);
  PutLe(out, sampleRate, 4);
  PutLe(out, sampleRate * 2 * channels, 4);
  PutLe(out, 2 * channels, 2);
  PutLe(out, 16, 2);
  PutTag(out, "data");
  PutLe(out, declaredData >= 0 ? std::uint64_t(declaredData) : dataBytes, 4);
  out.resize(out.size() + dataBytes, 0);
  return out;
}

// Writes a page with a single segment: 27 fixed bytes, one length byte, then the payload. The
// header is thus 28 bytes, which later offsets rely on, and the payload must stay below 255 bytes
// to fit that one length and end its packet.
void OggPage(Bytes& out, std::uint64_t granule, std::uint32_t serial, const Bytes& payload) {
  PutTag(out, "OggS");
  out.push_back(0);  // version
  out.push_back(0);  // header type
  PutLe(out, granule, 8);
  PutLe(out, serial, 4);
  PutLe(out, 0, 4);  // sequence
  PutLe(out, 0, 4);  // checksum (not checked)
  out.push_back(1);
  out.push_back(std::uint8_t(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
}

// Packet type 1 and the codec name, then a version of 0, channels and rate. The remaining fields
// are zero up to the packet's fixed 30 bytes.
Bytes VorbisId(int channels, int sampleRate) {
  Bytes id{1, 'v', 'o', 'r', 'b', 'i', 's'};
  PutLe(id, 0, 4);
  id.push_back(std::uint8_t(channels));
  PutLe(id, sampleRate, 4);
  id.resize(30, 0);
  return id;
}

// An Ogg Vorbis stream: identification page, then audio pages with the given granules. A page of
// another stream (serial 9) with a larger granule must not count.
Bytes Ogg(int sampleRate, const std::vector<std::uint64_t>& granules) {
  Bytes out;
  OggPage(out, 0, 1, VorbisId(2, sampleRate));
  for (std::uint64_t granule : granules) OggPage(out, granule, 1, Bytes(20, 0x55));
  OggPage(out, 999999999, 9, Bytes(4, 0));
  return out;
}

TEST(AudioInfoTest, LengthsFromHeaders) {
  Bytes truncatedOgg = Ogg(48000, {48000, 96000});
  // Drops the other stream's page and half of the 96000 page: the 48000 page is the last whole one.
  truncatedOgg.resize(truncatedOgg.size() - 32 - 10);
  Bytes cutWav = Wav(8000, 1, 1.0);
  // One second is 16000 bytes here. The header still claims them all, so the reader has to go by
  // the 8000 bytes present and answer 0.5.
  cutWav.resize(cutWav.size() - 8000);  // half the samples are missing
  // Ogg length is the stream's last usable granule divided by the rate: 110250 / 44100 = 2.5. A
  // granule of all ones marks a page on which no packet ends, so the one before it counts. A WAV
  // data size of 0xFFFFFFFF stands for an unknown length and the bytes present decide.
  const struct {
    const char* name;
    Bytes bytes;
    double seconds;
  } cases[] = {
      {"mono wav", Wav(8000, 1, 0.5), 0.5},
      {"stereo wav after a padded odd chunk", Wav(22050, 2, 1.25, true), 1.25},
      {"streamed wav with size 0xFFFFFFFF", Wav(8000, 1, 0.75, false, 0xFFFFFFFF), 0.75},
      {"wav cut short", cutWav, 0.5},
      {"ogg: last page of the stream", Ogg(44100, {44100, 88200, 110250}), 2.5},
      {"ogg: page without a finished packet", Ogg(44100, {44100, ~std::uint64_t{0}}), 1.0},
      {"ogg cut mid-page", truncatedOgg, 1.0},
  };
  for (const auto& c : cases) {
    const auto info = ReadAudioInfo(c.bytes);
    ASSERT_TRUE(info) << c.name;
    EXPECT_NEAR(info->durationSeconds, c.seconds, 1e-4) << c.name;
  }
  const auto ogg = ReadAudioInfo(Ogg(44100, {44100}));
  EXPECT_EQ(ogg->channels, 2);
  EXPECT_EQ(ogg->sampleRate, 44100);
}

TEST(AudioInfoTest, RejectsWhatItCannotRead) {
  Bytes noFmt = Wav(8000, 1, 0.1);
  // Offset 12 follows "RIFF", the size and "WAVE", and is where the first chunk's tag starts.
  noFmt[12] = 'x';  // "fmt " -> "xmt ": data arrives with no format known
  Bytes zeroRate = Wav(8000, 1, 0.1);
  // The rate sits at offset 24, and 8000 fits in its low two bytes, so clearing those makes it
  // zero. Dividing by it must be avoided.
  zeroRate[24] = zeroRate[25] = 0;  // sample rate
  Bytes hugeFmt = Wav(8000, 1, 0.1);
  // Sets the chunk size to 0x7fffffff; adding it to an offset must neither overflow nor run past
  // the buffer.
  hugeFmt[16] = 0xff, hugeFmt[17] = 0xff, hugeFmt[18] = 0xff, hugeFmt[19] = 0x7f;
  Bytes notVorbis = Ogg(44100, {44100});
  // The payload starts at 28 with the packet type, so 29 is the first letter of the codec name.
  notVorbis[28 + 1] = 'X';
  Bytes segmentsPastEnd = Ogg(44100, {44100});
  // Keeps the fixed header, which announces one segment, and cuts off the table that should give
  // its length.
  segmentsPastEnd.resize(27);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
      {"riff header only", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"data before fmt", noFmt},
      {"zero sample rate", zeroRate},
      {"fmt size beyond the file", hugeFmt},
      {"ogg of another codec", notVorbis},
      {"ogg page cut in its header", segmentsPastEnd},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadAudioInfo(c.bytes)) << c.name;
}

// Reads the real asset files, with wide bounds so that re-edited clips still pass. The effects
// must be mono.
TEST(AudioInfoTest, ShippedClipsHaveSensibleLengths) {
  const std::filesystem::path clips = std::filesystem::path(TAVRIN_ASSETS_DIR) / "AudioClips";
  const auto music = ReadAudioInfoFile(clips / "AC_BGM.ogg");
  ASSERT_TRUE(music);
  EXPECT_GE(music->durationSeconds, 20);
  EXPECT_LE(music->durationSeconds, 40);
  for (const char* name : {"AC_Button", "AC_SpinDice", "AC_SpinSlots", "AC_Fly", "AC_CAIDAI"}) {
    const auto info = ReadAudioInfoFile(clips / (std::string(name) + ".ogg"));
    ASSERT_TRUE(info) << name;
    EXPECT_EQ(info->channels, 1) << name;
    EXPECT_GT(info->durationSeconds, 0.02) << name;
    EXPECT_LT(info->durationSeconds, 3) << name;
  }
}

// Holds one source playing "half", a clip of 0.5 seconds, on a silent device. Installing the
// device hands over its ownership, so the raw pointer is taken first and is good only while that
// device stays installed.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tavrin::test_support::TestScratchPath("tavrin-audio");
    std::filesystem::create_directories(dir / "Clips");
    Paths::SetAssets(dir);
    Write("Clips/half.wav", Wav(8000, 1, 0.5));
    auto owned = std::make_unique<SilentAudioDevice>();
    device = owned.get();
    AudioDevice::Install(std::move(owned));
    source = scene.Root().CreateChild("AudioRoot")->AddComponent<AudioSourceComponent>();
    source->SetClip(AudioClip::Load("Clips/half"));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& relative, const Bytes& bytes) {
    std::ofstream(dir / relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Rounds to whole frames of 1/60 second: 0.4 becomes 24 ticks. Checks keep some distance from a
  // clip's end because of this.
  void Seconds(double seconds) {
    for (int frames = int(seconds * 60 + 0.5); frames > 0; --frames) scene.Tick(1 / 60.f);
  }

  std::filesystem::path dir;
  Scene scene;
  SilentAudioDevice* device = nullptr;
  AudioSourceComponent* source = nullptr;
};

// By the third check 0.8 seconds have passed since the first Play, more than the clip lasts, so
// only a restart explains that it still plays. Another 0.15 brings the second pass to 0.55 and
// past the end.
TEST_F(AudioTest, ClipPlaysForItsLengthAndPlayRestarts) {
  ASSERT_TRUE(source->Clip());
  EXPECT_DOUBLE_EQ(source->Clip()->DurationSeconds(), 0.5);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.4);
  EXPECT_TRUE(source->IsPlaying());
  source->Play();  // from the start again: 0.5 s more
  Seconds(0.4);
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.15);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(source->IsPaused()) << "an ended voice is not merely paused";
}

TEST_F(AudioTest, AudioRunsOnRealTimeNotScaledTime) {
  Time::SetTimeScale(0);
  source->Play();
  Seconds(0.6);
  EXPECT_FALSE(source->IsPlaying());
  // The time scale is global and would freeze later tests if left at 0. The check above is an
  // EXPECT, which doesn't leave the function, so this line is reached even when it fails.
  Time::SetTimeScale(1);
}

// 1.1 seconds is two passes of 0.5 plus 0.1. With looping off, 0.3 more reaches 0.4 in the current
// pass and a further 0.15 goes beyond its end.
TEST_F(AudioTest, LoopKeepsPlayingAndTurningItOffFinishesThePass) {
  source->SetLoop(true);
  source->Play();
  Seconds(1.1);  // into the third pass, 0.1 s in
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(device->Position(source->Voice()), 0.1, 0.02);
  source->SetLoop(false);
  Seconds(0.3);
  EXPECT_TRUE(source->IsPlaying()) << "the pass under way plays out";
  Seconds(0.15);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopTurnedOnAfterPlayKeepsTheVoiceGoing) {
  source->Play();
  // Set after Play on purpose: the flag must reach the voice already sounding, not just the next
  // one.
  source->SetLoop(true);
  Seconds(2);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(device->IsAlive(source->Voice()));
}

TEST_F(AudioTest, PauseHoldsThePlaceUntilUnPause) {
  source->Play();
  Seconds(0.2);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  Seconds(2);
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.25);
  EXPECT_TRUE(source->IsPlaying()) << "0.45 s of 0.5 s played, paused span excluded";
  Seconds(0.1);
  EXPECT_FALSE(source->IsPlaying());
  source->UnPause();
  EXPECT_FALSE(source->IsPlaying()) << "an ended voice cannot be resumed";
}

// Volume and mute are kept apart: the voice's gain is 0 while muted and the volume otherwise. A
// volume of 3 is clamped to 1, and being set during the mute it is heard only after unmuting.
TEST_F(AudioTest, MuteAndVolumeReachTheVoiceWhilePlaying) {
  source->SetVolume(0.5f);
  source->Play();
  EXPECT_FLOAT_EQ(device->Gain(source->Voice()), 0.5f);
  source->SetMute(true);
  EXPECT_FLOAT_EQ(device->Gain(source->Voice()), 0.0f);
  EXPECT_TRUE(source->IsPlaying()) << "muting does not stop";
  source->SetVolume(3);
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
  source->SetMute(false);
  EXPECT_FLOAT_EQ(device->Gain(source->Voice()), 1.0f);
  source->Stop();
  source->SetMute(true);
  source->Play();
  EXPECT_FLOAT_EQ(device->Gain(source->Voice()), 0.0f) << "a muted source starts silent";
}

TEST_F(AudioTest, ChangingTheClipOrDestroyingTheNodeSilencesTheVoice) {
  Write("Clips/other.wav", Wav(8000, 1, 2));
  source->Play();
  // The handle is kept in a local, since after the clip changes the source can no longer be asked
  // for its former voice.
  const VoiceId first = source->Voice();
  source->SetClip(AudioClip::Load("Clips/other"));
  EXPECT_FALSE(device->IsAlive(first));
  source->Play();
  const VoiceId second = source->Voice();
  scene.Find("AudioRoot")->Destroy();
  scene.Tick(1 / 60.f);
  EXPECT_FALSE(device->IsAlive(second));
}

// A path with or without its extension gives the same cached clip. A missing file gives null, but
// an unreadable one gives a clip of length 0 and a warning, so playing it ends at once instead of
// failing.
TEST_F(AudioTest, ClipLoadingCachesAndToleratesBadFiles) {
  EXPECT_EQ(AudioClip::Load("Clips/half"), AudioClip::Load("Clips/half.wav"));
  EXPECT_EQ(AudioClip::Load("Clips/missing"), nullptr);
  Write("Clips/garbage.ogg", Bytes(100, 0x42));
  // Starts after the missing file was tried, so only the unreadable one is counted.
  LogCapture log;
  const auto garbage = AudioClip::Load("Clips/garbage");
  ASSERT_TRUE(garbage);
  EXPECT_EQ(garbage->DurationSeconds(), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  source->SetClip(garbage);
  source->Play();
  EXPECT_FALSE(source->IsPlaying()) << "a clip of no known length ends at once";
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, HandlesFromAReplacedDeviceNameNothingOnTheNewOne) {
  source->Play();
  const VoiceId old = source->Voice();
  auto fresh = std::make_unique<SilentAudioDevice>();
  SilentAudioDevice* next = fresh.get();
  AudioDevice::Install(std::move(fresh));
  AudioSource other;
  other.SetClip(source->Clip());
  other.Play();
  // Were the new device to hand out the same number again, the old source would appear to be
  // playing and its Stop would silence someone else's voice.
  EXPECT_NE(other.Voice(), old);
  EXPECT_FALSE(source->IsPlaying());
  source->Stop();
  EXPECT_TRUE(next->IsAlive(other.Voice())) << "stopping the stale handle leaves the new voice alone";
}

// The mixer device against SDL's dummy output: real channels, no sound card needed.
TEST_F(AudioTest, SdlMixerDevicePlaysPausesAndGrowsItsChannels) {
  // SDL reads this variable when audio is opened, so it has to be set before Open.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = SdlMixerAudioDevice::Open();
  ASSERT_TRUE(mixer->WaitUntilOpen()) << "SDL dummy audio driver unavailable";
  Write("Clips/long.wav", Wav(8000, 1, 5));
  const auto clip = AudioClip::Load("Clips/long");
  std::vector<VoiceId> voices;
  // Twelve is more than the eight channels SDL_mixer starts with, so the device must add channels
  // rather than refuse or cut off a voice.
  for (int i = 0; i < 12; ++i) voices.push_back(mixer->Play(*clip, false, 0.3f));
  for (VoiceId voice : voices) EXPECT_TRUE(mixer->IsPlaying(voice));
  mixer->SetPaused(voices[0], true);
  EXPECT_FALSE(mixer->IsPlaying(voices[0]));
  EXPECT_TRUE(mixer->IsAlive(voices[0]));
  mixer->SetPaused(voices[0], false);
  mixer->SetLoop(voices[0], true);
  EXPECT_TRUE(mixer->IsPlaying(voices[0]));
  mixer->Stop(voices[1]);
  EXPECT_FALSE(mixer->IsAlive(voices[1]));
  // The channel freed by the stop above may be taken again here, so a handle has to identify the
  // voice and not just its channel.
  const VoiceId reused = mixer->Play(*clip, false, 1);
  EXPECT_TRUE(mixer->IsPlaying(reused));
  EXPECT_FALSE(mixer->IsAlive(voices[1])) << "the old handle does not follow its channel to a new voice";
  Paths::SetAssets(TAVRIN_ASSETS_DIR);
  const auto shipped = AudioClip::Load("AudioClips/AC_CAIDAI");
  ASSERT_TRUE(shipped);
  EXPECT_TRUE(mixer->IsPlaying(mixer->Play(*shipped, false, 1))) << "the shipped Ogg clips decode";
  Paths::SetAssets(dir);
  Write("Clips/bad.wav", Bytes(64, 0x11));
  LogCapture log;
  EXPECT_EQ(mixer->Play(*AudioClip::Load("Clips/bad"), false, 1), kNoVoice);
  // The second attempt must fail as quietly as it does quickly: the decode failure is remembered
  // for the clip and not logged again.
  EXPECT_EQ(mixer->Play(*AudioClip::Load("Clips/bad"), false, 1), kNoVoice);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "one for the header, one for the decode; not one per play";
}

// The music: a long clip streams (SDL_mixer keeps one stream), a second long one meanwhile takes a
// channel, and a loop started before the output finished opening is sounding once it has.
TEST_F(AudioTest, SdlMixerDeviceStreamsLongClipsAndKeepsTheEarlyMusic) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Two seconds over the streaming threshold, so the clip is played as a stream and not loaded
  // into a channel.
  Write("Clips/music.wav", Wav(8000, 1, SdlMixerAudioDevice::kStreamSeconds + 2));
  const auto music = AudioClip::Load("Clips/music");
  auto mixer = SdlMixerAudioDevice::Open();
  // Played before waiting, on purpose: a handle must be valid and its voice kept even while the
  // output is still opening.
  const VoiceId early = mixer->Play(*music, true, 0.5f);
  ASSERT_TRUE(mixer->WaitUntilOpen()) << "SDL dummy audio driver unavailable";
  EXPECT_TRUE(mixer->IsPlaying(early)) << "the loop started while opening moved onto the output";

  const VoiceId second = mixer->Play(*music, false, 1);
  EXPECT_TRUE(mixer->IsPlaying(second)) << "a second long clip plays beside the stream";
  mixer->SetPaused(early, true);
  EXPECT_FALSE(mixer->IsPlaying(early));
  EXPECT_TRUE(mixer->IsAlive(early));
  // Changing the loop flag on a paused stream must neither end it nor set it going.
  mixer->SetLoop(early, false);
  EXPECT_TRUE(mixer->IsAlive(early)) << "turning looping off lets the pass go on, paused as it was";
  mixer->SetPaused(early, false);
  EXPECT_TRUE(mixer->IsPlaying(early));
  mixer->Stop(early);
  EXPECT_FALSE(mixer->IsAlive(early));
  EXPECT_TRUE(mixer->IsPlaying(second)) << "stopping the stream leaves the channel alone";
  const VoiceId next = mixer->Play(*music, true, 1);
  EXPECT_TRUE(mixer->IsPlaying(next));
  EXPECT_FALSE(mixer->IsAlive(early)) << "the old handle does not follow the stream to a new voice";
}

// The app in the background: every sounding voice (the stream and the channels) falls silent, and
// coming back resumes those alone; a voice the game had paused itself stays paused.
TEST_F(AudioTest, SdlMixerOutputPauseSilencesAllAndResumesOnlyWhatWasSounding) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Write("Clips/music.wav", Wav(8000, 1, SdlMixerAudioDevice::kStreamSeconds + 2));
  Write("Clips/long.wav", Wav(8000, 1, 5));
  auto mixer = SdlMixerAudioDevice::Open();
  ASSERT_TRUE(mixer->WaitUntilOpen()) << "SDL dummy audio driver unavailable";
  const VoiceId music = mixer->Play(*AudioClip::Load("Clips/music"), true, 1);
  const VoiceId effect = mixer->Play(*AudioClip::Load("Clips/long"), true, 1);
  const VoiceId held = mixer->Play(*AudioClip::Load("Clips/long"), true, 1);
  // Paused by the caller before the output is, which is the state that has to survive the round
  // trip.
  mixer->SetPaused(held, true);

  mixer->SetOutputPaused(true);
  // The repeated call finds everything already silent. It must not replace the record of what was
  // sounding, or nothing would resume afterwards.
  mixer->SetOutputPaused(true);
  for (const VoiceId voice : {music, effect, held}) {
    EXPECT_FALSE(mixer->IsPlaying(voice));
    EXPECT_TRUE(mixer->IsAlive(voice));
  }
  mixer->SetOutputPaused(false);
  EXPECT_TRUE(mixer->IsPlaying(music));
  EXPECT_TRUE(mixer->IsPlaying(effect));
  EXPECT_FALSE(mixer->IsPlaying(held)) << "the game's own pause outlives the background";
  // A second resume without a pause in between has nothing to restore and must leave the held
  // voice alone.
  mixer->SetOutputPaused(false);
  EXPECT_FALSE(mixer->IsPlaying(held));
}

}  // namespace
}  // namespace engine
