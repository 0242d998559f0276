/*
 * Voices are map entries with a clock, and their ending is worked out on demand: Live compares
 * elapsed time with duration whenever a voice is asked about. Apart from Stop, the methods that
 * take an id reach the voice through Live, so an ended voice acts just like an unknown id even
 * while its entry is still in the map.
 */
#include "engine/audio/silent_audio_device.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "engine/time/frame_time.h"

namespace engine {

SilentAudioDevice::SilentAudioDevice() : SilentAudioDevice([] { return Time::RealtimeSinceStartup(); }) {}

SilentAudioDevice::SilentAudioDevice(Clock clock) : clock_(std::move(clock)) {}

const SilentAudioDevice::Voice* SilentAudioDevice::Live(VoiceId id) const {
  const auto found = voices_.find(id);
  if (found == voices_.end()) return nullptr;
  const Voice& voice = found->second;
  // A paused voice does not run out here, because its elapsed time stands still. A one-shot of
  // zero length has ended from the start, as 0 >= 0.
  if (!voice.loop && voice.clock.Elapsed(clock_()) >= voice.duration) return nullptr;
  return &voice;
}

SilentAudioDevice::Voice* SilentAudioDevice::Live(VoiceId id) {
  return const_cast<Voice*>(std::as_const(*this).Live(id));
}

VoiceId SilentAudioDevice::Play(const AudioClip& clip, bool loop, float gain) {
  // Ended voices are forgotten here rather than on every query, which must stay const.
  for (auto it = voices_.begin(); it != voices_.end();) {
    it = Live(it->first) ? std::next(it) : voices_.erase(it);
  }
  const VoiceId id = NextVoiceId();
  Voice& voice = voices_[id];
  voice.duration = clip.DurationSeconds();
  voice.loop = loop;
  voice.gain = gain;
  voice.clock.Start(clock_());
  return id;
}

void SilentAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudioDevice::SetPaused(VoiceId id, bool paused) {
  if (Voice* voice = Live(id)) voice->clock.SetPaused(clock_(), paused);
}

void SilentAudioDevice::SetLoop(VoiceId id, bool loop) {
  Voice* voice = Live(id);
  if (!voice || voice->loop == loop) return;
  // Looping ends with the pass under way, not at once because many passes have gone by.
  if (!loop) voice->clock.FoldPasses(clock_(), voice->duration);
  // With a 3 second clip 7.5 seconds in, folding leaves 1.5, so the voice has 1.5 seconds to go;
  // unfolded, 7.5 >= 3 would end it on the next query.
  voice->loop = loop;
}

void SilentAudioDevice::SetGain(VoiceId id, float gain) {
  if (Voice* voice = Live(id)) voice->gain = gain;
}

bool SilentAudioDevice::IsPlaying(VoiceId id) const {
  const Voice* voice = Live(id);
  return voice && !voice->clock.Paused();
}

bool SilentAudioDevice::IsAlive(VoiceId id) const { return Live(id) != nullptr; }

float SilentAudioDevice::Gain(VoiceId id) const {
  const Voice* voice = Live(id);
  return voice ? voice->gain : 0.0f;
}

double SilentAudioDevice::Position(VoiceId id) const {
  const Voice* voice = Live(id);
  if (!voice) return 0;
  const double elapsed = voice->clock.Elapsed(clock_());
  // A zero duration skips fmod, which would give NaN for it.
  return voice->loop && voice->duration > 0 ? std::fmod(elapsed, voice->duration) : elapsed;
}

}  // namespace engine
