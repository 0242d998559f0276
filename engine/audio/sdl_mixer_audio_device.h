#pragma once
// Sound through SDL_mixer. Every voice, music included, plays on a mixer channel of its own from a
// clip decoded whole into memory: chunks loop without a gap, and one kind of voice keeps the device
// small. Channels are added when all are busy; decoded clips are kept until the device closes.
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/play_clock.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudioDevice final : public AudioDevice {
 public:
  // Opens the default output; nullptr, logged, when there is none (the caller falls back to silence).
  static std::unique_ptr<SdlMixerAudioDevice> Open();
  ~SdlMixerAudioDevice() override;
  SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
  SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

  VoiceId Play(const AudioClip& clip, bool loop, float gain) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsPlaying(VoiceId voice) const override;
  bool IsAlive(VoiceId voice) const override;

 private:
  struct Channel {
    VoiceId voice = kNoVoice;
    Mix_Chunk* chunk = nullptr;
    double duration = 0;
    bool loop = false;
    // Looping was turned off during the run: the mixer still loops, so the channel is cut when the
    // pass under way ends.
    bool expiring = false;
    PlayClock clock;
  };
  SdlMixerAudioDevice() = default;
  Mix_Chunk* Chunk(const AudioClip& clip);
  int FreeChannel();
  int ChannelOf(VoiceId voice) const;
  void ExpireAtPassEnd(int index);
  double ChunkSeconds(const Mix_Chunk& chunk) const;

  std::map<std::filesystem::path, Mix_Chunk*> chunks_;
  std::vector<Channel> channels_;
  int frequency_ = 0;
  int bytesPerFrame_ = 0;
};

}  // namespace engine
