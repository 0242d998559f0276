#pragma once
// One sound player: a clip, its loop, volume and mute settings, and the voice it is playing on the
// current audio device. Settings apply at once to a voice that is sounding. Playing again restarts
// the clip; pausing keeps the place for UnPause. A paused source does not count as playing.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

namespace engine {

class AudioSource {
 public:
  AudioSource() = default;
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  // A new clip stops the old one's voice.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  bool Mute() const { return mute_; }
  void SetMute(bool mute);

  // Without a clip, Play does nothing.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  bool IsPaused() const;

  // The voice under way (kNoVoice if none); for tests that listen through the device.
  VoiceId Voice() const { return voice_; }

 private:
  float Gain() const { return mute_ ? 0.0f : volume_; }

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool mute_ = false;
  VoiceId voice_ = kNoVoice;
};

}  // namespace engine
