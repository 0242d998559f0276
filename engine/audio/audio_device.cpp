/*
 * Holds the one installed device and numbers voices from a counter shared by all devices.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/silent_audio_device.h"

namespace engine {

namespace {
std::unique_ptr<AudioDevice>& Installed() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}
}  // namespace

AudioDevice& AudioDevice::Current() {
  if (!Installed()) Installed() = std::make_unique<SilentAudioDevice>();
  return *Installed();
}

VoiceId AudioDevice::NextVoiceId() {
  static VoiceId last = kNoVoice;
  // Incremented before use, so the first id is 1 and never equals kNoVoice.
  return ++last;
}

void AudioDevice::Install(std::unique_ptr<AudioDevice> device) { Installed() = std::move(device); }

}  // namespace engine
