/*
 * Plays sounds through sources added to one root node, so Init has to supply that node before
 * anything can be heard. A request turns its type into a number, finds or loads the clip under it
 * in dic_type_ac, and plays it on the first idle source of as_all. The music uses the same clip
 * cache but keeps its source outside the pool, so effects cannot take it over and the two switches
 * stay separate.
 */
#include "game/services/audio_manager.h"

#include "engine/audio/audio_source_component.h"
#include "engine/platform/log.h"
#include "game/core/savers/app_saver.h"

namespace tavrin {

std::string PlayAudioTypeName(PlayAudioType type) {
  switch (type) {
    case PlayAudioType::BGM:
      return "BGM";
    case PlayAudioType::Button:
      return "Button";
    case PlayAudioType::SpinDice:
      return "SpinDice";
    case PlayAudioType::SpinSlots:
      return "SpinSlots";
    case PlayAudioType::Fly:
      return "Fly";
    case PlayAudioType::CaiDai:
      return "CaiDai";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

// Built on the first call and shared afterwards. A new sound type needs an entry here, or
// PlayOneShot logs an error and returns none.
const std::map<std::int32_t, std::string>& AudioManager::dic_type_Path() {
  static const std::map<std::int32_t, std::string> paths{
      {static_cast<std::int32_t>(PlayAudioType::BGM), "AudioClips/AC_BGM"},
      {static_cast<std::int32_t>(PlayAudioType::Button), "AudioClips/AC_Button"},
      {static_cast<std::int32_t>(PlayAudioType::SpinDice), "AudioClips/AC_SpinDice"},
      {static_cast<std::int32_t>(PlayAudioType::SpinSlots), "AudioClips/AC_SpinSlots"},
      {static_cast<std::int32_t>(PlayAudioType::Fly), "AudioClips/AC_Fly"},
      {static_cast<std::int32_t>(PlayAudioType::CaiDai), "AudioClips/AC_CAIDAI"},
  };
  return paths;
}

void AudioManager::Init(engine::Node* asRoot) {
  Instance = this;
  if (!asRoot) {
    engine::Log::Error("Init AudioManager Error : audio root is null.");
    return;
  }
  go_root = asRoot;
  InitBGM();
}

void AudioManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Needs go_root to be set; InitBGM runs after Init has stored it, and PlayOneShot tests it first.
engine::AudioSource* AudioManager::AddSource() { return go_root->AddComponent<engine::AudioSourceComponent>(); }

void AudioManager::InitBGM() {
  // A second Init must not leave two tracks playing over each other.
  if (as_bgm) as_bgm->Stop();
  as_bgm = AddSource();
  const std::int32_t key = static_cast<std::int32_t>(PlayAudioType::BGM);
  dic_type_ac[key] = engine::AudioClip::Load(dic_type_Path().at(key));
  as_bgm->SetClip(dic_type_ac[key]);
  as_bgm->SetLoop(true);
  // Muted before Play, so nothing sounds when the player has the music switched off.
  as_bgm->SetMute(!APPSaver::MusicOn());
  as_bgm->Play();
}

void AudioManager::PlayOn(engine::AudioSource& source, const std::shared_ptr<const engine::AudioClip>& clip) {
  source.SetClip(clip);
  // A pool source may still be looping from an earlier PlayLoop, so the loop flag is cleared on
  // every reuse.
  source.SetLoop(false);
  source.SetMute(!APPSaver::SoundOn());
  source.Play();
}

engine::AudioSource* AudioManager::PlayOneShot(PlayAudioType audioType) {
  const std::int32_t key = static_cast<std::int32_t>(audioType);
  if (auto cached = dic_type_ac.find(key); cached != dic_type_ac.end()) {
    if (!cached->second) {
      engine::Log::Error("Play ShotAudio Error : loadedDic has key , but content is null.");
      return nullptr;
    }
    // Before Init there is no node to carry sources; nothing can sound.
    if (!go_root) return nullptr;
    // With three sources all playing, a fourth is created below and kept; once any of them ends,
    // it is reused instead.
    for (engine::AudioSource* source : as_all) {
      if (!source->IsPlaying()) {
        PlayOn(*source, cached->second);
        return source;
      }
    }
    engine::AudioSource* source = AddSource();
    PlayOn(*source, cached->second);
    as_all.push_back(source);
    return source;
  }
  if (auto path = dic_type_Path().find(key); path != dic_type_Path().end()) {
    if (path->second.empty()) {
      engine::Log::Error("Play ShotAudio Error : audioPathDic has key , but content is null.");
      return nullptr;
    }
    // The result is stored even when it is null, so the repeated call finds the key and recurses
    // no further. A missing clip is thus looked for once, and later requests only log the error.
    dic_type_ac[key] = engine::AudioClip::Load(path->second);
    return PlayOneShot(audioType);
  }
  engine::Log::Error("Play ShotAudio Error : audioPathDic not has this audio. type : " + PlayAudioTypeName(audioType));
  return nullptr;
}

engine::AudioSource* AudioManager::PlayLoop(PlayAudioType audioType) {
  engine::AudioSource* source = PlayOneShot(audioType);
  // Until the caller stops it, a looping source counts as busy and is not given to another effect.
  if (source) source->SetLoop(true);
  return source;
}

void AudioManager::SetMusicOpen(bool isOpen) {
  if (as_bgm) as_bgm->SetMute(!isOpen);
}

void AudioManager::SetSoundOn(bool isOn) {
  // Sources created later need no update here, since PlayOn reads the sound flag at each start.
  for (engine::AudioSource* source : as_all) source->SetMute(!isOn);
}

void AudioManager::PauseBgm(bool pause) {
  if (!as_bgm) return;
  if (pause) {
    as_bgm->Pause();
  } else if (as_bgm->IsPaused()) {
    // Paused is tested before not playing, so a held track goes on from its position and only a
    // stopped one is started by Play. A track already playing is left alone.
    as_bgm->UnPause();
  } else if (!as_bgm->IsPlaying()) {
    as_bgm->Play();
  }
}

}  // namespace tavrin
