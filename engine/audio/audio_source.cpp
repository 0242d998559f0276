/*
 * The loop, volume and mute setters store their value first and pass it on only when a voice is
 * held, so settings outlast voices and the next Play starts with them. Play and a change of clip
 * both go through Stop, so a source holds at most one voice. A voice that ends by itself leaves
 * its id in voice_ until the next Stop.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

namespace engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ != kNoVoice) AudioDevice::Current().SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != kNoVoice) AudioDevice::Current().SetGain(voice_, Gain());
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (voice_ != kNoVoice) AudioDevice::Current().SetGain(voice_, Gain());
}

void AudioSource::Play() {
  Stop();
  if (clip_) voice_ = AudioDevice::Current().Play(*clip_, loop_, Gain());
}

void AudioSource::Stop() {
  if (voice_ == kNoVoice) return;
  AudioDevice::Current().Stop(voice_);
  voice_ = kNoVoice;
}

void AudioSource::Pause() {
  if (voice_ != kNoVoice) AudioDevice::Current().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (voice_ != kNoVoice) AudioDevice::Current().SetPaused(voice_, false);
}

bool AudioSource::IsPlaying() const { return voice_ != kNoVoice && AudioDevice::Current().IsPlaying(voice_); }

bool AudioSource::IsPaused() const {
  // A voice that ended by itself is not alive, so it does not count as paused.
  return voice_ != kNoVoice && AudioDevice::Current().IsAlive(voice_) && !IsPlaying();
}

}  // namespace engine
