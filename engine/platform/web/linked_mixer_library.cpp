#include <thread>

#include "engine/audio/mixer_library.h"

namespace engine {

// A page is one WebAssembly module with SDL_mixer linked in: the table holds its functions as they are.
const MixerLibrary* LoadMixer(std::string&) {
  // In the order of the table's fields.
  static const MixerLibrary mixer{
      Mix_Init, Mix_Quit, Mix_OpenAudio, Mix_CloseAudio, Mix_QuerySpec, Mix_AllocateChannels, Mix_LoadWAV_RW,
      Mix_FreeChunk, Mix_PlayChannelTimed, Mix_HaltChannel, Mix_Playing, Mix_Volume, Mix_Pause, Mix_Resume,
      Mix_ExpireChannel, Mix_LoadMUS_RW, Mix_FreeMusic, Mix_PlayMusic, Mix_HaltMusic, Mix_PauseMusic,
      Mix_ResumeMusic, Mix_VolumeMusic, Mix_PlayingMusic, Mix_SetMusicPosition, Mix_MusicDuration};
  return &mixer;
}

// A page has no thread to spare and the browser's audio opens at once: it opens here, and the first
// Poll takes it in as on the desktop.
void StartSoundOpener(std::function<void()> open, std::thread&) { open(); }

// The browser has one audio output and SDL one driver for it.
std::string ChooseSoundDriver() { return {}; }

}  // namespace engine
