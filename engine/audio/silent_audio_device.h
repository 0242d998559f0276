#pragma once
// A device that makes no sound but keeps time as if it did: a voice "plays" for its clip's length
// from the header, so a source stops playing when it would have ended. Time is real (unscaled)
// seconds since start-up unless a test gives its own clock.
#include <functional>
#include <unordered_map>

#include "engine/audio/audio_device.h"
#include "engine/audio/play_clock.h"

namespace engine {

class SilentAudioDevice final : public AudioDevice {
 public:
  using Clock = std::function<double()>;
  SilentAudioDevice();
  explicit SilentAudioDevice(Clock clock);

  VoiceId Play(const AudioClip& clip, bool loop, float gain) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsPlaying(VoiceId voice) const override;
  bool IsAlive(VoiceId voice) const override;

  // What the voice would sound at (0 when it has ended), so tests can listen through a source.
  float Gain(VoiceId voice) const;
  // Seconds into the clip (within the current pass when looping); 0 when ended.
  double Position(VoiceId voice) const;

 private:
  struct Voice {
    double duration = 0;
    bool loop = false;
    float gain = 1;
    PlayClock clock;
  };
  const Voice* Live(VoiceId voice) const;
  Voice* Live(VoiceId voice);

  Clock clock_;
  std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace engine
