/*
 * Plays voices through SDL_mixer, with a silent device standing in until the output is open or
 * when it cannot open. The opener thread writes its results and then publishes a state; the calls
 * that act on voices first go through Settle, which takes that state in once and moves early
 * looping voices across. From then on a voice is either the one music stream or an entry in
 * channels_, whose index is the mixer's channel number. The mixer tells whether a voice is still
 * alive, while a clock per voice tells how far it has got and whether it is paused.
 */
#include "engine/audio/sdl_mixer_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/mixer_library.h"
#include "engine/platform/log.h"
#include "engine/res/files.h"

namespace engine {

namespace {

// Also the least that FreeChannel asks for when it grows the set.
constexpr int kFirstChannels = 8;

// All voice clocks must be read against this one time base, in seconds. The 64-bit tick count does
// not wrap in practice.
double Now() { return double(SDL_GetTicks64()) / 1000.0; }

// Maps 0..1 onto the mixer's 0..128, so 0.5 gives 64. The clamp matters below zero too: SDL_mixer
// takes a negative volume as a query and would leave the old one in place.
int MixerVolume(float gain) { return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open() {
  std::unique_ptr<SdlMixerAudioDevice> device(new SdlMixerAudioDevice());
  // The opener works on a raw pointer to the device, which stays valid because the destructor
  // joins the thread before anything is torn down.
  StartSoundOpener([raw = device.get()] { raw->OpenOutput(); }, device->opener_);
  return device;
}

void SdlMixerAudioDevice::OpenOutput() {
  if (std::string none = ChooseSoundDriver(); !none.empty()) {
    openError_ = std::move(none);
    // The release store must come after the plain fields are written; the acquire load in Settle
    // then sees them complete without a lock.
    openState_.store(OpenState::Failed, std::memory_order_release);
    return;
  }
  std::string error;
  mix_ = LoadMixer(error);
  if (mix_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
  } else if (mix_) {
    // A missing Ogg decoder is only a warning: the output still opens for clips in other formats.
    if ((mix_->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) openWarning_ = SDL_GetError();
    if (mix_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      error = SDL_GetError();
      // Undone here because the destructor closes the mixer only when the state is Open.
      mix_->Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  openError_ = error;
  openState_.store(error.empty() ? OpenState::Open : OpenState::Failed, std::memory_order_release);
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  if (opener_.joinable()) opener_.join();
  // A run shorter than the opening still says why it had no sound.
  if (!settled_ && openState_.load(std::memory_order_acquire) == OpenState::Failed) Settle();
  if (openState_.load(std::memory_order_acquire) != OpenState::Open) return;
  // Playback is halted before the samples and music it reads are freed, and the mixer is closed
  // last. Entries may be null for clips that failed to load, which both free calls accept.
  mix_->HaltChannel(-1);
  mix_->HaltMusic();
  for (auto& [file, chunk] : chunks_) mix_->FreeChunk(chunk);
  for (auto& [file, music] : musics_) mix_->FreeMusic(music);
  mix_->CloseAudio();
  mix_->Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioDevice::WaitUntilOpen() {
  if (opener_.joinable()) opener_.join();
  Settle();
  return Live();
}

void SdlMixerAudioDevice::Poll() { Settle(); }

void SdlMixerAudioDevice::SetOutputPaused(bool paused) {
  if (paused == outputPausedNow_) return;
  outputPausedNow_ = paused;
  // Only the voices listed by the pause are resumed. A voice keeps its id when it moves from the
  // silent device to the output, so the list still holds if the output opened in between.
  if (!paused) {
    for (const VoiceId voice : outputPaused_) SetPaused(voice, false);
    outputPaused_.clear();
    return;
  }
  Settle();
  std::vector<VoiceId> voices;
  if (Live()) {
    voices.push_back(stream_.voice);
    for (const Channel& channel : channels_) voices.push_back(channel.voice);
  } else {
    for (const auto& [voice, early] : early_) voices.push_back(voice);
  }
  for (const VoiceId voice : voices) {
    // Voices that have ended or were already paused are left out, so the resume does not start
    // them.
    if (voice == kNoVoice || !IsPlaying(voice)) continue;
    SetPaused(voice, true);
    outputPaused_.push_back(voice);
  }
}

void SdlMixerAudioDevice::Settle() {
  if (settled_) return;
  const OpenState state = openState_.load(std::memory_order_acquire);
  if (state == OpenState::Opening) return;
  if (opener_.joinable()) opener_.join();
  // Set before TakeInOutput, since Live depends on it and the SetPaused call made there enters
  // Settle again, which must then return at once.
  settled_ = true;
  // The log is the main thread's: what the opener found is told here.
  if (!openWarning_.empty()) Log::Warning("Open AudioDevice Error : no Ogg Vorbis decoder, " + openWarning_);
  if (state == OpenState::Failed) {
    Log::Error("Open AudioDevice Error : " + openError_ + "; playing without sound.");
  } else {
    TakeInOutput();
  }
}

void SdlMixerAudioDevice::TakeInOutput() {
  Uint16 format = 0;
  int channels = 0;
  // The device may have opened with another format than was asked for, so the real one is read
  // back. 16-bit stereo gives 2 * 2 = 4 bytes per frame.
  mix_->QuerySpec(&frequency_, &format, &channels);
  bytesPerFrame_ = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  channels_.resize(std::size_t(mix_->AllocateChannels(kFirstChannels)));
  for (const auto& [voice, early] : early_) {
    // The loop flag is the latest one, as SetLoop updates it here, and the gain is read back from
    // the silent device. The clip starts from its beginning, under the same voice id.
    if (!early.loop || !silent_.IsAlive(voice)) continue;
    const bool paused = !silent_.IsPlaying(voice);
    if (Start(voice, early.clip, true, silent_.Gain(voice)) != kNoVoice && paused) SetPaused(voice, true);
  }
  early_.clear();
}

Mix_Chunk* SdlMixerAudioDevice::Chunk(const AudioClip& clip) {
  if (auto found = chunks_.find(clip.File()); found != chunks_.end()) return found->second;
  SDL_RWops* source = OpenFileStream(clip.File());
  Mix_Chunk* chunk = source ? mix_->LoadWAV_RW(source, 1) : nullptr;
  // A clip that fails to decode is remembered too, so it is reported once and not retried each play.
  if (!chunk) Log::Warning("Load AudioClip Error : " + clip.File().string() + " : " + SDL_GetError());
  chunks_.emplace(clip.File(), chunk);
  return chunk;
}

// Loading converts samples to the output's format, so the length follows from the output's rate
// and not the file's. At 44100 Hz and 4 bytes per frame, 88200 bytes last 0.5 seconds.
double SdlMixerAudioDevice::ChunkSeconds(const Mix_Chunk& chunk) const {
  return frequency_ > 0 && bytesPerFrame_ > 0 ? double(chunk.alen) / bytesPerFrame_ / frequency_ : 0;
}

int SdlMixerAudioDevice::FreeChannel() {
  // Mix_Playing counts paused channels as busy, so a paused voice keeps its channel.
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (!mix_->Playing(int(i))) return int(i);
  }
  const int first = int(channels_.size());
  // With 8 channels busy this asks for 16 and returns index 8, the first new one. If the mixer
  // grants no more, the result is -1.
  channels_.resize(std::size_t(mix_->AllocateChannels(std::max(first * 2, kFirstChannels))));
  return first < int(channels_.size()) ? first : -1;
}

int SdlMixerAudioDevice::ChannelOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    // An entry keeps its voice after the clip runs out, until the channel is used again, so the
    // mixer is asked whether it still sounds.
    if (channels_[i].voice == voice) return mix_->Playing(int(i)) ? int(i) : -1;
  }
  return -1;
}

VoiceId SdlMixerAudioDevice::Play(const AudioClip& clip, bool loop, float gain) {
  Settle();
  if (!Live()) {
    const VoiceId voice = silent_.Play(clip, loop, gain);
    // Once the opening has failed there is no output to move to, so nothing more is remembered.
    if (!settled_) early_.insert_or_assign(voice, EarlyVoice{clip, loop, gain});
    return voice;
  }
  return Start(NextVoiceId(), clip, loop, gain);
}

bool SdlMixerAudioDevice::Streaming(VoiceId voice) const {
  // SDL_mixer counts paused music as playing, so a paused stream is still found here and keeps its
  // place.
  return voice != kNoVoice && voice == stream_.voice && mix_->PlayingMusic();
}

bool SdlMixerAudioDevice::StartStream(VoiceId voice, const AudioClip& clip, bool loop, float gain) {
  auto found = musics_.find(clip.File());
  if (found == musics_.end()) {
    SDL_RWops* source = OpenFileStream(clip.File());
    Mix_Music* music = source ? mix_->LoadMUS_RW(source, 1) : nullptr;
    if (!music) Log::Warning("Load AudioClip Error : " + clip.File().string() + " : " + SDL_GetError());
    found = musics_.emplace(clip.File(), music).first;
  }
  if (!found->second) return false;
  mix_->VolumeMusic(MixerVolume(gain));
  // Music takes the number of plays, so 1 is a single pass; a channel takes the number of repeats,
  // where 0 is a single pass.
  if (mix_->PlayMusic(found->second, loop ? -1 : 1) != 0) {
    Log::Warning("Play AudioClip Error : " + clip.Name() + " : " + SDL_GetError());
    return false;
  }
  const double length = mix_->MusicDuration(found->second);
  // The decoder's length is preferred; when it has none to give, the length from the clip's header
  // is used.
  stream_ = Stream{voice, found->second, length > 0 ? length : clip.DurationSeconds(), loop, {}};
  stream_.clock.Start(Now());
  return true;
}

VoiceId SdlMixerAudioDevice::Start(VoiceId voice, const AudioClip& clip, bool loop, float gain) {
  // A 12-second clip streams if no music is under way and otherwise becomes a chunk. A stream that
  // fails to start does not fall back to a channel.
  if (clip.DurationSeconds() >= kStreamSeconds && !mix_->PlayingMusic()) {
    return StartStream(voice, clip, loop, gain) ? voice : kNoVoice;
  }
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return kNoVoice;
  const int index = FreeChannel();
  if (index < 0) {
    Log::Warning("Play AudioClip Error : no free mixer channel.");
    return kNoVoice;
  }
  // The volume is set before the channel starts so the first samples are already at the gain.
  mix_->Volume(index, MixerVolume(gain));
  if (mix_->PlayChannelTimed(index, chunk, loop ? -1 : 0, -1) < 0) {
    Log::Warning("Play AudioClip Error : " + clip.Name() + " : " + SDL_GetError());
    return kNoVoice;
  }
  Channel& channel = channels_[std::size_t(index)];
  // The whole entry is replaced, so an expiring flag left by the channel's last voice cannot cut
  // this one short.
  channel = Channel{voice, chunk, ChunkSeconds(*chunk), loop, false, {}};
  channel.clock.Start(Now());
  return voice;
}

void SdlMixerAudioDevice::Stop(VoiceId voice) {
  Settle();
  if (!Live()) {
    silent_.Stop(voice);
    // Forgotten here as well, or a stopped loop would start sounding when the output opens.
    early_.erase(voice);
    return;
  }
  if (Streaming(voice)) {
    mix_->HaltMusic();
    stream_.voice = kNoVoice;
    return;
  }
  const int index = ChannelOf(voice);
  if (index < 0) return;
  mix_->HaltChannel(index);
  channels_[std::size_t(index)].voice = kNoVoice;
}

// The clock must already be within the last pass: a 3-second clip at 1 second expires in 2000 ms.
// The floor of 1 ms is needed because 0 cancels an expiry, and the clip would then loop on.
void SdlMixerAudioDevice::ExpireAtPassEnd(int index) {
  Channel& channel = channels_[std::size_t(index)];
  const double left = channel.duration - channel.clock.Elapsed(Now());
  mix_->ExpireChannel(index, std::max(1, int(std::lround(left * 1000))));
}

void SdlMixerAudioDevice::SetPaused(VoiceId voice, bool paused) {
  Settle();
  if (!Live()) return silent_.SetPaused(voice, paused);
  if (Streaming(voice)) {
    if (stream_.clock.Paused() == paused) return;
    stream_.clock.SetPaused(Now(), paused);
    paused ? mix_->PauseMusic() : mix_->ResumeMusic();
    return;
  }
  const int index = ChannelOf(voice);
  if (index < 0) return;
  Channel& channel = channels_[std::size_t(index)];
  if (channel.clock.Paused() == paused) return;
  // The clock changes first, since ExpireAtPassEnd reads it on resume to find what is left without
  // the paused time.
  channel.clock.SetPaused(Now(), paused);
  if (paused) {
    mix_->Pause(index);
    // The mixer's expiry runs on wall time, paused or not; it is set again on resume.
    if (channel.expiring) mix_->ExpireChannel(index, 0);
  } else {
    mix_->Resume(index);
    if (channel.expiring) ExpireAtPassEnd(index);
  }
}

// A stream's loop count is fixed when it starts too, but a stream can seek: it starts again with
// the new count at the place it had reached.
void SdlMixerAudioDevice::RestartStream(bool loop) {
  // A 60-second track that has run for 130 seconds is folded to 10, which is where the new run
  // must seek to.
  stream_.clock.FoldPasses(Now(), stream_.duration);
  stream_.loop = loop;
  const double position = stream_.clock.Elapsed(Now());
  if (mix_->PlayMusic(stream_.music, loop ? -1 : 1) != 0) {
    stream_.voice = kNoVoice;
    return;
  }
  mix_->SetMusicPosition(position);
  // Starting the music again clears its pause, so the pause is put back to match the clock.
  if (stream_.clock.Paused()) mix_->PauseMusic();
}

void SdlMixerAudioDevice::SetLoop(VoiceId voice, bool loop) {
  Settle();
  if (!Live()) {
    silent_.SetLoop(voice, loop);
    if (auto found = early_.find(voice); found != early_.end()) found->second.loop = loop;
    return;
  }
  if (Streaming(voice)) {
    if (stream_.loop != loop) RestartStream(loop);
    return;
  }
  const int index = ChannelOf(voice);
  if (index < 0) return;
  Channel& channel = channels_[std::size_t(index)];
  if (channel.loop == loop) return;
  channel.loop = loop;
  if (!loop) {
    // The mixer cannot be told to stop looping, so the pass is cut by time. A 2-second clip 5
    // seconds in folds to 1 second and expires 1000 ms later. A paused voice gets its expiry from
    // SetPaused on resume.
    channel.clock.FoldPasses(Now(), channel.duration);
    channel.expiring = true;
    if (!channel.clock.Paused()) ExpireAtPassEnd(index);
  } else if (channel.expiring) {
    // The mixer is still looping from the first start, so dropping the cut is enough and playback
    // goes on unbroken.
    channel.expiring = false;
    mix_->ExpireChannel(index, 0);
  } else {
    // A chunk's loop count is fixed when it starts, so it starts again looping. Sources turn
    // looping on right after Play, when nothing has been heard yet.
    const bool paused = channel.clock.Paused();
    mix_->PlayChannelTimed(index, channel.chunk, -1, -1);
    channel.clock.Start(Now());
    if (paused) {
      mix_->Pause(index);
      channel.clock.SetPaused(Now(), true);
    }
  }
}

void SdlMixerAudioDevice::SetGain(VoiceId voice, float gain) {
  Settle();
  if (!Live()) return silent_.SetGain(voice, gain);
  if (Streaming(voice)) {
    mix_->VolumeMusic(MixerVolume(gain));
    return;
  }
  if (const int index = ChannelOf(voice); index >= 0) mix_->Volume(index, MixerVolume(gain));
}

// Before the output is taken in, the silent device answers: a const query cannot take it in.
bool SdlMixerAudioDevice::IsPlaying(VoiceId voice) const {
  if (!Live()) return silent_.IsPlaying(voice);
  if (Streaming(voice)) return !stream_.clock.Paused();
  const int index = ChannelOf(voice);
  return index >= 0 && !channels_[std::size_t(index)].clock.Paused();
}

// A paused voice is alive though not playing; one that has ended or been stopped is neither.
bool SdlMixerAudioDevice::IsAlive(VoiceId voice) const {
  if (!Live()) return silent_.IsAlive(voice);
  return Streaming(voice) || ChannelOf(voice) >= 0;
}

}  // namespace engine
