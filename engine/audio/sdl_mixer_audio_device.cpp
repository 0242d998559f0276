#include "engine/audio/sdl_mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/log.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 8;

double Now() { return double(SDL_GetTicks64()) / 1000.0; }

int MixerVolume(float gain) { return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("Open AudioDevice Error : ") + SDL_GetError());
    return nullptr;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    Log::Warning(std::string("Open AudioDevice Error : no Ogg Vorbis decoder, ") + Mix_GetError());
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Error(std::string("Open AudioDevice Error : ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerAudioDevice> device(new SdlMixerAudioDevice());
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&device->frequency_, &format, &channels);
  device->bytesPerFrame_ = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  device->channels_.resize(std::size_t(Mix_AllocateChannels(kFirstChannels)));
  return device;
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioDevice::Chunk(const AudioClip& clip) {
  if (auto found = chunks_.find(clip.File()); found != chunks_.end()) return found->second;
  Mix_Chunk* chunk = Mix_LoadWAV(clip.File().string().c_str());
  // A clip that fails to decode is remembered too, so it is reported once and not retried each play.
  if (!chunk) Log::Warning("Load AudioClip Error : " + clip.File().string() + " : " + Mix_GetError());
  chunks_.emplace(clip.File(), chunk);
  return chunk;
}

double SdlMixerAudioDevice::ChunkSeconds(const Mix_Chunk& chunk) const {
  return frequency_ > 0 && bytesPerFrame_ > 0 ? double(chunk.alen) / bytesPerFrame_ / frequency_ : 0;
}

int SdlMixerAudioDevice::FreeChannel() {
  // Mix_Playing counts paused channels as busy, so a paused voice keeps its channel.
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (!Mix_Playing(int(i))) return int(i);
  }
  const int first = int(channels_.size());
  channels_.resize(std::size_t(Mix_AllocateChannels(std::max(first * 2, kFirstChannels))));
  return first < int(channels_.size()) ? first : -1;
}

int SdlMixerAudioDevice::ChannelOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].voice == voice) return Mix_Playing(int(i)) ? int(i) : -1;
  }
  return -1;
}

VoiceId SdlMixerAudioDevice::Play(const AudioClip& clip, bool loop, float gain) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return kNoVoice;
  const int index = FreeChannel();
  if (index < 0) {
    Log::Warning("Play AudioClip Error : no free mixer channel.");
    return kNoVoice;
  }
  // The volume is set before the channel starts so the first samples are already at the gain.
  Mix_Volume(index, MixerVolume(gain));
  if (Mix_PlayChannel(index, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("Play AudioClip Error : " + clip.Name() + " : " + Mix_GetError());
    return kNoVoice;
  }
  Channel& channel = channels_[std::size_t(index)];
  channel = Channel{NextVoiceId(), chunk, ChunkSeconds(*chunk), loop, false, {}};
  channel.clock.Start(Now());
  return channel.voice;
}

void SdlMixerAudioDevice::Stop(VoiceId voice) {
  const int index = ChannelOf(voice);
  if (index < 0) return;
  Mix_HaltChannel(index);
  channels_[std::size_t(index)].voice = kNoVoice;
}

void SdlMixerAudioDevice::ExpireAtPassEnd(int index) {
  Channel& channel = channels_[std::size_t(index)];
  const double left = channel.duration - channel.clock.Elapsed(Now());
  Mix_ExpireChannel(index, std::max(1, int(std::lround(left * 1000))));
}

void SdlMixerAudioDevice::SetPaused(VoiceId voice, bool paused) {
  const int index = ChannelOf(voice);
  if (index < 0) return;
  Channel& channel = channels_[std::size_t(index)];
  if (channel.clock.Paused() == paused) return;
  channel.clock.SetPaused(Now(), paused);
  if (paused) {
    Mix_Pause(index);
    // The mixer's expiry runs on wall time, paused or not; it is set again on resume.
    if (channel.expiring) Mix_ExpireChannel(index, 0);
  } else {
    Mix_Resume(index);
    if (channel.expiring) ExpireAtPassEnd(index);
  }
}

void SdlMixerAudioDevice::SetLoop(VoiceId voice, bool loop) {
  const int index = ChannelOf(voice);
  if (index < 0) return;
  Channel& channel = channels_[std::size_t(index)];
  if (channel.loop == loop) return;
  channel.loop = loop;
  if (!loop) {
    channel.clock.FoldPasses(Now(), channel.duration);
    channel.expiring = true;
    if (!channel.clock.Paused()) ExpireAtPassEnd(index);
  } else if (channel.expiring) {
    channel.expiring = false;
    Mix_ExpireChannel(index, 0);
  } else {
    // A chunk's loop count is fixed when it starts, so it starts again looping. Sources turn
    // looping on right after Play, when nothing has been heard yet.
    const bool paused = channel.clock.Paused();
    Mix_PlayChannel(index, channel.chunk, -1);
    channel.clock.Start(Now());
    if (paused) {
      Mix_Pause(index);
      channel.clock.SetPaused(Now(), true);
    }
  }
}

void SdlMixerAudioDevice::SetGain(VoiceId voice, float gain) {
  if (const int index = ChannelOf(voice); index >= 0) Mix_Volume(index, MixerVolume(gain));
}

bool SdlMixerAudioDevice::IsPlaying(VoiceId voice) const {
  const int index = ChannelOf(voice);
  return index >= 0 && !channels_[std::size_t(index)].clock.Paused();
}

bool SdlMixerAudioDevice::IsAlive(VoiceId voice) const { return ChannelOf(voice) >= 0; }

}  // namespace engine
