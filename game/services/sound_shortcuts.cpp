// TavrinManager's sound shortcuts, beside the audio manager they play through.
#include "engine/audio/audio_source.h"
#include "game/core/tavrin_manager.h"
#include "game/services/audio_manager.h"

namespace tavrin {

namespace {

// Returns null when there is no audio manager, and the one-shot shortcuts below pass that on
// unchanged, so a caller has to test the source before using it.
engine::AudioSource* PlayOneShot(PlayAudioType type) {
  return AudioManager::Instance ? AudioManager::Instance->PlayOneShot(type) : nullptr;
}

}  // namespace

engine::AudioSource* TavrinManager::Play_ButtonClick() { return PlayOneShot(PlayAudioType::Button); }
engine::AudioSource* TavrinManager::Play_SpinDice() { return PlayOneShot(PlayAudioType::SpinDice); }
engine::AudioSource* TavrinManager::Play_CaiDaiSound() { return PlayOneShot(PlayAudioType::CaiDai); }
engine::AudioSource* TavrinManager::Play_FlyOver() { return PlayOneShot(PlayAudioType::Fly); }

// This sound loops, so it goes past the helper above to PlayLoop and needs its own null test.
engine::AudioSource* TavrinManager::Play_SpinSlots() {
  return AudioManager::Instance ? AudioManager::Instance->PlayLoop(PlayAudioType::SpinSlots) : nullptr;
}

}  // namespace tavrin
