#pragma once
// SDL_mixer, loaded by the thread that opens the sound output rather than linked: with its
// decoders (FluidSynth and the GLib, JACK and libsndfile under it, ModPlug, FLAC, mpg123, Opus) it is
// some twenty shared objects and tens of milliseconds, all of it before main when linked.
#include <SDL_mixer.h>

#include <functional>
#include <string>
#include <thread>

namespace engine {

struct MixerLibrary {
  int (*Init)(int flags);
  void (*Quit)();
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
  void (*CloseAudio)();
  int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
  int (*AllocateChannels)(int count);
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
  void (*FreeChunk)(Mix_Chunk* chunk);
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  int (*HaltChannel)(int channel);
  int (*Playing)(int channel);
  int (*Volume)(int channel, int volume);
  void (*Pause)(int channel);
  void (*Resume)(int channel);
  int (*ExpireChannel)(int channel, int ticks);
  Mix_Music* (*LoadMUS_RW)(SDL_RWops* source, int freeSource);
  void (*FreeMusic)(Mix_Music* music);
  int (*PlayMusic)(Mix_Music* music, int loops);
  int (*HaltMusic)();
  void (*PauseMusic)();
  void (*ResumeMusic)();
  int (*VolumeMusic)(int volume);
  int (*PlayingMusic)();
  int (*SetMusicPosition)(double position);
  double (*MusicDuration)(Mix_Music* music);
};

// The library, loaded once for the process (safe from any thread); nullptr, with `error` saying
// why, when it cannot be. Each platform has its own (engine/platform/desktop/loaded_mixer_library.cpp
// loads the shared object; engine/platform/web/linked_mixer_library.cpp has it linked in), with the
// two calls below.
const MixerLibrary* LoadMixer(std::string& error);

// Runs `open`, which opens the sound output, the platform's way: the desktop on a thread of its own
// (held in `opener`), so the first frame does not wait for the sound system; a page at once.
void StartSoundOpener(std::function<void()> open, std::thread& opener);
// Picks SDL's audio driver for this machine before the output opens; the reason there can be no
// sound at all, or empty.
std::string ChooseSoundDriver();

}  // namespace engine
