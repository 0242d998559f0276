/*
 * Fills the table of SDL_mixer functions that the audio code calls through, in one of two ways
 * chosen at compile time. A WebAssembly build takes the addresses of the functions linked into it.
 * Elsewhere the shared object is opened on the first request, each function is looked up by name,
 * and the result is kept in a static for later callers.
 */
#include "engine/audio/mixer_library.h"

#ifndef __EMSCRIPTEN__
#include "engine/platform/shared_library.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

// A page is one WebAssembly module with SDL_mixer linked in: the table holds its functions as they are.
const MixerLibrary* LoadMixer(std::string&) {
  // In the order of the table's fields.
  static const MixerLibrary mixer{
      Mix_Init, Mix_Quit, Mix_OpenAudio, Mix_CloseAudio, Mix_QuerySpec, Mix_AllocateChannels, Mix_LoadWAV_RW,
      Mix_FreeChunk, Mix_PlayChannelTimed, Mix_HaltChannel, Mix_Playing, Mix_Volume, Mix_Pause, Mix_Resume,
      Mix_ExpireChannel, Mix_LoadMUS_RW, Mix_FreeMusic, Mix_PlayMusic, Mix_HaltMusic, Mix_PauseMusic,
      Mix_ResumeMusic, Mix_VolumeMusic, Mix_PlayingMusic, Mix_SetMusicPosition, Mix_MusicDuration};
  // The table is a static, so the pointer stays good for the rest of the run, and this build has
  // no failure to report.
  return &mixer;
}

#else

namespace {

using Loaded = LoadedLibrary<MixerLibrary>;

// The handle is not closed here, because the resolved pointers lead into the library and would
// dangle once it was unloaded.
Loaded Load() {
  Loaded loaded;
  void* handle = OpenSharedLibrary("libSDL2_mixer-2.0.so.0", loaded.error);
  if (!handle) return loaded;
  MixerLibrary& m = loaded.library;
  std::string& e = loaded.error;
  // The single & is deliberate: unlike &&, it does not stop at the first failure, so a lookup is
  // tried for every field. One missing function is enough to make ok false. A new field in the
  // table needs its own lookup here.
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
              ResolveSymbol(handle, "Mix_LoadMUS_RW", m.LoadMUS_RW, e) &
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
  // The language runs a static's initialiser once, and other threads arriving meanwhile wait for
  // it. A failed load is kept as well, so later calls do not try the library again.
  static const Loaded loaded = Load();
  return loaded.Get(error);
}

#endif

}  // namespace engine
