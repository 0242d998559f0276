#include "engine/audio/mixer_library.h"

#include "engine/platform/shared_library.h"

namespace engine {

namespace {

using Loaded = LoadedLibrary<MixerLibrary>;

Loaded Load() {
  Loaded loaded;
  void* handle = OpenSharedLibrary("libSDL2_mixer-2.0.so.0", loaded.error);
  if (!handle) return loaded;
  MixerLibrary& m = loaded.library;
  std::string& e = loaded.error;
  loaded.ok = ResolveSymbol(handle, "Mix_Init", m.Init, e) & ResolveSymbol(handle, "Mix_Quit", m.Quit, e) &
              ResolveSymbol(handle, "Mix_OpenAudio", m.OpenAudio, e) &
              ResolveSymbol(handle, "Mix_CloseAudio", m.CloseAudio, e) &
              ResolveSymbol(handle, "Mix_QuerySpec", m.QuerySpec, e) &
              ResolveSymbol(handle, "Mix_AllocateChannels", m.AllocateChannels, e) &
              ResolveSymbol(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW, e) &
              ResolveSymbol(handle, "Mix_FreeChunk", m.FreeChunk, e) &
              ResolveSymbol(handle, "Mix_PlayChannelTimed", m.PlayChannelTimed, e) &
              ResolveSymbol(handle, "Mix_HaltChannel", m.HaltChannel, e) &
              ResolveSymbol(handle, "Mix_Playing", m.Playing, e) & ResolveSymbol(handle, "Mix_Volume", m.Volume, e) &
              ResolveSymbol(handle, "Mix_Pause", m.Pause, e) & ResolveSymbol(handle, "Mix_Resume", m.Resume, e) &
              ResolveSymbol(handle, "Mix_ExpireChannel", m.ExpireChannel, e) &
              ResolveSymbol(handle, "Mix_LoadMUS", m.LoadMUS, e) &
              ResolveSymbol(handle, "Mix_FreeMusic", m.FreeMusic, e) &
              ResolveSymbol(handle, "Mix_PlayMusic", m.PlayMusic, e) &
              ResolveSymbol(handle, "Mix_HaltMusic", m.HaltMusic, e) &
              ResolveSymbol(handle, "Mix_PauseMusic", m.PauseMusic, e) &
              ResolveSymbol(handle, "Mix_ResumeMusic", m.ResumeMusic, e) &
              ResolveSymbol(handle, "Mix_VolumeMusic", m.VolumeMusic, e) &
              ResolveSymbol(handle, "Mix_PlayingMusic", m.PlayingMusic, e) &
              ResolveSymbol(handle, "Mix_SetMusicPosition", m.SetMusicPosition, e) &
              ResolveSymbol(handle, "Mix_MusicDuration", m.MusicDuration, e);
  return loaded;
}

}  // namespace

const MixerLibrary* LoadMixer(std::string& error) {
  static const Loaded loaded = Load();
  return loaded.Get(error);
}

}  // namespace engine
