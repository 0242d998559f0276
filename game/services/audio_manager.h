#pragma once
// Background music and sound effects. The music has its own looping source; effects play on a pool
// of sources on the audio root node that grows only when every source is busy, so its size is the
// most effects ever heard at once. Clips load on first use and stay cached, absent ones included.
// The switches follow APPSaver's music and sound flags; this class reads them but never writes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/runtime_local.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace tavrin {

enum class PlayAudioType : std::int32_t {
  BGM = 0,
  Button = 1,
  SpinDice = 2,
  SpinSlots = 3,
  Fly = 4,
  CaiDai = 5,
};

// The member's name, or the number for a value outside the enumeration.
std::string PlayAudioTypeName(PlayAudioType type);

class AudioManager : public engine::Component {
 public:
  static inline engine::RuntimeInstance<AudioManager> Instance;

  // `asRoot` carries every source and must live as long as this component (it is a child of the
  // manager's node).
  void Init(engine::Node* asRoot);

  // Plays the clip once on a free pool source and returns it; none when the clip is unknown or missing.
  engine::AudioSource* PlayOneShot(PlayAudioType audioType);
  // As PlayOneShot, looping until the caller stops the returned source; none when the clip is missing.
  engine::AudioSource* PlayLoop(PlayAudioType audioType);
  void SetMusicOpen(bool isOpen);
  // Mutes or unmutes every effect source, those still playing included; the music is left alone.
  void SetSoundOn(bool isOn);
  // Holds the music in place while an ad plays; false resumes it (or starts it if it had stopped).
  void PauseBgm(bool pause);

  // For tests and tools: the music source and the effect pool.
  engine::AudioSource* BgmSource() const { return as_bgm; }
  const std::vector<engine::AudioSource*>& EffectSources() const { return as_all; }

 protected:
  void OnDestroy() override;

 private:
  static const std::map<std::int32_t, std::string>& dic_type_Path();
  void InitBGM();
  engine::AudioSource* AddSource();
  void PlayOn(engine::AudioSource& source, const std::shared_ptr<const engine::AudioClip>& clip);

  std::map<std::int32_t, std::shared_ptr<const engine::AudioClip>> dic_type_ac;
  engine::Node* go_root = nullptr;
  engine::AudioSource* as_bgm = nullptr;
  std::vector<engine::AudioSource*> as_all;
};

}  // namespace tavrin
