/*
 * Keeps the sound device and the voice counter in the current Runtime.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/silent_audio_device.h"
#include "engine/runtime/runtime.h"

namespace engine {

AudioDevice& AudioDevice::Current() {
  std::unique_ptr<AudioDevice>& device = Runtime::Current().audio;
  if (!device) device = std::make_unique<SilentAudioDevice>();
  return *device;
}

VoiceId AudioDevice::NextVoiceId() { return ++Runtime::Current().lastVoice; }

// The assignment destroys the previous device, so a reference taken earlier from Current()
// dangles.
void AudioDevice::Install(std::unique_ptr<AudioDevice> device) { Runtime::Current().audio = std::move(device); }

}  // namespace engine
