#pragma once
// Sound through SDL_mixer. Short clips play on mixer channels from samples decoded whole into
// memory: they start at once and loop without a gap. A long clip (the music) is streamed from its
// file instead, so it costs neither the decode of the whole track nor megabytes of samples; SDL_mixer
// streams one at a time, and a second long clip meanwhile plays as a channel. Channels are added when
// all are busy; decoded clips are kept until the device closes.
//
// The output opens on a thread of its own, SDL_mixer loaded there too: the sound system can take a
// tenth of a second to open, or to give up when there is no sound card, and the first frames need
// not wait for it. Until it
// is open the device keeps time silently; a looping voice (the music) started meanwhile moves onto
// the output once it opens, the one-shots of those first moments stay silent.
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/play_clock.h"
#include "engine/audio/silent_audio_device.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct MixerLibrary;

class SdlMixerAudioDevice final : public AudioDevice {
 public:
  // Starts opening the default output and returns at once. When no output opens, the reason is
  // logged and the device stays silent.
  static std::unique_ptr<SdlMixerAudioDevice> Open();
  ~SdlMixerAudioDevice() override;
  SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
  SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

  // Waits for the opening to end and takes it in; true when the output is open.
  bool WaitUntilOpen();

  VoiceId Play(const AudioClip& clip, bool loop, float gain) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsPlaying(VoiceId voice) const override;
  bool IsAlive(VoiceId voice) const override;
  void Poll() override;
  void SetOutputPaused(bool paused) override;

  // Clips at least this long are streamed.
  static constexpr double kStreamSeconds = 10;

 private:
  enum class OpenState { Opening, Open, Failed };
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
  struct Stream {
    VoiceId voice = kNoVoice;
    Mix_Music* music = nullptr;
    double duration = 0;
    bool loop = false;
    PlayClock clock;
  };
  // A voice started before the output opened, kept so a looping one can move onto it.
  struct EarlyVoice {
    AudioClip clip;
    bool loop;
    float gain;
  };

  SdlMixerAudioDevice() = default;
  void OpenOutput();
  // On the main thread: takes in a finished opening, once.
  void Settle();
  bool Live() const { return settled_ && openState_.load(std::memory_order_acquire) == OpenState::Open; }
  void TakeInOutput();
  VoiceId Start(VoiceId voice, const AudioClip& clip, bool loop, float gain);
  bool StartStream(VoiceId voice, const AudioClip& clip, bool loop, float gain);
  bool Streaming(VoiceId voice) const;
  void RestartStream(bool loop);
  Mix_Chunk* Chunk(const AudioClip& clip);
  int FreeChannel();
  int ChannelOf(VoiceId voice) const;
  void ExpireAtPassEnd(int index);
  double ChunkSeconds(const Mix_Chunk& chunk) const;

  std::thread opener_;
  const MixerLibrary* mix_ = nullptr;  // set by the opener before it publishes its state
  std::atomic<OpenState> openState_{OpenState::Opening};
  std::string openError_, openWarning_;  // written by the opener before it publishes its state
  bool settled_ = false;
  SilentAudioDevice silent_;
  std::map<VoiceId, EarlyVoice> early_;

  std::map<std::filesystem::path, Mix_Chunk*> chunks_;
  std::map<std::filesystem::path, Mix_Music*> musics_;
  std::vector<Channel> channels_;
  Stream stream_;
  // The voices the output's pause stopped, resumed when it ends (a voice paused before stays so).
  std::vector<VoiceId> outputPaused_;
  bool outputPausedNow_ = false;
  int frequency_ = 0;
  int bytesPerFrame_ = 0;
};

}  // namespace engine
