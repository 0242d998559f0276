/*
 * Opens SDL2_mixer at run time as a table of functions, and helps with starting sound: one
 * function runs the opening work on a thread, another picks SDL's audio driver. LoadMixer keeps
 * its first result, good or bad, for the whole process. ChooseSoundDriver works through an SDL
 * hint, so it must be called before the audio subsystem starts.
 */
#include <SDL.h>

#include <thread>

#include "engine/audio/audio_driver.h"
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
  // A single & runs each lookup even after a failure, and one missing function makes the whole
  // table unusable. No mixer function is called here; initialising it is left to the user of the
  // table.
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
  static const Loaded loaded = Load();
  return loaded.Get(error);
}

// The caller owns the thread and must join it before `opener` is destroyed. `opener` must not
// already hold a running thread, since assigning over one ends the program, as does an exception
// that leaves `open`. Whatever `open` captures by reference has to outlive the thread.
void StartSoundOpener(std::function<void()> open, std::thread& opener) {
  opener = std::thread([open = std::move(open)] {
    open();
    // SDL keeps per-thread state (its error text) for every thread that calls it, and frees it only
    // for the threads it made itself: this one is ours, so it is freed here before the thread ends.
    SDL_TLSCleanup();
  });
}

// An empty result means sound may be opened; otherwise the text is the reason for going without.
std::string ChooseSoundDriver() {
  const AudioDriverChoice choice = ChooseAudioDriver(AudioHost::FromEnvironment());
  if (choice.none) return choice.reason;
  // With no driver named, SDL makes its own choice. An SDL_AUDIODRIVER environment variable takes
  // precedence over a hint set this way.
  if (!choice.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, choice.driver.c_str());
  return {};
}

}  // namespace engine
