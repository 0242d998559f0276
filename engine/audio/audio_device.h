#pragma once
// The sound output behind every audio source. A source asks the device to start a clip and gets a
// voice: a handle to that one play. A voice ends when its clip runs out (unless it loops) or when it
// is stopped; a handle whose play has ended answers "not playing" for good, so a source never
// needs to know whether the device has reused the channel underneath.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // `gain` 0..1 (a muted source plays at 0). Returns kNoVoice when the clip cannot be played.
  virtual VoiceId Play(const AudioClip& clip, bool loop, float gain) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  // Turning looping off lets the current pass finish; turning it on keeps the voice going.
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  // True while the voice is sounding: started, not ended, not paused.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // True while the voice can still be resumed or stopped (playing or paused).
  virtual bool IsAlive(VoiceId voice) const = 0;
  // Silences the whole output while the app is in the background, and brings it back; voices keep
  // their state (a paused voice stays paused).
  virtual void SetOutputPaused(bool /*paused*/) {}
  // Once a frame on the main thread, so a device can take in what happened meanwhile (an output
  // that finished opening in the background).
  virtual void Poll() {}

  // The device sources play on. Without an installed one, a silent device serves, so audio code
  // runs unchanged in tools and tests.
  static AudioDevice& Current();
  // Takes ownership; nullptr goes back to the built-in silent device.
  static void Install(std::unique_ptr<AudioDevice> device);

 protected:
  // Unique across every device of the run, so a handle kept from a replaced device never names a
  // voice of the new one.
  static VoiceId NextVoiceId();
};

}  // namespace engine
